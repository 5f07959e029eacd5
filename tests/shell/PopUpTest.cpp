// The pop-ups as a player meets them: the real scene on the null backends,
// opened as the game opens them and used through their buttons.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ads/GlobalAdManager.h"
#include "engine/anim/Animator.h"
#include "engine/device/DesktopPointer.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/sdk/AdOverlay.h"
#include "engine/sdk/SdkServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "puzzle/Board.h"
#include "puzzle/GameView.h"
#include "records/GameDefine.h"
#include "records/RegionClearStageData.h"
#include "records/SmartPrefs.h"
#include "scene/GameScene.h"
#include "scene/SceneArt.h"
#include "scene/TransitionOverlay.h"
#include "settings/BuildSettings.h"
#include "shell/BackgroundTransition.h"
#include "shell/DifficultyChoicePopUp.h"
#include "shell/DifficultyModeSelectPopUp.h"
#include "shell/ExitPopUp.h"
#include "shell/OptionPopUp.h"
#include "shell/PausePopUp.h"
#include "shell/ReviewPopUp.h"
#include "shell/TutorialPopUp.h"
#include "shell/ViewController.h"
#include "sound/SoundManager.h"
#include "tests/support/GameFixture.h"
#include "text/LangManager.h"
#include "worldmap/CategoryView.h"

using namespace engine;

namespace {

class PopUpTest : public testing_support::GameFixture {
 public:
  // Switches the pop-up's object on and runs one frame, so that what it does on opening has
  // happened before the test looks. T has to sit on that very object, not on a child. Closing only
  // switches the object off, so tests keep the returned reference and use it again after a later
  // opening.
  template <class T>
  T& Open(const char* name) {
    GameObject* object = GetScene().Find(std::string("PopUpCanvas/") + name);
    EXPECT_NE(object, nullptr) << name;
    object->SetActive(true);
    Frames(1);
    return *object->GetComponent<T>();
  }
  bool IsOpen(const char* name) { return GetScene().Find(std::string("PopUpCanvas/") + name)->ActiveSelf(); }
  // The path starts at the scene's root. A missing object is reported as a failure and yields an
  // empty text, so the comparison that follows can still run.
  std::string TextOf(const std::string& path) {
    GameObject* object = GetScene().Find(path);
    EXPECT_NE(object, nullptr) << path;
    return object ? object->GetComponent<Text>()->Content() : "";
  }
  // Gives the bare pointer, so tests compare which sprite is shown, not what it looks like.
  const Sprite* PictureOf(Button* button) { return button->GetComponent<Image>()->Sprite().get(); }
};

}  // namespace

// In the switches' image arrays, entry 0 is the picture for on and entry 1 the one for off. Sound
// starts on and music off, so both pictures are checked at opening and both directions by one
// press each.
TEST_F(PopUpTest, OptionSwitchesShowAndStoreTheirState) {
  GameDefine::SOUNDON(true);
  GameDefine::MUSICON(false);
  auto& option = Open<OptionPopUp>("OptionPopUp");
  EXPECT_EQ(PictureOf(option.sSoundButton), option.sSoundButtonImages[0].get());
  EXPECT_EQ(PictureOf(option.sMusicButton), option.sMusicButtonImages[1].get());
  // No fade-in may be running yet, or the check after the music button's press would prove
  // nothing.
  EXPECT_FALSE(SoundManager::Manager->IsFadingIn());

  Click("SoundButton");
  EXPECT_FALSE(GameDefine::SoundOn);
  // The default passed is the opposite of the expected value, so an entry that was never stored
  // fails the check. The other reads of stored settings follow the same rule.
  EXPECT_FALSE(SmartPrefs::GetBool("GameSound", true));
  EXPECT_EQ(PictureOf(option.sSoundButton), option.sSoundButtonImages[1].get());

  Click("MusicButton");
  EXPECT_TRUE(GameDefine::MusicOn);
  EXPECT_TRUE(SmartPrefs::GetBool("GameMusic", false));
  EXPECT_EQ(PictureOf(option.sMusicButton), option.sMusicButtonImages[0].get());
  EXPECT_TRUE(SoundManager::Manager->IsFadingIn());

  auto& controller = *GetScene().FindObjectOfType<ViewController>();
  EXPECT_TRUE(controller.isShowOptionPopUp());
  Click("OkButton");
  EXPECT_FALSE(IsOpen("OptionPopUp"));
  EXPECT_FALSE(controller.isShowOptionPopUp());
}

