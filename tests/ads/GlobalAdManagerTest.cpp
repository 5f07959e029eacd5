#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include <array>
#include <string>
#include <vector>

#include "ads/GlobalAdManager.h"
#include "ads/MobileAdsMgr.h"
#include "ads/VideoAdsMgr.h"
#include "engine/device/SdlPlatform.h"
#include "engine/sdk/AdOverlay.h"
#include "engine/sdk/SdkServices.h"
#include "engine/ui/RectTransform.h"
#include "puzzle/Block.h"
#include "puzzle/Board.h"
#include "puzzle/GameView.h"
#include "puzzle/HintUseCount.h"
#include "records/GameDefine.h"
#include "records/RegionClearStageData.h"
#include "shell/PausePopUp.h"
#include "shell/ViewController.h"
#include "stagelist/StageCell.h"
#include "stagelist/StageView.h"
#include "tests/ads/AdsFixture.h"
#include "tests/support/GameFixture.h"
#include "text/LangManager.h"
#include "text/Toast.h"

namespace {

class GlobalAdManagerTest : public testing_support::AdsFixture {
 public:
  GlobalAdManager& Ads() { return *GlobalAdManager::Manager; }
  // Asks for a rewarded video; the answers land in `answers`.
  bool AskRewarded(bool force = true) {
    return Ads().ShowRewardedVideo(force, [this](bool rewarded) { answers.push_back(rewarded); });
  }
  // A list and not a flag, so that a missing or repeated answer shows as a wrong length.
  std::vector<bool> answers;
};

enum class Player { Watches, ClosesEarly, SeesNothing };

// The return value of ShowRewardedVideo says only that the request was taken; the reward comes
// through the callback in a later frame. Each row checks the slot shown, the toast and the one
// answer.
TEST_F(GlobalAdManagerTest, EveryRewardedRequestEndsInOneAnswerWhateverTheNetworksDo) {
  struct Case {
    const char* name;
    const char* ads;
    const char* rewardedUnit;
    Player player;
    const char* shown;  // the slot on screen
    bool rewarded;
    int said;  // the toast's text once the answer came, -1 for none
  };
  // Take the third row: the video network reports no fill, so the request passes to the mobile
  // network, the slot on screen is mobile.rewarded, and watching it through answers true with no
  // toast. In the fourth row the same fallback is closed early, so the answer is false and the
  // toast says RewardClosedEarly.
  const std::vector<Case> cases = {
      {"video network, watched", "", "unit", Player::Watches, "network.rewardedVideo", true, -1},
      {"video network, closed early", "", "unit", Player::ClosesEarly, "network.rewardedVideo", false,
       LangText::RewardClosedEarly},
      {"no fill, the mobile network steps in", "network.rewardedVideo=nofill", "unit", Player::Watches,
       "mobile.rewarded", true, -1},
      {"video network silent, mobile steps in", "network=never", "unit", Player::ClosesEarly, "mobile.rewarded", false,
       LangText::RewardClosedEarly},
      {"load failure on both", "network.rewardedVideo=fail; mobile.rewarded=fail:Network error", "unit",
       Player::SeesNothing, "", false, LangText::NoVideoNow},
      {"neither network ever answers", "network=never; mobile=never", "unit", Player::SeesNothing, "", false,
       LangText::NoVideoNow},
      {"no fill and no rewarded unit", "network.rewardedVideo=nofill", "", Player::SeesNothing, "", false,
       LangText::NoVideoNow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // GoogleTest calls SetUp once for the whole test, so each row takes that engine down and
    // builds a new one. The fixture object itself stays, which is why answers is cleared below.
    TearDown();
    SetUp();
    UseAds(c.ads);
    MobileAdsMgr::VideoID = c.rewardedUnit;
    StartAds();
    Step(2);  // the placements have loaded, or failed to
    answers.clear();
    EXPECT_TRUE(AskRewarded());
    EXPECT_TRUE(answers.empty()) << "never answered inside the call";
    switch (c.player) {
      case Player::Watches:
        ASSERT_TRUE(WaitForAd());
        EXPECT_EQ(Showing(), c.shown);
        WatchToTheEnd();
        break;
      case Player::ClosesEarly:
        ASSERT_TRUE(WaitForAd());
        EXPECT_EQ(Showing(), c.shown);
        CloseEarly();
        break;
      case Player::SeesNothing:
        // Until the answer, when the toast says why; no ad opens later either (below).
        ASSERT_TRUE(StepUntil(600, [&] { return Overlay().IsOpen() || !answers.empty(); }));
        EXPECT_FALSE(Overlay().IsOpen());
        break;
    }
    ASSERT_TRUE(StepUntil(600, [&] { return !answers.empty(); }));
    EXPECT_EQ(Toast::Manager ? Toast::Manager->Showing() : -1, c.said);
    // Time for a late load to open an ad or a second callback to run. Comparing the whole list
    // then catches {true, true} as well as {false}.
    Step(8);
    EXPECT_EQ(answers, std::vector<bool>{c.rewarded});
    EXPECT_FALSE(Overlay().IsOpen());
    EXPECT_FALSE(Ads().IsBusy());
  }
}

TEST_F(GlobalAdManagerTest, ASecondRequestWhileOneIsUnderWayIsDeclinedAndTheFirstGoesOn) {
  StartAds();
  Step(2);
  std::vector<std::string> heard;
  ASSERT_TRUE(AskRewarded());
  ASSERT_TRUE(WaitForAd());
  // Both refused requests still get their own callbacks, the rewarded one with false, so a caller
  // that goes on from its callback is not left hanging.
  EXPECT_FALSE(Ads().ShowRewardedVideo(true, [&](bool r) { heard.push_back(r ? "second true" : "second false"); }));
  EXPECT_FALSE(Ads().ShowInterstitial(false, [&] { heard.push_back("interstitial"); }));
  Frames(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"second false", "interstitial"}));
  WatchToTheEnd();
  EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(GlobalAdManagerTest, InterstitialIsPreloadedShownOnceAndReloadedAfterItCloses) {
  // ready:1 makes an interstitial load take one second, so a step of 1.5 seconds crosses a load
  // and a single frame does not.
  UseAds("mobile.interstitial=ready:1");
  StartAds();
  int closed = 0;
  // Nothing is loaded yet: the moment passes without an ad, and the callback still runs.
  EXPECT_FALSE(Ads().ShowInterstitial(false, [&] { ++closed; }));
  Frames(1);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(Overlay().IsOpen());

  Step(1.5);
  ASSERT_TRUE(Ads().LoadInterstitial());
  ASSERT_TRUE(Ads().ShowInterstitial(false, [&] { ++closed; }));
  ASSERT_TRUE(WaitForAd());
  EXPECT_EQ(Showing(), "mobile.interstitial");
  EXPECT_FALSE(Ads().LoadInterstitial()) << "the one on screen is not ready again";
  CloseEarly();
  EXPECT_EQ(closed, 2);
  EXPECT_FALSE(Ads().LoadInterstitial());
  Step(1.5);
  EXPECT_TRUE(Ads().LoadInterstitial()) << "the next one loaded after the close";
}

TEST_F(GlobalAdManagerTest, NoInterstitialWhenAdsAreOffUnlessForced) {
  StartAds();
  Step(2);
  // Switched off after the loading step, so an interstitial is ready and the refusal comes from
  // the switch. The forced request then shows an ad, and closed counts both: one refusal, one
  // close.
  MobileAdsMgr::UseAD = false;
  int closed = 0;
  EXPECT_FALSE(Ads().ShowInterstitial(false, [&] { ++closed; }));
  EXPECT_TRUE(Ads().ShowInterstitial(true, [&] { ++closed; }));
  CloseEarly();
  EXPECT_EQ(closed, 2);
}

TEST_F(GlobalAdManagerTest, BannerComesFromTheMobileNetworkElseTheVideoNetworkAndHidesEverywhere) {
  struct Case {
    const char* name;
    bool mobileBanner;
    bool mobileShows, videoShows;
  };
  // With UseBanner on, the mobile adapter shows the banner and the video adapter stays out. With
  // it off, the video adapter takes over and ShowBanner still returns true.
  for (const Case& c : {Case{"mobile banner", true, true, false}, Case{"mobile banner off", false, false, true}}) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    StartAds();
    MobileAdsMgr::UseBanner = c.mobileBanner;
    EXPECT_TRUE(Ads().ShowBanner());
    Step(2);
    EXPECT_EQ(MobileAdsMgr::Manager->m_bBannerShow, c.mobileShows);
    EXPECT_EQ(VideoAdsMgr::Manager->m_bBannerShow, c.videoShows);
    EXPECT_EQ(BannersDrawn(), 1);
    // Both adapters are told, whichever showed it.
    VideoAdsMgr::Manager->ShowBanner();
    Frames(1);
    Ads().HideBanner();
    Frames(1);
    // In the first row both adapters have been asked for a banner by now, so hiding only the one
    // that GlobalAdManager picked could leave the other on screen.
    EXPECT_EQ(BannersDrawn(), 0);
  }
}

