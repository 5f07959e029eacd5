// The game's persistent settings and running counters while it runs. Init()
// loads them from the tamper-evident store; from then on readers use the
// public fields and every change goes through a property setter, which
// assigns the field and writes the store at once (nothing is batched, so a
// crash loses nothing but the facility's unflushed file).
#pragma once

#include <cstdint>
#include <string_view>

// The two languages the option pop-up offers.
enum class ePlayCode : int32_t { Korean = 0, English = 1 };

class GameDefine {
 public:
  static constexpr std::string_view Version = "1.0.4";
  // The stored key of the total score, which a carried save looks for.
  static constexpr const char* TotalScoreKey = "TotalScore";

  // Before Init: every flag false, every count 0, Korean.
  static inline ePlayCode CountryCode = ePlayCode::Korean;
  static inline bool SoundOn = false;
  static inline bool MusicOn = false;
  static inline bool TutorialOpen = false;
  static inline bool FirstStartInfoOpen = false;
  // Stages finished, replays included; drives the interstitial rule.
  static inline int32_t TotalPlayStageCount = 0;
  static inline int32_t TotalScore = 0;
  static inline int32_t HintItemCount = 0;
  static inline int32_t GridItemCount = 0;
  static inline int32_t UndoItemCount = 0;
  static inline int32_t ColorItemCount = 0;
  // The stage clear prompts for a review while this is above 0.
  static inline int32_t OpenReviewCount = 0;
  // 0 = the stage's own grid, 1 = the 4 x 4 choice, 2 = the 5 x 5 choice.
  static inline int32_t GameMode = 0;
  // Every text drawn kLargeTextScale times its designed size.
  static inline bool LargeText = false;
  static constexpr float kLargeTextScale = 1.25f;

  // Loads every field from the store, each with its default.
  static void Init();

  static ePlayCode COUNTRYCODE() { return CountryCode; }
  static void COUNTRYCODE(ePlayCode value);
  // The two switches write nothing when the value does not change.
  static bool SOUNDON() { return SoundOn; }
  static void SOUNDON(bool value);
  static bool MUSICON() { return MusicOn; }
  static void MUSICON(bool value);
  static bool TUTORIALOPEN() { return TutorialOpen; }
  static void TUTORIALOPEN(bool value);
  static bool FIRSTSTARTINFOOPEN() { return FirstStartInfoOpen; }
  static void FIRSTSTARTINFOOPEN(bool value);
  static int32_t TOTALPLAYSTAGECOUNT() { return TotalPlayStageCount; }
  static void TOTALPLAYSTAGECOUNT(int32_t value);
  static int32_t TOTALSCORE() { return TotalScore; }
  static void TOTALSCORE(int32_t value);
  static int32_t HINTITEM() { return HintItemCount; }
  static void HINTITEM(int32_t value);
  static int32_t GRIDITEM() { return GridItemCount; }
  static void GRIDITEM(int32_t value);
  static int32_t UNDOITEM() { return UndoItemCount; }
  static void UNDOITEM(int32_t value);
  static int32_t COLORITEM() { return ColorItemCount; }
  static void COLORITEM(int32_t value);
  static int32_t OPENREVIEW() { return OpenReviewCount; }
  static void OPENREVIEW(int32_t value);
  static int32_t GAMEMODE() { return GameMode; }
  static void GAMEMODE(int32_t value);
  // Like the two switches, writes nothing when the value does not change.
  static bool LARGETEXT() { return LargeText; }
  static void LARGETEXT(bool value);

  // One more stage finished, stored.
  static void CountPlayedStage();
  // Counts a clear presentation for the review prompt while the player has
  // written no review (OpenReviewCount above 0): true at the count of 5, 12,
  // 19..., when the prompt is due. With the default 1 that is the fifth
  // presentation, and every seventh after it.
  static bool CountReviewChance();

  // Whether an interstitial is ready to be shown now; when none is, one starts loading.
  // The ads sit above the records, so they install the answer (InterstitialReady)
  // when they are linked in; without them, or before they start, it is no.
  static bool IsAdsInterstitialShow();
  // A plain pointer, set during static initialisation: it is constant-initialised
  // to none, so no order of initialisation can undo it.
  static inline bool (*InterstitialReady)() = nullptr;

  // Back to the values before Init; only tests call it.
  static void ResetForTests();
};