// Larger text: one press draws every text a quarter larger at once (the
// options' own title and the map's start button alike), the plate says so,
// and a later start comes up with it; a second press puts it back.
TEST_F(PopUpTest, TheLargerTextSwitchScalesEveryTextAtOnceAndIsKept) {
  // Returns the font size the renderer was really given, not a setting. A frame runs first because
  // the records describe the last frame drawn. The words must match a whole text exactly, and the
  // first match counts; words that are not drawn are a failure and give 0.
  auto drawnSize = [&](const std::string& words) {
    Frames(1);
    for (const DrawRecord& r : static_cast<NullRenderBackend&>(GetEngine().Renderer()).LastFrame())
      if (r.kind == DrawRecord::Kind::Text && r.text == words) return r.fontSize;
    ADD_FAILURE() << "\"" << words << "\" is not drawn";
    return 0.0f;
  };
  // This text lies outside the pop-up, which lets the test see that the switch reaches beyond the
  // options.
  const std::string start = LangManager::GetString(LangText::TapToStart);
  const float startSize = drawnSize(start);
  auto& option = Open<OptionPopUp>("OptionPopUp");
  const std::string plate = "PopUpCanvas/OptionPopUp/SafeArea/Panel/LargeTextButton/Label";
  EXPECT_EQ(TextOf(plate), "Off");
  EXPECT_EQ(PictureOf(option.sLargeTextButton), option.sLargeTextButtonImages[1].get());
  const float titleSize = drawnSize("Options");

  Click("LargeTextButton");
  EXPECT_TRUE(GameDefine::LargeText);
  EXPECT_TRUE(SmartPrefs::GetBool("LargeText", false));
  EXPECT_EQ(TextOf(plate), "On");
  EXPECT_EQ(PictureOf(option.sLargeTextButton), option.sLargeTextButtonImages[0].get());
  // Both sizes are compared with those measured while the switch was off, so the factor may not be
  // applied twice: a title of 40 has to be drawn at 50.
  EXPECT_FLOAT_EQ(drawnSize("Options"), titleSize * 1.25f);
  EXPECT_FLOAT_EQ(drawnSize(start), startSize * 1.25f);

  Restart();
  // Measured before any pop-up is opened, so the larger size has to come from the start itself and
  // not from opening the options.
  EXPECT_FLOAT_EQ(drawnSize(start), startSize * 1.25f);
  // The pop-up is looked up anew after the restart; the reference taken before it is not used
  // again.
  auto& reopened = Open<OptionPopUp>("OptionPopUp");
  EXPECT_EQ(TextOf(plate), "On");
  Click("LargeTextButton");
  EXPECT_FALSE(SmartPrefs::GetBool("LargeText", true));
  EXPECT_EQ(PictureOf(reopened.sLargeTextButton), reopened.sLargeTextButtonImages[1].get());
  EXPECT_FLOAT_EQ(drawnSize("Options"), titleSize);
}

TEST_F(PopUpTest, ThePlatformGroupsShowOnTheirOwnPlatformOnly) {
  // The corner close button is for phones without a back key; the options
  // sort their groups each time they open, the pause pop-up once.
  auto closeShown = [&](const char* popUp) {
    // ActiveSelf reads the button's own switch, so the answer stays valid after the pop-up around
    // it has been closed.
    return Find(std::string("PopUpCanvas/") + popUp + "/SafeArea/Panel/CloseButton")->ActiveSelf();
  };
  // The platform is named before the pause pop-up first opens, because that pop-up sorts its
  // groups a single time.
  GetEngine().GetDevice().PlatformName("android");
  Open<PausePopUp>("PausePopUp");
  EXPECT_FALSE(closeShown("PausePopUp"));
  const struct {
    const char* platform;
    // Android stands at both ends: the last case shows that a button made visible for the desktop
    // is hidden again.
    bool shown;
  } cases[] = {{"android", false}, {"ios", true}, {"desktop", true}, {"android", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.platform);
    GetEngine().GetDevice().PlatformName(c.platform);
    // Closing at once makes the next round a real opening, which is when the options sort their
    // groups.
    Open<OptionPopUp>("OptionPopUp").OnClickOkButton();
    EXPECT_EQ(closeShown("OptionPopUp"), c.shown);
  }
}