// Two cases lead ShowVideo to an interstitial: the video network has nothing to show, or it
// declines because NotADTime is still ahead. Both must end in the same slot.
TEST_F(GlobalAdManagerTest, SkippableVideoFallsBackToAnInterstitial) {
  UseAds("network.video=nofill");
  StartAds();
  Step(2);
  EXPECT_TRUE(Ads().ShowVideo(false));
  ASSERT_TRUE(WaitForAd());
  EXPECT_EQ(Showing(), "mobile.interstitial");
  CloseEarly();
  // Within the gap the video network declines at once, and the interstitial is tried (none is loaded yet).
  VideoAdsMgr::Manager->NotADTime = GetEngine().GetTime().Now() + 60;
  EXPECT_FALSE(Ads().ShowVideo(false));
  Step(2);
  EXPECT_TRUE(Ads().ShowVideo(false));
  // One second instead of the usual ten: the interstitial is loaded and the video network declines
  // at once, so there is little to wait for.
  ASSERT_TRUE(WaitForAd(1));
  EXPECT_EQ(Showing(), "mobile.interstitial");
}

// The real game scene with a stage being played, as when an item refill asks for a rewarded video.
class AdsDuringPlayTest : public testing_support::GameFixture {
 public:
  engine::AdOverlay& Overlay() { return GetEngine().Sdk().Overlay(); }
  // Where every block stands: its home cell and its current one.
  std::vector<std::array<int, 4>> Cells() {
    std::vector<std::array<int, 4>> cells;
    Board& board = GetBoard();
    for (int i = 0; i < board.ColumnCount(); ++i)
      for (int j = 0; j < board.RowCount(); ++j) {
        Block* b = board.BlockAt(i, j);
        // Home first, then current: {0, 1, 2, 3} is a block that belongs in column 0, row 1 and
        // stands in column 2, row 3. Equal lists therefore mean that nothing moved.
        cells.push_back({b->InitColumn(), b->InitRow(), b->CurrentColumn(), b->CurrentRow()});
      }
    return cells;
  }
  // Taps two blocks that are away from home.
  void TapTwoBlocks() {
    std::vector<Block*> away;
    Board& board = GetBoard();
    for (int i = 0; i < board.ColumnCount(); ++i)
      for (int j = 0; j < board.RowCount(); ++j)
        if (!board.BlockAt(i, j)->IsPositionMatch()) away.push_back(board.BlockAt(i, j));
    // A fatal assertion in a helper ends only the helper; the calling test carries on.
    ASSERT_GE(away.size(), 2u);
    // The first tap picks a block and the second swaps it with the next, so one call adds one to
    // SwapCount() when the taps reach the board.
    for (Block* b : {away[0], away[1]}) {
      TapWorld(b->GetTransform().Position());
      Frames(2);
    }
    Step(0.8);
  }
};

