// The texts of the current language: one text a line of a packaged table
// ("lang/str_en", "lang/str_ko", ...), addressed by line number. The
// language is taken from the device at first start, and a language the
// player picks later is remembered under the plain stored setting "lang".
// Labels register a handler and are refreshed, in the order they
// registered, whenever the language changes.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneManager.h"

enum class eNATIONCODE : int32_t {
  KO = 0,
  EN = 1,
  JP = 2,
  CN = 3,
  TW = 4,
  RU = 5,
  SP = 6,
  FR = 7,
  TR = 8,
  DE = 9,
  ID = 10,
  GB = 11,
  AU = 12,
  IE = 13,
  CA = 14,
  NZ = 15,
  MAX = 16,
  eNATIONCODE_ALL = 255,
  eNATIONCODE_NONE = 256,
};

// Text IDs: the line of each text in every table (assets/lang/README.md says
// what each one is for). New texts go at the end, so IDs never move.
namespace LangText {
inline constexpr int32_t TapToStart = 0;
inline constexpr int32_t OptionsTitle = 1;
inline constexpr int32_t Sound = 2;
inline constexpr int32_t Music = 3;
inline constexpr int32_t PauseTitle = 4;
inline constexpr int32_t Continue = 5;
inline constexpr int32_t Retry = 6;
inline constexpr int32_t WorldMap = 7;
inline constexpr int32_t ExitQuestion = 8;
inline constexpr int32_t Yes = 9;
inline constexpr int32_t No = 10;
inline constexpr int32_t ReviewQuestion = 11;
inline constexpr int32_t RateNow = 12;
inline constexpr int32_t Later = 13;
inline constexpr int32_t TutorialTitle = 14;
inline constexpr int32_t TutorialPage1 = 15;
inline constexpr int32_t TutorialPage2 = 16;
inline constexpr int32_t TutorialPage3 = 17;
inline constexpr int32_t TravelQuestion = 18;
inline constexpr int32_t StageNumber = 19;
inline constexpr int32_t DifficultyTitle = 20;
inline constexpr int32_t Easy = 21;
inline constexpr int32_t Normal = 22;
inline constexpr int32_t Hard = 23;
inline constexpr int32_t StageClear = 24;
inline constexpr int32_t Next = 25;
inline constexpr int32_t Hint = 26;
inline constexpr int32_t Skip = 27;
inline constexpr int32_t Undo = 28;
inline constexpr int32_t AdStageQuestion = 29;
inline constexpr int32_t NoVideo = 30;
inline constexpr int32_t LockedStage = 31;
inline constexpr int32_t FirstStartHint = 32;
inline constexpr int32_t JourneyComplete = 33;
inline constexpr int32_t PassportTitle = 34;
inline constexpr int32_t Close = 35;
inline constexpr int32_t OK = 36;
inline constexpr int32_t Share = 37;
inline constexpr int32_t PhotoCredit = 38;
inline constexpr int32_t CreditsTitle = 39;
inline constexpr int32_t CreditsLine = 40;
inline constexpr int32_t Loading = 41;
inline constexpr int32_t RegionProgress = 42;
inline constexpr int32_t HintsLeft = 43;
inline constexpr int32_t RetryQuestion = 44;
inline constexpr int32_t LeaveStageQuestion = 45;
inline constexpr int32_t Welcome = 46;
inline constexpr int32_t TutorialPresetNote = 47;
inline constexpr int32_t RegionClosed = 48;
inline constexpr int32_t ShareText = 49;
inline constexpr int32_t Language = 50;
inline constexpr int32_t ResetData = 51;
inline constexpr int32_t MoreGames = 52;
inline constexpr int32_t TapToContinue = 53;
inline constexpr int32_t OwnGridQuestion = 54;
inline constexpr int32_t GridSizeTitle = 55;
inline constexpr int32_t Grid4x4 = 56;
inline constexpr int32_t Grid5x5 = 57;
inline constexpr int32_t Cancel = 58;
inline constexpr int32_t SwapCount = 59;
inline constexpr int32_t StageUnavailable = 60;
inline constexpr int32_t RankingTitle = 69;
inline constexpr int32_t RankingUnreachable = 70;
inline constexpr int32_t RankingEmpty = 71;
inline constexpr int32_t AdLoading = 72;
// The stand-in ad panel's and banners' words.
inline constexpr int32_t AdTitle = 73;
inline constexpr int32_t AdBadge = 74;
inline constexpr int32_t AdWatchForReward = 75;
inline constexpr int32_t AdRewardEarned = 76;
inline constexpr int32_t AdSkipNow = 77;
inline constexpr int32_t AdSkipIn = 78;
inline constexpr int32_t AdWatched = 79;
inline constexpr int32_t AdCloseIn = 80;
inline constexpr int32_t AdWaited = 81;
inline constexpr int32_t RankingYou = 82;
inline constexpr int32_t ShareCopied = 83;
inline constexpr int32_t ShareFailed = 84;
inline constexpr int32_t RewardClosedEarly = 85;
inline constexpr int32_t NoVideoNow = 86;
inline constexpr int32_t ItemInUse = 87;
inline constexpr int32_t AdVideo = 88;
inline constexpr int32_t AdRewardedVideo = 89;
inline constexpr int32_t AdInterstitial = 90;
inline constexpr int32_t AdBanner = 91;
// The player's own photos.
inline constexpr int32_t MyPhotosTitle = 92;
inline constexpr int32_t PhotoAdded = 93;
inline constexpr int32_t PhotoNotAPicture = 94;
inline constexpr int32_t PhotoBroken = 95;
inline constexpr int32_t PhotoTooLarge = 96;
inline constexpr int32_t PhotoDuplicate = 97;
inline constexpr int32_t PhotoUnreadable = 98;
inline constexpr int32_t PhotoNotSaved = 99;
inline constexpr int32_t MyPhotosEmpty = 100;
inline constexpr int32_t RemovePhoto = 101;
inline constexpr int32_t RemovePhotoQuestion = 102;
// Captions under the game screen's and the clear panel's buttons.
inline constexpr int32_t ReplayCaption = 103;
inline constexpr int32_t StageListCaption = 104;
inline constexpr int32_t PauseCaption = 105;
// Continuing a board, and carrying the progress to another machine.
inline constexpr int32_t ContinueQuestion = 106;
inline constexpr int32_t ExportProgress = 107;
inline constexpr int32_t ImportProgress = 108;
inline constexpr int32_t ExportDone = 109;
inline constexpr int32_t ExportFailed = 110;
inline constexpr int32_t ImportDone = 111;
inline constexpr int32_t ImportRefused = 112;
inline constexpr int32_t ImportQuestion = 113;
inline constexpr int32_t ImportMissing = 114;
// The larger text switch of the options.
inline constexpr int32_t LargeText = 115;
inline constexpr int32_t SwitchOn = 116;
inline constexpr int32_t SwitchOff = 117;
// Said on the next board once a video has passed a stage.
inline constexpr int32_t StageSkipped = 118;
}  // namespace LangText