TEST_F(PopUpTest, OpeningTheOptionsWithMusicOffFadesItOut) {
  GameDefine::MUSICON(true);
  // The music has to be running before it is switched off, so that there is something to fade out
  // when the options open.
  SoundManager::Manager->BgmStart();
  Step(1);
  GameDefine::MUSICON(false);
  Open<OptionPopUp>("OptionPopUp");
  EXPECT_TRUE(SoundManager::Manager->IsFadingOut());
}

TEST_F(PopUpTest, TheDataResetButtonIsHiddenWheneverTheOptionsOpen) {
  auto& option = Open<OptionPopUp>("OptionPopUp");
  EXPECT_FALSE(option.objInitBtn->ActiveSelf());
  // Switched on by hand so that the second opening has to hide it again. Otherwise the last check
  // would pass on the state left by the first.
  option.objInitBtn->SetActive(true);
  option.OnClickOkButton();
  Open<OptionPopUp>("OptionPopUp");
  EXPECT_FALSE(option.objInitBtn->ActiveSelf());
}

TEST_F(PopUpTest, TheDataResetDeletesEveryStoredEntry) {
  // One entry comes from the game's own setter and two are written straight to the store under
  // other keys, so deleting only the game's own records would not be enough.
  GameDefine::TOTALSCORE(120);
  GetEngine().Prefs().SetInt("lang", 1);
  GetEngine().Prefs().SetString("ts_account", "someone");
  auto& option = Open<OptionPopUp>("OptionPopUp");
  // The handler is called directly because the button is hidden while the options are open.
  option.OnClickInitDataButton();
  int entries = 0;
  GetEngine().Prefs().ForEach([&](const std::string&, const PlayerPrefs::Value&) { ++entries; });
  EXPECT_EQ(entries, 0);
}

TEST_F(PopUpTest, OnePressOfTheLanguageButtonSwitchesEveryTextAndTheLabelNamesTheGamesLanguage) {
  // A fresh English start: texts from the device, the stored choice still
  // the initial Korean. The button names the language the game is in.
  ASSERT_EQ(LangManager::GetGameNationCode(), eNATIONCODE::EN);
  // Language and stored choice disagree here on purpose. A press that merely flipped the stored
  // Korean would give English and change nothing on the screen, so the switch has to start from
  // the language in use.
  ASSERT_EQ(GameDefine::CountryCode, ePlayCode::Korean);
  auto& option = Open<OptionPopUp>("OptionPopUp");
  EXPECT_EQ(option.sLanguageButtonText->Content(), "English");
  // Entry 0 of the button's images belongs to Korean and entry 1 to English.
  EXPECT_EQ(option.sLanguageButtonImage->Sprite(), option.sLanguageButtonImages[1]);
  EXPECT_EQ(TextOf("PopUpCanvas/OptionPopUp/SafeArea/Panel/Title"), "Options");

  // One press: every text Korean at once, the label with it.
  Click("LanguageButton");
  EXPECT_EQ(LangManager::GetGameNationCode(), eNATIONCODE::KO);
  EXPECT_EQ(GameDefine::CountryCode, ePlayCode::Korean);
  // The choice is kept under two keys, "CountryCode" and "lang", which must agree: 0 for Korean, 1
  // for English. The default of -1 is neither, so a missing entry fails.
  EXPECT_EQ(SmartPrefs::GetInt("CountryCode", -1), 0);
  EXPECT_EQ(GetEngine().Prefs().GetInt("lang", -1), 0);
  EXPECT_EQ(option.sLanguageButtonText->Content(), "Korean");
  EXPECT_EQ(option.sLanguageButtonImage->Sprite(), option.sLanguageButtonImages[0]);
  EXPECT_EQ(TextOf("PopUpCanvas/OptionPopUp/SafeArea/Panel/Title"), "옵션");
  EXPECT_EQ(TextOf("PopUpCanvas/OptionPopUp/SafeArea/Panel/LanguageLabel"), LangManager::GetString(LangText::Language));

  option.OnClickOkButton();
  Open<OptionPopUp>("OptionPopUp");
  EXPECT_EQ(option.sLanguageButtonText->Content(), "Korean");

  // A restart keeps the choice.
  Restart();
  // This start has a stored choice, which must win over the device's language that decided the
  // fresh start above.
  EXPECT_EQ(LangManager::GetGameNationCode(), eNATIONCODE::KO);
  EXPECT_EQ(GameDefine::CountryCode, ePlayCode::Korean);
  auto& reopened = Open<OptionPopUp>("OptionPopUp");
  EXPECT_EQ(reopened.sLanguageButtonText->Content(), "Korean");
  EXPECT_EQ(TextOf("PopUpCanvas/OptionPopUp/SafeArea/Panel/Title"), "옵션");

  // The second press: back to English.
  Click("LanguageButton");
  EXPECT_EQ(LangManager::GetGameNationCode(), eNATIONCODE::EN);
  EXPECT_EQ(GameDefine::CountryCode, ePlayCode::English);
  EXPECT_EQ(SmartPrefs::GetInt("CountryCode", -1), 1);
  EXPECT_EQ(GetEngine().Prefs().GetInt("lang", -1), 1);
  EXPECT_EQ(reopened.sLanguageButtonText->Content(), "English");
  EXPECT_EQ(reopened.sLanguageButtonImage->Sprite(), reopened.sLanguageButtonImages[1]);
  EXPECT_EQ(TextOf("PopUpCanvas/OptionPopUp/SafeArea/Panel/Title"), "Options");
}

