/*
 * Starts coroutines and delayed calls on components, steps the engine's clock by hand and checks
 * when they resume and what ends them. A routine runs to its first wait inside StartRoutine and
 * goes on from there in later frames, so counters and time marks show which frame ran which step.
 * Routines end with their owner's deactivation or destruction, a stop through their handle, or an
 * exception; one started free has no owner to end it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class RoutineTest : public testing_support::EngineFixture {
 protected:
  // Does nothing itself; it is there to own routines and delayed calls.
  struct Host : Component {};

  Host* MakeHost(const char* name = "Host") { return GetScene().CreateObject(name)->AddComponent<Host>(); }
  double Now() { return GetEngine().GetTime().Now(); }
};

}  // namespace

TEST_F(RoutineTest, WaitsResumeInTheFirstFrameTheirTimeHasCome) {
  Host* host = MakeHost();
  std::vector<double> marks;
  // The routine reaches its captures through the lambda object, so a lambda with captures has to
  // be kept in a variable for as long as its routine may run, as the tests here do.
  auto body = [&]() -> Routine {
    marks.push_back(Now());
    co_await Wait(0.5f);
    marks.push_back(Now());
    co_await NextFrame();
    marks.push_back(Now());
    co_await Wait(2.0f);
    marks.push_back(Now());
  };
  GetEngine().Frame(0.02f);  // start at t = 0.02
  host->StartRoutine(body());
  ASSERT_EQ(marks.size(), 1u);  // the first step runs at once
  // The waits add up to 0.5 + 0.02 + 2.0 = 2.52 s, inside the 3 s run. The delays are whole
  // numbers of 0.02 s frames, so resuming one frame late would miss the tolerance by far.
  Step(3.0, 0.02f);
  ASSERT_EQ(marks.size(), 4u);
  EXPECT_NEAR(marks[1] - marks[0], 0.5, 1e-6);
  EXPECT_NEAR(marks[2] - marks[1], 0.02, 1e-6);
  EXPECT_NEAR(marks[3] - marks[2], 2.0, 1e-6);
}

TEST_F(RoutineTest, WaitUntilAndNestedRoutines) {
  Host* host = MakeHost();
  bool gate = false;
  std::vector<int> order;
  auto child = [&]() -> Routine {
    order.push_back(1);
    co_await WaitUntil([&] { return gate; });
    order.push_back(2);
  };
  auto parent = [&]() -> Routine {
    order.push_back(0);
    co_await child();
    order.push_back(3);
  };
  host->StartRoutine(parent());
  // The child holds at its gate, and the parent holds at the child, so 2 and 3 are missing however
  // many frames pass.
  Frames(5);
  EXPECT_EQ(order, (std::vector<int>{0, 1}));
  gate = true;
  GetEngine().Frame(kDt);
  // The parent goes on in the same frame as its child ends.
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(RoutineTest, DeactivationAndDestructionStopRoutinesButFreeTimersGoOn) {
  Host* host = MakeHost();
  Host* doomed = MakeHost("Doomed");
  int owned = 0, destroyed = 0, free = 0;
  // Takes its counter as a parameter and captures nothing, so one lambda serves three routines.
  auto loop = [](int& counter) -> Routine {
    for (;;) {
      ++counter;
      co_await NextFrame();
    }
  };
  host->StartRoutine(loop(owned));
  doomed->StartRoutine(loop(destroyed));
  GetEngine().Routines().StartFree(loop(free));
  Frames(3);
  host->GetGameObject().SetActive(false);
  // No frame runs between the two calls, so the stop has to happen on deactivation itself; a check
  // made once a frame would find the object active.
  host->GetGameObject().SetActive(true);  // coming back does not revive it
  GetScene().Destroy(&doomed->GetGameObject());
  int ownedThen = owned, destroyedThen = destroyed, freeThen = free;
  Frames(3);
  EXPECT_EQ(owned, ownedThen);
  EXPECT_EQ(destroyed, destroyedThen);
  EXPECT_EQ(free, freeThen + 3);
}

TEST_F(RoutineTest, StopFromInsideAndFromOutside) {
  Host* host = MakeHost();
  int steps = 0;
  RoutineHandle self = 0;
  auto stopsItself = [&]() -> Routine {
    for (;;) {
      // The third step comes two frames after the start, when self already holds the handle;
      // during the first step it is still 0. The body then runs on to its next wait and is not
      // resumed from there.
      if (++steps == 3) host->StopRoutine(self);
      co_await NextFrame();
    }
  };
  self = host->StartRoutine(stopsItself());
  Frames(10);
  EXPECT_EQ(steps, 3);
  EXPECT_FALSE(GetEngine().Routines().IsRunning(self));
}

TEST_F(RoutineTest, DelayedCallsFireOnceAndDieWithTheirOwner) {
  Host* host = MakeHost();
  Host* doomed = MakeHost("Doomed");
  std::vector<double> fired;
  GetEngine().Frame(kDt);
  double start = Now();
  host->Invoke([&] { fired.push_back(Now() - start); }, 0.3f);
  // The -1 would show up in the list if a destroyed owner's call still fired.
  doomed->Invoke([&] { fired.push_back(-1); }, 0.1f);
  GetScene().Destroy(&doomed->GetGameObject());
  // Deactivation does not cancel a delayed call.
  host->GetGameObject().SetActive(false);
  Step(1.0);
  // One second is more than three times the delay, so a call that repeated would be seen.
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_GE(fired[0], 0.3 - 1e-6);
  EXPECT_LT(fired[0], 0.3 + kDt);
}

TEST_F(RoutineTest, AThrowingRoutineEndsAndTheGameGoesOn) {
  Host* host = MakeHost();
  Log::SetEcho(false);
  auto bad = []() -> Routine {
    // Waiting first makes the exception come out of a frame and not out of StartRoutine.
    co_await NextFrame();
    throw std::runtime_error("broken answer");
  };
  RoutineHandle h = host->StartRoutine(bad());
  Frames(2);
  Log::SetEcho(true);
  EXPECT_FALSE(GetEngine().Routines().IsRunning(h));
}

// A routine's frame goes with its component, before the component's memory
// does: a frame-local whose destructor still talks to the component is safe.
TEST_F(RoutineTest, ARoutineEndsWithItsComponentBeforeTheComponentGoes) {
  struct Owner : Component {
    std::vector<std::string>* journal = nullptr;
    ~Owner() override { journal->push_back("component freed"); }
    // Asks for the object's name, so the game object must still be there too when the guard is
    // undone.
    void Touch(const char* what) { journal->push_back(std::string(what) + " on " + GetGameObject().Name()); }
  };
  struct Guard {
    Owner* owner;
    ~Guard() { owner->Touch("guard undone"); }
  };
  std::vector<std::string> journal;
  Host* killer = MakeHost("Killer");
  auto* owner = GetScene().CreateObject("Owner")->AddComponent<Owner>();
  // Set before anything can destroy the owner, as its destructor writes through this pointer.
  owner->journal = &journal;
  auto body = [](Owner* self) -> Routine {
    Guard guard{self};
    // The loop never ends by itself, so the guard is undone only when the routine's frame is
    // destroyed.
    for (;;) co_await NextFrame();
  };
  RoutineHandle h = owner->StartRoutine(body(owner));
  // Destroyed from a delayed call, the way a screen closes itself.
  killer->Invoke([&] { GetScene().Destroy(&owner->GetGameObject()); }, 0.05f);
  Step(0.1);
  EXPECT_FALSE(GetEngine().Routines().IsRunning(h));
  // The reverse order would mean that the guard touched a component already freed.
  EXPECT_EQ(journal, (std::vector<std::string>{"guard undone on Owner", "component freed"}));
}

TEST_F(RoutineTest, StoppingAParentStopsTheChildItAwaits) {
  Host* host = MakeHost();
  int childSteps = 0;
  auto child = [&]() -> Routine {
    for (;;) {
      ++childSteps;
      co_await NextFrame();
    }
  };
  auto parent = [&]() -> Routine { co_await child(); };
  RoutineHandle h = host->StartRoutine(parent());
  Frames(3);
  host->StopRoutine(h);
  int stepsThen = childSteps;
  Frames(3);
  EXPECT_EQ(childSteps, stepsThen);
  // The child loops for ever, so a count of zero means it was removed along with its parent, not
  // just left unresumed.
  EXPECT_EQ(GetEngine().Routines().RunningCount(), 0u);
}