class LangManager : public engine::Component, public engine::SceneManager<LangManager> {
 public:
  // The plain stored setting that remembers the player's choice.
  static constexpr const char* kLangKey = "lang";

  // The name of the object made to carry Manager.
  static constexpr const char* kManagerName = "LangManager";
  // Each region's title as a line of the tables (its textId on the map),
  // filled in by the scene from the map's region file.
  static inline std::map<std::string, int32_t, std::less<>> RegionTextIDs;
  // Language-change handlers, called in the order they were added.
  static inline std::vector<std::function<void()>> LangChangeList;

  // The current table, raw lines as the resource holds them.
  std::vector<std::string> stringList;
  eNATIONCODE NationCode = eNATIONCODE::EN;

  // Finds or makes the live instance, then always runs its Startup; a
  // second Init therefore drops every registered handler.
  static void Init();
  void Startup();

  // GetLangString of the live instance ("" when there is none).
  static std::string GetString(int index);
  // Text `index` of the current table with every backslash-n turned into a
  // line break; "" past the end of the table (or for a negative index).
  std::string GetLangString(int index) const;
  // The region's title in the current language; the region name itself
  // when the tables have no title for it.
  static std::string GetRegionTitle(std::string_view regionName);
  // Its line in the tables, or -1.
  static int32_t GetRegionTextID(std::string_view regionName);
  static eNATIONCODE GetGameNationCode();
  // The device's language as one of the codes the game has tables for.
  static eNATIONCODE GetSystemNationCode();
  bool CanChangeNationCode(eNATIONCODE newcode) const;
  // Switches to another language, remembers it, reloads the table and
  // refreshes every label; the current language does nothing at all.
  void ChangeNationCode(eNATIONCODE newcode);
  static void AddLangChangeEvent(std::function<void()> methodName);
  // Calls every handler in order; one that throws stops the rest.
  void RunLangChangeEvent();

  // "lang/str" plus the language's suffix; codes above ID have none.
  static std::string ResourceName(eNATIONCODE code);
  // The lines of a table: a byte-order mark skipped, LF, CR LF or CR line
  // ends, and nothing read after the first empty line.
  static std::vector<std::string> ParseTable(std::string_view bytes);
  // The direction particle after `word`: "으로" after a final consonant
  // other than ㄹ, "로" after a vowel or ㄹ, "(으)로" when the last character
  // is no Hangul syllable.
  static std::string_view DirectionParticle(std::string_view word);
  // `format` with every {0} replaced by `value`; a "(으)로" right after a
  // slot becomes the particle `value` takes.
  static std::string FillIn(std::string format, std::string_view value);

  static void ResetForTests();

 private:
  void loadString();
  // Hands the engine's ad panel its words in the table's language.
  void handAdTexts();

  bool m_bInit = false;
};