TEST_F(PopUpTest, ExitQuitsClosesOrOpensTheOtherGamesStorePages) {
  Open<ExitPopUp>("ExitPopUp");
  // Button names count from 1, while the arrays of addresses and names start at 0. The pop-up has
  // to stay open through all these presses, since the next button and then "No" are pressed in it.
  for (int i = 1; i <= ExitPopUp::kOtherGameCount; ++i) Click("OtherGameButton" + std::to_string(i));
  // Comparing the whole list checks the order as well: the first button must open the first
  // address, and no press may open more than one.
  EXPECT_EQ(GetEngine().GetDevice().OpenedUrls(), (std::vector<std::string>(std::begin(BuildSettings::StoreOtherGame),
                                                                            std::end(BuildSettings::StoreOtherGame))));
  // Four alike buttons tell nothing: each names the game it leads to.
  std::set<std::string> names;
  for (int i = 1; i <= ExitPopUp::kOtherGameCount; ++i) {
    std::string name = TextOf("PopUpCanvas/ExitPopUp/SafeArea/Panel/OtherGameButton" + std::to_string(i) + "/Name");
    EXPECT_EQ(name, BuildSettings::StoreOtherGameName[i - 1]);
    names.insert(name);
  }
  // A set drops duplicates, so it only reaches the full count when no two names are alike. The
  // next check rules out a blank one.
  EXPECT_EQ(names.size(), static_cast<size_t>(ExitPopUp::kOtherGameCount));
  EXPECT_EQ(names.count(""), 0u);
  Click("NoButton");
  EXPECT_FALSE(IsOpen("ExitPopUp"));
  // The device counts quit requests over the whole test: still 0 after "No", then exactly 1 after
  // "Yes".
  EXPECT_EQ(GetEngine().GetDevice().QuitRequests(), 0);

  Open<ExitPopUp>("ExitPopUp");
  Click("YesButton");
  EXPECT_EQ(GetEngine().GetDevice().QuitRequests(), 1);
}

TEST_F(PopUpTest, WritingAReviewEndsThePromptsAndLaterKeepsThem) {
  // A count other than 0 is needed to tell the two buttons apart: "Later" leaves it at 3, while
  // writing a review sets it to 0 and stores that.
  GameDefine::OPENREVIEW(3);
  auto& review = Open<ReviewPopUp>("ReviewPopUp");
  Click("LaterButton");
  EXPECT_FALSE(IsOpen("ReviewPopUp"));
  EXPECT_EQ(GameDefine::OpenReviewCount, 3);
  EXPECT_TRUE(GetEngine().GetDevice().OpenedUrls().empty());

  // Reopened through the pop-up's own method this time, so the frame that Open() would run has to
  // be run here before the press.
  review.OpenReviewPopUp();
  Frames(1);
  Click("WriteReviewButton");
  EXPECT_FALSE(IsOpen("ReviewPopUp"));
  EXPECT_EQ(GameDefine::OpenReviewCount, 0);
  EXPECT_EQ(SmartPrefs::GetInt("OpenReview", -1), 0);
  EXPECT_EQ(GetEngine().GetDevice().OpenedUrls(), std::vector<std::string>{BuildSettings::StorePage});
}

