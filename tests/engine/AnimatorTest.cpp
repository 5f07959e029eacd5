/*
 * Checks an animator that plays named timelines on an object and its children: tracks move values
 * between keys, and events call handlers at set times. A test builds a timeline, hands it over
 * with AddTimeline, registers handlers with On, starts it with SetTrigger and then steps the
 * engine in frames of 1/64 s. Since those frames add up exactly, positions and event times can be
 * compared without tolerance in most places. Later tests cover loops, restarts, triggers from
 * handlers, inactive and destroyed objects, and the entry state.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Frames of 1/64 s add up exactly, so event times fall on frames.
constexpr float kFrame = 1.0f / 64;

class AnimatorTest : public testing_support::EngineFixture {
 public:
  void SetUp() override {
    EngineFixture::SetUp();
    root = GetScene().CreateObject("Popup");
    animator = root->AddComponent<Animator>();
  }
  void TearDown() override {
    // Done here and not in the test that sets the listener, because a failed ASSERT there would
    // return early and leave a listener that refers to a dead local.
    Log::SetListener({});
    Log::SetEcho(true);
    EngineFixture::TearDown();
  }
  double Now() { return GetEngine().GetTime().Now(); }
  // Records each event's name and its time since `since`.
  void Record(const char* name, double since) {
    // The start is captured by value, so each handler measures from the moment its test chose. The
    // name is kept as a pointer, which suits the string literals passed in.
    animator->On(name, [this, name, since] { fired.emplace_back(name, Now() - since); });
  }

  // The scene owns both objects; after a test destroys the root these pointers must not be used.
  GameObject* root = nullptr;
  Animator* animator = nullptr;
  std::vector<std::pair<std::string, double>> fired;
};

}  // namespace

TEST_F(AnimatorTest, EventsFireInOrderAtTheirTimes) {
  Timeline open(1.0f);
  // Added out of order; the two at 0.25 keep the order they were added in.
  open.Event(1.0f, "End").Event(0.25f, "First").Event(0, "Begin").Event(0.25f, "Second").Event(0.5f, "Unheard");
  animator->AddTimeline("Open", std::move(open));
  double start = Now();
  for (const char* name : {"Begin", "First", "Second", "End"}) Record(name, start);
  animator->SetTrigger("Open");
  EXPECT_TRUE(animator->IsPlaying());
  EXPECT_EQ(animator->CurrentState(), "Open");
  // Twice the timeline's length, to show that nothing fires again after the end. "Unheard" has no
  // handler and passes without effect.
  Step(2.0, kFrame);
  // "Begin" sits at time 0 but is heard at 1/64 s, because events fire in a frame's update and not
  // inside SetTrigger.
  const std::vector<std::pair<std::string, double>> expected = {
      {"Begin", kFrame}, {"First", 0.25}, {"Second", 0.25}, {"End", 1.0}};
  EXPECT_EQ(fired, expected);
  EXPECT_FALSE(animator->IsPlaying());
  EXPECT_EQ(animator->CurrentState(), "Open");  // still named after it ends
}

TEST_F(AnimatorTest, TracksReachTheirKeyValues) {
  GameObject* panel = GetScene().CreateObject("Panel", root);
  GameObject* label = GetScene().CreateObject("Label", panel);
  label->AddComponent<RectTransform>();
  float alpha = -1;
  Timeline show(1.0f);
  // Paths start from the animator's object: an empty path is the object itself, and "Panel/Label"
  // is a grandchild. An ease belongs to the key it leads up to, so OutQuad shapes the half second
  // before the key at 1.0 and the earlier stretch stays linear.
  show.LocalPosition("Panel", {{0, {0, 0, 0}}, {0.5f, {10, 0, 0}}, {1.0f, {10, 20, 0}, Ease::OutQuad}})
      .LocalScale("", {{0, {0, 0, 1}}, {1.0f, {2, 2, 1}}})
      .LocalRotation("Panel", {{0.5f, 0}, {1.0f, 90}})
      .AnchoredPosition("Panel/Label", {{0, {0, 0}}, {1.0f, {100, -50}}})
      .Channel("Panel", [&](GameObject&, float v) { alpha = v; }, {{0, 0}, {0.5f, 1}});
  animator->AddTimeline("Show", std::move(show));
  animator->SetTrigger("Show");

  // A quarter of the way in, the panel is half way to its 0.5 s key, so x = 10 / 2 = 5, while the
  // scale has a single stretch and stands at 2 x 0.25 = 0.5.
  Step(0.25, kFrame);
  EXPECT_EQ(panel->GetTransform().LocalPosition(), Vec3(5, 0, 0));
  EXPECT_EQ(root->GetTransform().LocalScale(), Vec3(0.5f, 0.5f, 1));
  EXPECT_EQ(panel->GetTransform().LocalRotation(), 0.0f);  // held before its first key
  EXPECT_EQ(label->GetComponent<RectTransform>()->AnchoredPosition(), Vec2(25, -12.5f));
  EXPECT_FLOAT_EQ(alpha, 0.5f);

  Step(0.5, kFrame);
  // At 0.75 s the second stretch is half done, and out-quad gives 1 - 0.5 x 0.5 = 0.75 of the 20
  // units.
  EXPECT_NEAR(panel->GetTransform().LocalPosition().y, 20 * 0.75f, 1e-4);  // out-quad half way in
  EXPECT_FLOAT_EQ(panel->GetTransform().LocalRotation(), 45.0f);
  // This passes the end at 1.0 s, where the tracks must rest exactly on their last keys. The
  // channel's last key was at 0.5 s and its value is held from there.
  Step(0.5, kFrame);
  EXPECT_EQ(panel->GetTransform().LocalPosition(), Vec3(10, 20, 0));
  EXPECT_EQ(root->GetTransform().LocalScale(), Vec3(2, 2, 1));
  EXPECT_EQ(panel->GetTransform().LocalRotation(), 90.0f);
  EXPECT_EQ(label->GetComponent<RectTransform>()->AnchoredPosition(), Vec2(100, -50));
  EXPECT_FLOAT_EQ(alpha, 1.0f);
}

// The active flag steps: off until its key's time, not faded in.
TEST_F(AnimatorTest, ActiveTrackSwitchesAtItsKey) {
  GameObject* glow = GetScene().CreateObject("Glow", root);
  // Switched off beforehand, so the track also has to reach an inactive child to turn it on.
  glow->SetActive(false);
  Timeline flash(1.0f);
  flash.Active("Glow", {{0, false}, {0.5f, true}});
  animator->AddTimeline("Flash", std::move(flash));
  animator->SetTrigger("Flash");
  // Stops one frame short of the key; the next frame lands exactly on 0.5 s, which already counts
  // as reached.
  Step(0.5 - kFrame, kFrame);
  EXPECT_FALSE(glow->ActiveSelf());
  Frames(1, kFrame);
  EXPECT_TRUE(glow->ActiveSelf());
}

TEST_F(AnimatorTest, UnknownTriggerIsLoggedAndIgnored) {
  std::vector<std::string> warnings;
  Log::SetEcho(false);
  Log::SetListener([&](Log::Level level, std::string_view line) {
    if (level == Log::Level::Warning) warnings.emplace_back(line);
  });
  // A looping timeline does not end by itself, so it must still be playing after the unknown
  // trigger.
  animator->AddTimeline("Idle", Timeline(1.0f, true));
  animator->SetTrigger("Idle");
  animator->SetTrigger("Jump");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Jump"), std::string::npos);
  EXPECT_EQ(animator->CurrentState(), "Idle");
  EXPECT_TRUE(animator->IsPlaying());
}

TEST_F(AnimatorTest, LoopingTimelineFiresEveryPass) {
  Timeline spin(0.5f, true);
  // "Lap" lies exactly on the end of a pass, where the loop wraps round. It must fire once per
  // pass, neither missed nor doubled.
  spin.LocalRotation("", {{0, 0}, {0.5f, 180}}).Event(0.25f, "Tick").Event(0.5f, "Lap");
  animator->AddTimeline("Spin", std::move(spin));
  int ticks = 0, laps = 0;
  animator->On("Tick", [&] { ++ticks; });
  animator->On("Lap", [&] { ++laps; });
  animator->SetTrigger("Spin");
  // Four passes of 0.5 s and a quarter of the fifth. Ticks fall at 0.25, 0.75, 1.25 and 1.75 s,
  // laps at 0.5, 1.0, 1.5 and 2.0 s, and the rotation is 180 x 0.25 = 45.
  Step(2.0 + 0.125, kFrame);
  EXPECT_EQ(ticks, 4);
  EXPECT_EQ(laps, 4);
  EXPECT_TRUE(animator->IsPlaying());
  EXPECT_FLOAT_EQ(root->GetTransform().LocalRotation(), 45.0f);  // 0.125 s into the fifth pass
  // One long frame that spans three passes still fires each pass's events.
  Frames(1, 1.5f);
  // The frame runs from 2.125 to 3.625 s and takes in ticks at 2.25, 2.75 and 3.25 s and laps at
  // 2.5, 3.0 and 3.5 s, three more of each.
  EXPECT_EQ(ticks, 7);
  EXPECT_EQ(laps, 7);
}

TEST_F(AnimatorTest, TriggersRestartAndChainFromHandlers) {
  Timeline first(0.5f);
  first.LocalPosition("", {{0, {0, 0, 0}}, {0.5f, {1, 0, 0}}}).Event(0.1f, "Early").Event(0.5f, "Done");
  Timeline second(0.5f);
  second.LocalPosition("", {{0, {5, 0, 0}}, {0.5f, {6, 0, 0}}});
  animator->AddTimeline("First", std::move(first));
  animator->AddTimeline("Second", std::move(second));
  int early = 0;
  animator->On("Early", [&] { ++early; });
  // Starts another timeline while the first is still firing its events, so the animator has to
  // cope with a change of state from inside a handler.
  animator->On("Done", [&] { animator->SetTrigger("Second"); });
  animator->SetTrigger("First");
  Step(0.25, kFrame);
  animator->SetTrigger("First");  // from the start again: "Early" comes round once more
  // The restarted timeline reaches its end exactly here, "Done" fires and the second one takes
  // over. Without the restart "Early" would have been counted once.
  Step(0.5, kFrame);
  EXPECT_EQ(early, 2);
  EXPECT_EQ(animator->CurrentState(), "Second");
  Step(0.5, kFrame);
  EXPECT_EQ(root->GetTransform().LocalPosition(), Vec3(6, 0, 0));
  EXPECT_FALSE(animator->IsPlaying());
}

TEST_F(AnimatorTest, InactiveAnimatorWaits) {
  Timeline slide(1.0f);
  slide.LocalPosition("", {{0, {0, 0, 0}}, {1.0f, {8, 0, 0}}});
  animator->AddTimeline("Slide", std::move(slide));
  animator->SetTrigger("Slide");
  Step(0.25, kFrame);
  root->SetActive(false);
  // The timeline stands still while its object is inactive. It goes on from 0.25 s, so another
  // quarter second gives x = 8 x 0.5 = 4; had time run on, x would be 8.
  Step(1.0, kFrame);
  EXPECT_EQ(root->GetTransform().LocalPosition(), Vec3(2, 0, 0));
  root->SetActive(true);
  Step(0.25, kFrame);
  EXPECT_EQ(root->GetTransform().LocalPosition(), Vec3(4, 0, 0));
}

TEST_F(AnimatorTest, DestroyedAnimatorStopsCleanly) {
  GetScene().CreateObject("Child", root);
  int channelCalls = 0, lateEvents = 0;
  Timeline fade(1.0f);
  fade.Channel("Child", [&](GameObject&, float) { ++channelCalls; }, {{0, 0}, {1.0f, 1}})
      .Event(0.25f, "Boom")
      .Event(0.25f, "SameTime")
      .Event(0.75f, "Later");
  animator->AddTimeline("Fade", std::move(fade));
  // Destroys the animator's own object in the middle of its event loop. The second event at the
  // same time must then be dropped as well, not just the later one.
  animator->On("Boom", [&] { GetScene().Destroy(root); });
  animator->On("SameTime", [&] { ++lateEvents; });
  animator->On("Later", [&] { ++lateEvents; });
  animator->SetTrigger("Fade");
  Step(0.25, kFrame);
  EXPECT_EQ(GetScene().Find("Popup"), nullptr);
  // Taken after the frame that destroyed the object, so the check does not depend on whether the
  // channel was still called in that frame.
  int callsThen = channelCalls;
  Step(1.0, kFrame);
  EXPECT_EQ(lateEvents, 0);
  EXPECT_EQ(channelCalls, callsThen);
}

TEST_F(AnimatorTest, TheEntryStatePlaysFromTheStartOnEachActivation) {
  Timeline open(0.5f), replay(0.5f);
  open.Event(0.25f, "Opened");
  replay.Event(0.25f, "Replayed");
  animator->AddTimeline("Open", std::move(open));
  animator->AddTimeline("Replay", std::move(replay));
  // Names the timeline that starts by itself when the object becomes active, without SetTrigger.
  animator->EntryState("Open");
  root->SetActive(false);
  double start = Now();
  Record("Opened", start);
  Record("Replayed", start);

  root->SetActive(true);
  Step(0.5, kFrame);
  root->SetActive(false);
  Step(0.25, kFrame);
  root->SetActive(true);  // again from the beginning, not from where it stopped
  Step(0.5, kFrame);
  // Opened, then a trigger in the same frame: only the trigger's timeline plays.
  root->SetActive(false);
  root->SetActive(true);
  animator->SetTrigger("Replay");
  Step(0.5, kFrame);
  // Activations come at 0, 0.75 and 1.25 s after `start`, and each event lies 0.25 s into its
  // timeline, which gives 0.25, 1.0 and 1.5. A third "Opened" would mean that the entry state had
  // played beside the triggered one.
  const std::vector<std::pair<std::string, double>> expected = {{"Opened", 0.25}, {"Opened", 1.0}, {"Replayed", 1.5}};
  EXPECT_EQ(fired, expected);
}