// The same taps are made under the ad and after it. The swap counted the second time shows that
// they do reach the board, so the zero before it is the ad's doing.
TEST_F(AdsDuringPlayTest, TheBackKeyClosesTheAdAndTheBoardGoesOnWhereItWas) {
  PlayStage("NorthAmerica", 1);
  Step(2);  // the ads have loaded
  const std::vector<std::array<int, 4>> before = Cells();
  // On an empty board the comparisons below would hold without proving anything.
  ASSERT_FALSE(before.empty());
  std::vector<bool> answers;
  ASSERT_TRUE(GlobalAdManager::Manager->ShowRewardedVideo(true, [&](bool r) { answers.push_back(r); }));
  ASSERT_TRUE(StepUntil(600, [&] { return Overlay().IsOpen(); }));
  TapTwoBlocks();
  EXPECT_EQ(Cells(), before) << "the ad takes the taps";
  EXPECT_EQ(GetBoard().SwapCount(), 0);

  GetEngine().GetInput().InjectBackKey();
  Frames(3);
  EXPECT_FALSE(Overlay().IsOpen());
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_EQ(Cells(), before);
  TapTwoBlocks();
  EXPECT_EQ(GetBoard().SwapCount(), 1) << "play goes on";
  // Nothing opens unasked during play, though every ad is loaded again.
  EXPECT_FALSE(StepUntil(60 * 30, [&] { return Overlay().IsOpen(); }));
}