TEST_F(PopUpTest, ThreeTouchesTurnTheTutorialsPagesAndGiveTheBoardBack) {
  Board& board = GetBoard();
  auto& tutorial = Open<TutorialPopUp>("TutorialPopUp");
  // Lists every page's state in order. Comparing the whole list shows that the right page is on
  // and also that the others are off.
  auto shown = [&] {
    std::vector<bool> pages;
    for (GameObject* page : tutorial.sTutorials) pages.push_back(page->ActiveSelf());
    return pages;
  };
  EXPECT_FALSE(board.Enabled());
  EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
  // After touch n the count is n and the page with index n shows, so two touches lead from page 0
  // to page 2. They land at (100, 400) and (100, 700).
  for (int touch = 1; touch <= 2; ++touch) {
    Tap(100, 100 + 300 * touch);  // anywhere, even outside the panel
    Frames(2);
    EXPECT_EQ(tutorial.tutorialCount, touch);
    std::vector<bool> only(3, false);
    only[static_cast<size_t>(touch)] = true;
    EXPECT_EQ(shown(), only);
    EXPECT_FALSE(board.Enabled());
  }
  // The last page is already up, so this third touch closes the pop-up, and only now may the board
  // be enabled again.
  Tap(360, 640);
  Frames(2);
  EXPECT_FALSE(IsOpen("TutorialPopUp"));
  EXPECT_TRUE(board.Enabled());

  // It starts again from the first page.
  Open<TutorialPopUp>("TutorialPopUp");
  // The same object is reused for each opening, so the count has to go back to 0 from where the
  // last run ended.
  EXPECT_EQ(tutorial.tutorialCount, 0);
  EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
}

TEST_F(PopUpTest, PauseHoldsTheBoardAndItsSwitchesChangeTheSameSettings) {
  // Sound is switched on first, so the single press below is known to turn it off.
  GameDefine::SOUNDON(true);
  Board& board = GetBoard();
  auto& pause = Open<PausePopUp>("PausePopUp");
  EXPECT_FALSE(board.Enabled());
  EXPECT_EQ(PictureOf(pause.sSoundButton), pause.sSoundButtonImages[0].get());
  Click("SoundButton");
  EXPECT_FALSE(GameDefine::SoundOn);
  EXPECT_FALSE(SmartPrefs::GetBool("GameSound", true));
  EXPECT_EQ(PictureOf(pause.sSoundButton), pause.sSoundButtonImages[1].get());
  // The option pop-up shows what the pause pop-up set.
  pause.OnClickOkButton();
  EXPECT_TRUE(board.Enabled());
  EXPECT_FALSE(IsOpen("PausePopUp"));
  auto& option = Open<OptionPopUp>("OptionPopUp");
  // Each pop-up has its own image array, so the picture is compared with the options' entry 1 and
  // not with the pause pop-up's.
  EXPECT_EQ(PictureOf(option.sSoundButton), option.sSoundButtonImages[1].get());
}

TEST_F(PopUpTest, PauseHomeLeavesTheGameScreenWithAnInterstitialWhenOneIsReady) {
  // The settings are applied before the ad manager starts, and time passes before loading is asked
  // for. The assertion stops the test if no interstitial is ready, since the last check depends on
  // one.
  GetEngine().Sdk().AdSettings().Apply("mobile.interstitial=ready:1");
  GlobalAdManager::Init();
  Step(1.5);
  ASSERT_TRUE(GlobalAdManager::Manager->LoadInterstitial());
  PlayStage("NorthAmerica", 1);
  CategoryView& map = *GetScene().FindObjectOfType<ViewController>()->sCategoryView;
  // The map must be hidden at this point, or finding it shown after the press would say nothing
  // about the home button.
  ASSERT_FALSE(map.IsShow());
  Open<PausePopUp>("PausePopUp");
  Click("PopUpCanvas/PausePopUp/SafeArea/Panel/HomeButton");
  EXPECT_FALSE(IsOpen("PausePopUp"));
  EXPECT_FALSE(Find("Canvas/GameView")->ActiveSelf());
  EXPECT_TRUE(map.IsShow());
  // The ad may take a while to appear, so its overlay is waited for, while the change of screen is
  // expected right after the press.
  EXPECT_TRUE(StepUntil(600, [&] { return GetEngine().Sdk().Overlay().IsOpen(); }));
}

