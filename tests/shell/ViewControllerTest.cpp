// The screen controller of the real scene: its view stack, the start-up
// sequence it runs once, the score on every screen, and the back key on
// the stage list.
#include <gtest/gtest.h>

#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/sdk/AdOverlay.h"
#include "engine/sdk/SdkServices.h"
#include "engine/ui/Text.h"
#include "records/SmartPrefs.h"
#include "shell/VeltoDefine.h"
#include "shell/ViewController.h"
#include "tests/support/GameFixture.h"

namespace {

// Both helpers dereference what the scene search returns, so they need the scene that
// GameFixture::SetUp has built and paths that exist in it.
class ViewControllerTest : public testing_support::GameFixture {
 protected:
  ViewController& Controller() { return *GetScene().FindObjectOfType<ViewController>(); }
  engine::GameObject& Object(const char* path) { return *Find(path); }
};

TEST_F(ViewControllerTest, PushAndPopSwapTheTopViewAndTheInitialViewStays) {
  engine::GameObject& map = Object("Canvas/CategoryView");
  engine::GameObject& list = Object("Canvas/StageView");
  // The stack already holds one entry once the fixture has run: the map, which later pops must
  // leave in place.
  ASSERT_EQ(ViewController::ViewCount(), 1u);
  EXPECT_EQ(ViewController::TopView(), &map);

  // A push hides the old top but keeps it in the stack underneath, which is how the pop further
  // down can bring the map back without being told which view to show.
  Controller().PushView(&list);
  EXPECT_FALSE(map.ActiveSelf());
  EXPECT_TRUE(list.ActiveSelf());
  EXPECT_EQ(ViewController::TopView(), &list);

  Controller().PopView();
  EXPECT_FALSE(list.ActiveSelf());
  EXPECT_TRUE(map.ActiveSelf());
  // Popping the initial view would leave nothing to go back to.
  Controller().PopView();
  EXPECT_EQ(ViewController::ViewCount(), 1u);
  EXPECT_EQ(ViewController::TopView(), &map);
  EXPECT_TRUE(map.ActiveSelf());
}

TEST_F(ViewControllerTest, TheStartUpRunsOnceAndTheAccountNameIsAPlainEntry) {
  EXPECT_TRUE(VeltoDefine::IsInit());
  EXPECT_EQ(SmartPrefs::GetInt("ts_tpc", 0), 1);  // the launch counted by the play statistics
  // A second Init has to change nothing. If it ran the sequence again, the launch counter would
  // read 2 after the next frame.
  VeltoDefine::Init();
  Frames(1);
  EXPECT_EQ(SmartPrefs::GetInt("ts_tpc", 0), 1);
  EXPECT_EQ(GetEngine().GetDevice().SleepTimeout(), -1);

  // The argument is only a fallback: it comes back while no name is stored, and is ignored once
  // one is.
  EXPECT_EQ(VeltoDefine::GetAccountName("guest"), "guest");
  VeltoDefine::SetAccountName("traveller");
  EXPECT_EQ(VeltoDefine::GetAccountName("guest"), "traveller");
  // Reading the same key straight from the engine's preferences shows that the name is stored
  // there as it was given.
  EXPECT_EQ(GetEngine().Prefs().GetString(VeltoDefine::AccountName, ""), "traveller");
}

TEST_F(ViewControllerTest, TheScoreShowsOnTheMapTheStageListAndTheGameScreen) {
  Controller().SetScoreText(1230);
  for (const char* path :
       {"Canvas/CategoryView/HudUI/HudBar/ScoreText", "Canvas/StageView/ScoreText", "Canvas/GameView/ScoreText"})
    EXPECT_EQ(Find(path)->GetComponent<engine::Text>()->Content(), "1230") << path;
}

TEST_F(ViewControllerTest, OnTheStageListTheBackKeyIsItsBackButton) {
  PlayStage("NorthAmerica", 1);
  // PlayStage ends on the game screen with the list hidden, so the list has to be put back in
  // front before the key is sent.
  Controller().ShowGameView(false);
  Controller().ShowStageView(true);
  Step(2);  // an interstitial has loaded
  GetEngine().GetInput().InjectBackKey();
  Frames(2);
  EXPECT_FALSE(Object("Canvas/StageView").ActiveSelf());
  EXPECT_TRUE(Object("Canvas/CategoryView").ActiveSelf());
  EXPECT_TRUE(GetEngine().Sdk().Overlay().IsOpen()) << "with an interstitial when one is ready";
}

}  // namespace