TEST_F(AdsDuringPlayTest, WhileARefillWaitsForItsVideoTheScreenTakesNoTapAndNoSecondRequest) {
  // The video network has no video: the refill waits for it, then for the mobile network's.
  GetEngine().Sdk().AdSettings().Apply("network.rewardedVideo=never");
  PlayStage("NorthAmerica", 1);
  Step(2);  // the item bar is up and the mobile ads have loaded
  GameView& view = *GetScene().FindObjectOfType<GameView>(true);
  // With no hints left, the button asks for a rewarded video instead of spending one.
  view.HintCounter()->ItemCount(0);
  const std::vector<std::array<int, 4>> before = Cells();
  const int grids = GameDefine::GRIDITEM(), colours = GameDefine::COLORITEM();

  Click("HintButton");
  ASSERT_TRUE(GlobalAdManager::Manager->IsBusy());
  ASSERT_FALSE(Overlay().IsOpen());
  engine::GameObject* veil = Find("AdWaitVeil");
  ASSERT_TRUE(veil && veil->ActiveSelf()) << "the player sees that the video is coming";
  TapTwoBlocks();
  for (const char* item : {"HintButton", "GridButton", "ColorButton", "HintButton"}) Click(item);
  GetEngine().GetInput().InjectBackKey();
  Frames(2);
  EXPECT_EQ(Cells(), before);
  // A lone first tap moves nothing, so Cells() would miss a block that was only picked.
  EXPECT_EQ(GetBoard().SwappingBlock1(), nullptr);
  EXPECT_EQ(GameDefine::GRIDITEM(), grids);
  EXPECT_FALSE(GetBoard().IsGridOk());
  EXPECT_EQ(GameDefine::COLORITEM(), colours);
  EXPECT_FALSE(GetScene().FindObjectOfType<PausePopUp>(true)->GetGameObject().ActiveSelf());

  ASSERT_TRUE(StepUntil(60 * 8, [&] { return Overlay().IsOpen(); }));
  // The extra tenth carries the ad just past its countdown, so that closing it earns the reward
  // instead of counting as an early close.
  Step(Overlay().Remaining() + 0.1);
  ASSERT_TRUE(Overlay().Close());
  Frames(3);
  EXPECT_EQ(GameDefine::HINTITEM(), 3) << "one request, one reward";
  EXPECT_FALSE(veil->ActiveSelf());
  EXPECT_FALSE(StepUntil(60 * 10, [&] { return Overlay().IsOpen(); })) << "no second request was waiting";
  EXPECT_EQ(Cells(), before);
  EXPECT_TRUE(GetBoard().Enabled());
  TapTwoBlocks();
  EXPECT_EQ(GetBoard().SwapCount(), 1) << "play goes on";
}

TEST_F(AdsDuringPlayTest, WhileAnAdStageWaitsForItsVideoTheStageListStaysAsItIs) {
  constexpr const char* kRegion = "NorthAmerica";
  constexpr int kAdStage = 5;
  GetEngine().Sdk().AdSettings().Apply("network.rewardedVideo=never");
  RegionClearStageData::SetRegionStageOpen(kRegion, kAdStage);
  auto* controller = GetScene().FindObjectOfType<ViewController>();
  controller->ShowCategoryView(false);
  controller->ShowStageView(true);
  controller->MakeStageCellList(kRegion, RegionClearStageData::GetCategoryStageTotalCount(kRegion));
  Step(2);
  StageView& list = *GetScene().FindObjectOfType<StageView>(true);
  auto tapCell = [&](int stage) {
    // Stage numbers start at 1 and cells at 0, so stage 5 is Cell(4).
    engine::Vec2 centre = list.Cell(stage - 1).GetComponent<engine::RectTransform>()->ScreenRect().Center();
    GetEngine().GetInput().InjectDown(0, centre);
    Frames(1);
    GetEngine().GetInput().InjectUp(0, centre);
    Frames(2);
  };

  tapCell(kAdStage);
  ASSERT_TRUE(GlobalAdManager::Manager->IsBusy());
  tapCell(1);
  GetEngine().GetInput().InjectBackKey();
  Frames(2);
  EXPECT_EQ(GetBoard().ColumnCount(), 0) << "no stage opened under the waiting video";
  EXPECT_TRUE(list.GetGameObject().ActiveInHierarchy());

  ASSERT_TRUE(StepUntil(60 * 8, [&] { return Overlay().IsOpen(); }));
  Step(Overlay().Remaining() + 0.1);
  ASSERT_TRUE(Overlay().Close());
  Frames(3);
  // CurrentStageNum() counts from 0, so stage 5 reads as 4.
  EXPECT_EQ(GetBoard().CurrentStageNum(), kAdStage - 1);
  EXPECT_GT(GetBoard().ColumnCount(), 0);
  EXPECT_TRUE(Find("Canvas/GameView")->ActiveInHierarchy());
}

}  // namespace