TEST_F(PopUpTest, TheDifficultyChoiceBuildsTheStageOrHandsItToTheGridSizes) {
  auto& choice = Open<DifficultyChoicePopUp>("DifficultyChoicePopUp");
  // These become 3 columns, 2 rows, the category and the stage. The board reports the stage one
  // lower than the number given here, 1 for 2, while the grid size pop-up receives 2 unchanged.
  choice.SetInitValue(3, 2, "France", 2);
  // Starts from a mode other than 0, so the 0 found later must have been written by the "Yes"
  // button.
  GameDefine::GAMEMODE(2);
  Click("YesButton");
  EXPECT_FALSE(IsOpen("DifficultyChoicePopUp"));
  EXPECT_TRUE(Find("TransitionCanvas/TransitionBackground")->ActiveSelf());
  EXPECT_EQ(GameDefine::GameMode, 0);
  EXPECT_EQ(SmartPrefs::GetInt("GameMode", -1), 0);
  Board& board = GetBoard();
  EXPECT_EQ(board.CurrentCategoryName(), "France");
  EXPECT_EQ(board.CurrentStageNum(), 1);
  EXPECT_EQ(board.ColumnCount(), 3);
  EXPECT_EQ(board.RowCount(), 2);

  // SetInitValue is not called again: the values from the first opening have to survive closing,
  // and "No" hands them on.
  Open<DifficultyChoicePopUp>("DifficultyChoicePopUp");
  Click("NoButton");
  EXPECT_FALSE(IsOpen("DifficultyChoicePopUp"));
  ASSERT_TRUE(IsOpen("DifficultyModeSelectPopUp"));
  auto& sizes = *choice.sDifficultyModeSelectPopUp;
  EXPECT_EQ(sizes.currentCategoryName, "France");
  EXPECT_EQ(sizes.stageNum, 2);
}

TEST_F(PopUpTest, EachGridSizeButtonStoresItsModeAndLeavesTheGameScreen) {
  const struct {
    const char* button;
    // The size buttons start from 0, so the stored 1 or 2 is their doing. The other two start from
    // 2, which they must leave alone.
    int32_t before, after;
  } cases[] = {{"4X4Button", 0, 1}, {"5X5Button", 0, 2}, {"OkButton", 2, 2}, {"CancelButton", 2, 2}};
  // Opened once before the loop to get the first-time setting of the mode out of the way. If that
  // happened at each opening, the last two cases would end with 1 instead of 2.
  Open<DifficultyModeSelectPopUp>("DifficultyModeSelectPopUp");
  EXPECT_EQ(GameDefine::GameMode, 1) << "set once before its first frame";
  GameObject* gameView = Find("Canvas/GameView");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    // The previous round's press hid the game screen, so it is shown again to make the final check
    // count.
    gameView->SetActive(true);
    GameDefine::GAMEMODE(c.before);
    Open<DifficultyModeSelectPopUp>("DifficultyModeSelectPopUp");
    Click(c.button);
    EXPECT_FALSE(IsOpen("DifficultyModeSelectPopUp"));
    EXPECT_EQ(GameDefine::GameMode, c.after);
    EXPECT_FALSE(gameView->ActiveSelf());
  }
}

TEST_F(PopUpTest, TheTransitionOverlayActsWhileTheScreenIsCovered) {
  PlayStage("NorthAmerica", 1);
  GameObject* overlay = Find("TransitionCanvas/TransitionBackground");
  GameObject* gameView = Find("Canvas/GameView");
  Board& board = GetBoard();
  // Call it right after switching the overlay on, as the time is measured from the call. It waits
  // for the effect, checks that the overlay is still up at that moment, and then waits until the
  // overlay is gone, so the next case starts with it closed. The result is the time until the
  // effect, not until the end.
  auto coveredAt = [&](std::function<bool()> happened) {
    double start = GetEngine().GetTime().Now();
    EXPECT_TRUE(StepUntil(120, happened));
    double at = GetEngine().GetTime().Now() - start;
    EXPECT_TRUE(overlay->ActiveSelf()) << "still covering";
    EXPECT_TRUE(StepUntil(120, [&] { return !overlay->ActiveSelf(); })) << "it closes itself";
    return at;
  };

  // Into a stage: the game screen comes up behind the cover.
  gameView->SetActive(false);
  overlay->SetActive(true);
  // With no trigger set, the overlay brings up the game screen; the two triggers below select the
  // replay and the next stage.
  EXPECT_NEAR(coveredAt([&] { return gameView->ActiveSelf(); }), TransitionOverlay::kCovered, 0.05);

  // A replay builds the same stage again; the next one builds the following stage.
  board.SwapCount(4);
  overlay->SetActive(true);
  overlay->GetComponent<Animator>()->SetTrigger("ReplayTransition");
  EXPECT_NEAR(coveredAt([&] { return board.SwapCount() == 0; }), TransitionOverlay::kCovered, 0.05);
  // Read after the replay has finished, so the comparison starts from the stage that the replay
  // built.
  int stage = board.CurrentStageNum();
  overlay->SetActive(true);
  overlay->GetComponent<Animator>()->SetTrigger("PlayNextTransition");
  EXPECT_NEAR(coveredAt([&] { return board.CurrentStageNum() == stage + 1; }), TransitionOverlay::kCovered, 0.05);
}

