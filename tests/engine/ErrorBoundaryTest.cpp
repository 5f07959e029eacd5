/*
 * Makes component steps, callbacks, routines and events throw inside a running engine and checks
 * that each throw costs one logged call and no frame. Thrower raises the error, either from one of
 * its own steps or through a service it sets up in Start, and Bystander counts the updates that
 * still arrive. The fixture gathers error lines through the log listener, so the tests can look
 * for the object's path and the message. A last test feeds the engine frame times that are not
 * finite.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenBuilder.h"
#include "engine/tween/TweenEngine.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Throws from whichever step it is told to, once.
class Thrower : public Component {
 public:
  std::string step;
  // Runs in Start, before any throw, to set up an error that comes later through a tween, a
  // routine or another service.
  std::function<void(Thrower&)> arm;

  void Fire(const std::string& now) {
    if (now != step) return;
    // Cleared before the throw, so a step that runs each frame fails once and leaves a single
    // error line.
    step.clear();
    throw std::runtime_error("broken table row 7");
  }

 protected:
  void Start() override {
    if (arm) arm(*this);
    Fire("Start");
  }
  void Update() override { Fire("Update"); }
  void FixedUpdate() override { Fire("FixedUpdate"); }
  void OnDestroy() override { Fire("OnDestroy"); }
  void OnApplicationPause(bool) override { Fire("OnApplicationPause"); }
};

// Counts its calls; it comes after the thrower in hierarchy order.
class Bystander : public Component {
 public:
  int updates = 0, pauses = 0, destroys = 0;

 protected:
  void Update() override { ++updates; }
  void OnApplicationPause(bool) override { ++pauses; }
  void OnDestroy() override { ++destroys; }
};

class ErrorBoundaryTest : public testing_support::EngineFixture {
 public:
  void SetUp() override {
    EngineFixture::SetUp();
    // The table test calls SetUp again for each case on the same fixture, so errors of the case
    // before must go.
    errors.clear();
    Log::SetEcho(false);
    Log::SetListener([this](Log::Level level, std::string_view line) {
      if (level == Log::Level::Error) errors.emplace_back(line);
    });
  }
  void TearDown() override {
    // The engine goes down while the listener is still in place. The listener is removed after
    // that, since it holds a pointer to this fixture.
    EngineFixture::TearDown();
    Log::SetListener({});
    Log::SetEcho(true);
  }
  std::vector<std::string> errors;
};

}  // namespace

// Whatever a component's step, a callback, a routine or an event throws ends
// that one call with a log line naming the object; the rest of the frame and
// the frames after go on.
TEST_F(ErrorBoundaryTest, AThrowEndsOneCallAndTheGameGoesOn) {
  struct Case {
    const char* name;
    std::string step;  // a step of Thrower, or "" when arm throws through a service
    std::function<void(Thrower&)> arm;
    std::function<void(ErrorBoundaryTest&, GameObject*)> provoke;
  };
  auto raise = [] { throw std::runtime_error("broken table row 7"); };
  const std::vector<Case> cases = {
      {"Start", "Start", {}, {}},
      {"Update", "Update", {}, {}},
      {"FixedUpdate", "FixedUpdate", {}, {}},
      {"OnDestroy",
       "OnDestroy",
       {},
       [](ErrorBoundaryTest& t, GameObject* o) {
         t.GetScene().Destroy(o);
         // A second object is destroyed beside the thrower; it must be gone at the end, so the
         // throw may not cut short the other's removal.
         t.GetScene().Destroy(t.GetScene().CreateObject("DestroyedBeside"));
       }},
      {"OnApplicationPause",
       "OnApplicationPause",
       {},
       [](ErrorBoundaryTest& t, GameObject*) {
         t.GetEngine().SetPaused(true);
         t.GetEngine().SetPaused(false);
       }},
      {"a routine",
       "",
       [](Thrower& self) {
         // The lambda captures nothing, which matters because its closure is gone by the time the
         // routine resumes.
         self.StartRoutine([]() -> Routine {
           // Waiting a frame makes the throw come from a later resume and not from within Start.
           co_await NextFrame();
           throw std::runtime_error("broken table row 7");
         }());
       },
       {}},
      {"a delayed call", "", [raise](Thrower& self) { self.Invoke(raise, 0.01f); }, {}},
      {"a tween's end",
       "",
       [raise](Thrower& self) {
         self.GetEngine().Tweens().Board().Move(&self.GetGameObject(), {1, 0, 0}, 0.01f).OnComplete(raise).Start();
       },
       {}},
      {"a timeline event",
       "",
       [raise](Thrower& self) {
         auto* animator = self.GetGameObject().AddComponent<Animator>();
         Timeline clip(0.05f);
         // The event lies at 0.02 of a 0.05 second clip, so frames of 0.03 seconds soon pass it.
         clip.Event(0.02f, "Show");
         animator->AddTimeline("Clip", clip);
         animator->On("Show", raise);
         animator->SetTrigger("Clip");
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Gives each case a fresh engine. The framework has already called SetUp once and calls
    // TearDown after the last case, so the pairs stay balanced.
    TearDown();
    SetUp();
    GameObject* screen = GetScene().CreateObject("Screen");
    GameObject* object = GetScene().CreateObject("Thrower", screen);
    auto* thrower = object->AddComponent<Thrower>();
    // Set before the first frame runs, so that Start already finds its step and its arm function.
    thrower->step = c.step;
    thrower->arm = c.arm;
    auto* bystander = GetScene().CreateObject("Bystander")->AddComponent<Bystander>();
    Frames(2, 0.03f);
    // Runs between the two batches of frames, for steps that need an outside cause such as a
    // destroy or a pause.
    if (c.provoke) c.provoke(*this, object);
    Frames(4, 0.03f);
    // Exactly one line is required, and a mismatch ends the test before errors[0] is read.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Screen/Thrower"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("broken table row 7"), std::string::npos) << errors[0];
    // Every frame ran whole: the component after the thrower was updated in each.
    EXPECT_EQ(bystander->updates, 6);
    EXPECT_EQ(GetScene().Find("DestroyedBeside"), nullptr);
  }
}

TEST_F(ErrorBoundaryTest, AFrameTimeThatIsNotANumberCountsAsZero) {
  // Puts the clock at a known 0.5, which the odd frame times below must leave as it is.
  Frames(1, 0.5f);
  for (float dt : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                   -std::numeric_limits<float>::infinity()}) {
    GetEngine().Frame(dt);
    EXPECT_EQ(GetEngine().GetTime().DeltaTime(), 0.0f);
    // A single NaN or infinity added to the clock would stay in each later sum, so the clock is
    // checked as well as the frame's own time.
    EXPECT_DOUBLE_EQ(GetEngine().GetTime().Now(), 0.5);
  }
}