namespace {

// The real game scene in a window of SDL's display-less driver, so that the
// window's own events (hidden, minimised, the focus away) and the Escape key
// take the path a player's do.
class AdsInAWindowTest : public AdsDuringPlayTest {
 public:
  void Configure(engine::EngineOptions& options) override {
    // SDL reads this variable when its video part starts, so it is needed only around OpenWindow
    // and is removed again for whatever runs later in the process.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    auto platform = engine::SdlPlatform::OpenWindow("test", 720, 1280, false);
    unsetenv("SDL_VIDEODRIVER");
    ASSERT_TRUE(platform);
    window_ = platform->Window();
    options.platform = std::move(platform);
  }
  // SDL_Event is a union: window and key share the same bytes, so only the member that belongs to
  // the type may be filled in.
  void Push(Uint32 type, Uint8 windowEvent = 0, SDL_Keycode key = 0) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_WINDOWEVENT) {
      event.window.event = windowEvent;
      event.window.windowID = SDL_GetWindowID(window_);
    } else {
      event.key.keysym.sym = key;
      event.key.windowID = SDL_GetWindowID(window_);
    }
    // The event waits in SDL's queue until a frame polls it, so events pushed with no frame
    // between them are handled in the same one.
    SDL_PushEvent(&event);
  }
  void Escape() {
    Push(SDL_KEYDOWN, 0, SDLK_ESCAPE);
    Push(SDL_KEYUP, 0, SDLK_ESCAPE);
  }

 private:
  SDL_Window* window_ = nullptr;
};

TEST_F(AdsInAWindowTest, AWindowHiddenAndShownAroundTheBackKeyNeitherRunsNorEndsTheAdsCountdown) {
  // SkipVideo is a rewarded video, which may be closed at any time, while the other two are still
  // locked this early in their countdown. The same Escape must close the first and leave the
  // others open.
  enum class Ad { SkipVideo, Video, Interstitial };
  struct Away {
    const char* name;
    Uint8 leave, back;
  };
  const std::vector<Away> ways = {{"hidden", SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN},
                                  {"minimised", SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
                                  {"focus away", SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}};
  for (Ad ad : {Ad::SkipVideo, Ad::Video, Ad::Interstitial}) {
    for (const Away& away : ways) {
      // Escape in the frame the window comes back, or in the next one.
      for (bool sameFrame : {true, false}) {
        SCOPED_TRACE(std::string(away.name) + (sameFrame ? ", Escape as it comes back" : ", Escape after") + ", ad " +
                     std::to_string(static_cast<int>(ad)));
        TearDown();
        SetUp();
        GameDefine::TOTALPLAYSTAGECOUNT(10);
        PlayStage("NorthAmerica", 1);
        Step(2);  // every ad has loaded
        const int stage = GetBoard().CurrentStageNum();
        GameView& view = *GetScene().FindObjectOfType<GameView>(true);
        switch (ad) {
          case Ad::SkipVideo: view.OnClickAdSkipPlayButton(); break;
          case Ad::Video: ASSERT_TRUE(GlobalAdManager::Manager->ShowVideo(true)); break;
          case Ad::Interstitial: ASSERT_TRUE(GlobalAdManager::Manager->ShowInterstitial(false, nullptr)); break;
        }
        ASSERT_TRUE(StepUntil(600, [&] { return Overlay().IsOpen(); }));
        Step(1);
        const float left = Overlay().Remaining();
        ASSERT_GT(left, 3);
        Push(SDL_WINDOWEVENT, away.leave);
        Frames(60 * 12);  // twelve seconds away
        Push(SDL_WINDOWEVENT, away.back);
        // Queued behind the window event with no frame between, so the return and the key are
        // handled together, in that order.
        if (sameFrame) Escape();
        Frames(1);
        if (!sameFrame) Escape();
        Frames(3);
        switch (ad) {
          case Ad::SkipVideo:
            EXPECT_FALSE(Overlay().IsOpen()) << "a rewarded video may be closed at any time";
            Frames(3);
            EXPECT_EQ(GetBoard().CurrentStageNum(), stage) << "closed early: no skip";
            EXPECT_NE(GetScene().FindObjectOfType<StageView>(true)->GetStageCellStage(stage),
                      static_cast<int>(StageCellState::CLEAR));
            break;
          case Ad::Video:
          case Ad::Interstitial:
            ASSERT_TRUE(Overlay().IsOpen()) << "it may not be closed yet";
            // Four frames have run since the window came back, about 0.07 seconds at 60 a second,
            // which fits in the 0.1 allowed.
            EXPECT_NEAR(Overlay().Remaining(), left, 0.1) << "the time away did not count";
            break;
        }
      }
    }
  }
}

}  // namespace