namespace {

class BackKeyTest : public PopUpTest {
 public:
  // On the game screen with a board in play, as a stage cell opens it.
  void SetUp() override {
    PopUpTest::SetUp();
    PlayStage("France", 1);
  }
  // One press of the key for each call. The frames let the game handle it before the test looks at
  // the result.
  void Back() {
    GetEngine().GetInput().InjectBackKey();
    Frames(2);
  }
};

}  // namespace

TEST_F(BackKeyTest, OnTheGameScreenItPausesAndResumes) {
  Board& board = GetBoard();
  Back();
  EXPECT_TRUE(IsOpen("PausePopUp"));
  EXPECT_FALSE(board.Enabled());
  // The same key closes what it opened: with the pause pop-up up, a press resumes the game and
  // does not open anything else.
  Back();
  EXPECT_FALSE(IsOpen("PausePopUp"));
  EXPECT_TRUE(board.Enabled());
}

// Both pop-ups hold the board. Closing the tutorial must therefore not enable it while the pause
// pop-up is still up; the board comes back with the second press.
TEST_F(BackKeyTest, WithTheTutorialAndThePauseOpenItClosesOnlyTheTutorial) {
  Board& board = GetBoard();
  Open<PausePopUp>("PausePopUp");
  Open<TutorialPopUp>("TutorialPopUp");
  Back();
  EXPECT_FALSE(IsOpen("TutorialPopUp"));
  EXPECT_TRUE(IsOpen("PausePopUp"));
  EXPECT_FALSE(board.Enabled()) << "the pause pop-up still holds the board";
  Back();
  EXPECT_FALSE(IsOpen("PausePopUp"));
  EXPECT_TRUE(board.Enabled());
}

// The counterpart of the test above: with no pause pop-up beneath, the tutorial's closing does
// enable the board.
TEST_F(BackKeyTest, ClosingTheTutorialGivesTheBoardBack) {
  Open<TutorialPopUp>("TutorialPopUp");
  ASSERT_FALSE(GetBoard().Enabled());
  Back();
  EXPECT_FALSE(IsOpen("TutorialPopUp"));
  EXPECT_TRUE(GetBoard().Enabled());
}

