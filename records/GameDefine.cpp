/*
 * Holds settings in static fields and mirrors them in SmartPrefs. Init fills the fields, and the
 * setters then write field and store together, so readers need no store access. Init has to run
 * before the setters that compare with the old value, since those would otherwise compare with the
 * fields' starting values. Two counters, for finished stages and for the review prompt, build on
 * the same setters.
 */
#include "records/GameDefine.h"

#include "engine/core/Saturating.h"
#include "engine/core/Statics.h"
#include "records/SmartPrefs.h"

[[maybe_unused]] static const bool kJoinedStatics = (engine::Statics::Join(&GameDefine::ResetForTests), true);

namespace {

// The store keys. Several differ from the property names ("GameSound" for
// SOUNDON); stored data is keyed by these, so they must never change.
constexpr const char* kCountryCode = "CountryCode";
constexpr const char* kGameSound = "GameSound";
constexpr const char* kGameMusic = "GameMusic";
constexpr const char* kTutorialOpen = "TutorialOpen";
constexpr const char* kFirstInfoOpen = "FirstInfoOpen";
constexpr const char* kTotalPlayStage = "TotalPlayStage";
// Shares the public constant, so the key looked for elsewhere and the key written here cannot
// drift apart.
constexpr const char* kTotalScore = GameDefine::TotalScoreKey;
constexpr const char* kHintItem = "HintItem";
constexpr const char* kGridItem = "GridItem";
constexpr const char* kUndoItem = "UndoItem";
constexpr const char* kColorItem = "ColorItem";
constexpr const char* kOpenReview = "OpenReview";
constexpr const char* kGameMode = "GameMode";
constexpr const char* kLargeText = "LargeText";

// The two overloads differ in the store call; the field's type picks between them.
void Store(int32_t& field, int32_t value, const char* key) {
  field = value;
  SmartPrefs::SetInt(key, value);
}

void Store(bool& field, bool value, const char* key) {
  field = value;
  SmartPrefs::SetBool(key, value);
}

}  // namespace

void GameDefine::Init() {
  CountryCode = static_cast<ePlayCode>(SmartPrefs::GetInt(kCountryCode, static_cast<int32_t>(ePlayCode::Korean)));
  SoundOn = SmartPrefs::GetBool(kGameSound, true);
  MusicOn = SmartPrefs::GetBool(kGameMusic, true);
  TutorialOpen = SmartPrefs::GetBool(kTutorialOpen, true);
  FirstStartInfoOpen = SmartPrefs::GetBool(kFirstInfoOpen, true);
  TotalPlayStageCount = SmartPrefs::GetInt(kTotalPlayStage, 0);
  TotalScore = SmartPrefs::GetInt(kTotalScore, 0);
  HintItemCount = SmartPrefs::GetInt(kHintItem, 3);
  GridItemCount = SmartPrefs::GetInt(kGridItem, 3);
  UndoItemCount = SmartPrefs::GetInt(kUndoItem, 3);
  ColorItemCount = SmartPrefs::GetInt(kColorItem, 3);
  // The default has to be above 0, or CountReviewChance would return before it ever counted.
  OpenReviewCount = SmartPrefs::GetInt(kOpenReview, 1);
  GameMode = SmartPrefs::GetInt(kGameMode, 0);
  LargeText = SmartPrefs::GetBool(kLargeText, false);
}

void GameDefine::COUNTRYCODE(ePlayCode value) {
  // An enum class cannot bind to Store's int32_t reference, so field and store are written one by
  // one.
  CountryCode = value;
  SmartPrefs::SetInt(kCountryCode, static_cast<int32_t>(value));
}

void GameDefine::SOUNDON(bool value) {
  if (value != SoundOn) Store(SoundOn, value, kGameSound);
}

void GameDefine::MUSICON(bool value) {
  if (value != MusicOn) Store(MusicOn, value, kGameMusic);
}

void GameDefine::TUTORIALOPEN(bool value) { Store(TutorialOpen, value, kTutorialOpen); }
void GameDefine::FIRSTSTARTINFOOPEN(bool value) { Store(FirstStartInfoOpen, value, kFirstInfoOpen); }
void GameDefine::TOTALPLAYSTAGECOUNT(int32_t value) { Store(TotalPlayStageCount, value, kTotalPlayStage); }
void GameDefine::TOTALSCORE(int32_t value) { Store(TotalScore, value, kTotalScore); }
void GameDefine::HINTITEM(int32_t value) { Store(HintItemCount, value, kHintItem); }
void GameDefine::GRIDITEM(int32_t value) { Store(GridItemCount, value, kGridItem); }
void GameDefine::UNDOITEM(int32_t value) { Store(UndoItemCount, value, kUndoItem); }
void GameDefine::COLORITEM(int32_t value) { Store(ColorItemCount, value, kColorItem); }
void GameDefine::OPENREVIEW(int32_t value) { Store(OpenReviewCount, value, kOpenReview); }
void GameDefine::GAMEMODE(int32_t value) { Store(GameMode, value, kGameMode); }
void GameDefine::LARGETEXT(bool value) {
  if (value != LargeText) Store(LargeText, value, kLargeText);
}

// Goes through the setter so that the new count is stored; at the largest int32_t it stays there
// instead of overflowing.
void GameDefine::CountPlayedStage() { TOTALPLAYSTAGECOUNT(engine::SaturatingAdd(TotalPlayStageCount, 1)); }

bool GameDefine::CountReviewChance() {
  // The test uses the count from before the increment. 5 is due by the first clause; 12 gives 7
  // and 19 gives 14, both multiples of 7, while 11 gives 6 and is not due. A count of 0 or less is
  // not raised here, so the prompt stays off until the count is set again.
  const int32_t r = OpenReviewCount;
  if (r <= 0) return false;
  OPENREVIEW(engine::SaturatingAdd(r, 1));
  return r == 5 || (r - 5 >= 7 && (r - 5) % 7 == 0);
}

bool GameDefine::IsAdsInterstitialShow() { return InterstitialReady && InterstitialReady(); }

// Touches the fields alone: stored values stay, and so does InterstitialReady, which is set during
// static initialisation.
void GameDefine::ResetForTests() {
  CountryCode = ePlayCode::Korean;
  SoundOn = MusicOn = TutorialOpen = FirstStartInfoOpen = LargeText = false;
  TotalPlayStageCount = TotalScore = 0;
  HintItemCount = GridItemCount = UndoItemCount = ColorItemCount = 0;
  OpenReviewCount = GameMode = 0;
}