TEST_F(BackKeyTest, OnEveryScreenWhateverPopUpIsUpClosesAndNothingOpensBeneath) {
  // Set so that the check at the end can tell closing the review prompt by the key from writing a
  // review, which would leave 0.
  GameDefine::OPENREVIEW(3);
  ViewController& controller = *GetScene().FindObjectOfType<ViewController>();
  GameObject& popUps = *Find("PopUpCanvas");
  // Asks for the whole chain of parents, since a screen that is on under a parent that is off is
  // not visible.
  auto open = [&](const GameObject& object) { return object.ActiveInHierarchy(); };
  struct Screen {
    const char* name;
    std::function<void()> show;
    std::function<bool()> shown;
  };
  // The order matters: each entry hides just one other screen by name, the one the rounds before
  // it can have left up. The stage list's entry, for instance, does not hide the map, which comes
  // after it.
  const std::vector<Screen> screens = {
      {"game", [&] { controller.ShowStageView(false), controller.ShowGameView(true); },
       [&] { return open(*Find("Canvas/GameView")); }},
      {"stage list", [&] { controller.ShowGameView(false), controller.ShowStageView(true); },
       [&] { return open(*Find("Canvas/StageView")); }},
      {"map", [&] { controller.ShowStageView(false), controller.ShowCategoryView(true); },
       [&] { return GetScene().FindObjectOfType<CategoryView>()->IsShow(); }},
  };
  // The loops run over whatever children the canvas has, so a nearly empty canvas would pass
  // without testing anything. At least 8 are required.
  ASSERT_GT(popUps.ChildCount(), 7u);
  for (const Screen& screen : screens) {
    for (size_t i = 0; i < popUps.ChildCount(); ++i) {
      GameObject& popUp = *popUps.Child(i);
      SCOPED_TRACE(std::string(screen.name) + ", " + popUp.Name());
      // Repeated for each pop-up, because leaving the grid sizes has switched to the stage list.
      screen.show();
      popUp.SetActive(true);
      Frames(1);
      // Makes sure the screen is really up before the key is pressed; otherwise finding it still
      // there afterwards would prove nothing.
      ASSERT_TRUE(screen.shown());
      // A dump tells a script which pop-up is up.
      nlohmann::ordered_json views;
      controller.Dump(views);
      std::string key = popUp.Name();
      // The dump's keys are the object names with a small first letter: "OptionPopUp" is found
      // under "optionPopUp".
      key[0] = static_cast<char>(std::tolower(key[0]));
      EXPECT_EQ(views[key], true);
      Back();
      EXPECT_FALSE(popUp.ActiveSelf());
      // Every pop-up is checked, not just the one closed, so a press that closes one and opens
      // another is caught.
      for (size_t j = 0; j < popUps.ChildCount(); ++j)
        EXPECT_FALSE(popUps.Child(j)->ActiveSelf()) << popUps.Child(j)->Name() << " opened beneath";
      // Leaving the grid sizes is their cancel: back to the stage list.
      if (popUp.Name() == "DifficultyModeSelectPopUp")
        EXPECT_TRUE(open(*Find("Canvas/StageView")));
      else
        EXPECT_TRUE(screen.shown()) << "the same press does not step back too";
    }
  }
  EXPECT_EQ(GameDefine::OpenReviewCount, 3) << "the review prompt comes back later";
}

TEST_F(PopUpTest, AWheelTurnOverTheQuitQuestionPressesNoButton) {
  // The desktop's wheel is a pinch whose fingers start either side of the
  // pointer: over "No", the left one lies on "Yes".
  Open<ExitPopUp>("ExitPopUp");
  Vec2 no = Find("PopUpCanvas/ExitPopUp/SafeArea/Panel/NoButton")->GetComponent<RectTransform>()->ScreenRect().Center();
  DesktopPointer wheel;
  // Both directions are tried, as the fingers move apart for one and together for the other.
  for (float notches : {1.0f, -1.0f}) {
    wheel.Wheel(no, notches);
    for (int frame = 0; frame < 30; ++frame) {
      // The pointer feeds its touches into the input before the frame that handles them. After 30
      // such frames the pinch must be over, so the release of its fingers has been tested too.
      wheel.Update(GetEngine().GetInput());
      Frames(1);
    }
    EXPECT_FALSE(wheel.Pinching());
    EXPECT_EQ(GetEngine().GetDevice().QuitRequests(), 0) << notches;
    EXPECT_TRUE(IsOpen("ExitPopUp")) << notches;
  }
}

// Quitting comes first here: the open pop-up is neither closed nor consulted, which is why it is
// still up at the end.
TEST_F(BackKeyTest, OnAPlatformWithoutPhoneRulesItQuitsAtOnce) {
  GetEngine().GetDevice().PlatformName("other");
  Open<OptionPopUp>("OptionPopUp");
  Back();
  EXPECT_EQ(GetEngine().GetDevice().QuitRequests(), 1);
  EXPECT_TRUE(IsOpen("OptionPopUp"));
}

TEST_F(PopUpTest, RegionTitlesShowAndFollowTheLanguageOnTheStageList) {
  ViewController& controller = *GetScene().FindObjectOfType<ViewController>();
  controller.ShowCategoryView(false);
  controller.ShowStageView(true);
  // The list is made from the region's internal name, and the title above it must show the
  // readable form with spaces.
  controller.MakeStageCellList("WondersOfTheWorld", 8);
  Frames(2);
  EXPECT_EQ(TextOf("Canvas/StageView/StageName"), "Wonders of the World");
  LangManager::Manager->ChangeNationCode(eNATIONCODE::KO);
  // Read without running a frame in between, so the change of language has to update the shown
  // title by itself.
  EXPECT_EQ(TextOf("Canvas/StageView/StageName"), "세계의 불가사의");
  EXPECT_EQ(LangManager::GetRegionTitle("France"), "프랑스");
  EXPECT_EQ(LangManager::GetRegionTitle("Atlantis"), "Atlantis") << "no title: the name itself";
}
