/*
 * Checks the easing curves against known values, then runs tweens on real scene objects and reads
 * back positions, scales, angles, callback counts and callback times. A test takes a builder from
 * the Board or Screen facility, chains its options and calls Start, which returns the id later
 * used to query or cancel the tween. It then runs frames with Step, Frames or StepUntil before it
 * reads the outcome. The callbacks write to locals of the test by reference, so those locals have
 * to live until the tween has ended or no more frames are run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class TweenTest : public testing_support::EngineFixture {
 public:
  TweenEngine& Tweens() { return GetEngine().Tweens(); }
  GameObject* Make(const char* name = "Object") { return GetScene().CreateObject(name); }
  // Engine time, not wall time: callbacks stamp themselves with it, so durations can be compared
  // to within 1e-5 s however fast the test itself runs.
  double Now() { return GetEngine().GetTime().Now(); }

  // Puts back log settings that are static and so outlast the fixture. The listener set by
  // CaptureWarnings holds this and appends to a member, so leaving it in place would let a later
  // log line write into a destroyed fixture. Clearing comes before the base teardown, so lines
  // logged during that are echoed again.
  void TearDown() override {
    Log::SetListener({});
    Log::SetEcho(true);
    EngineFixture::TearDown();
  }
  // Collects warnings instead of echoing them.
  std::vector<std::string>& CaptureWarnings() {
    Log::SetEcho(false);
    // Other levels are dropped here, so a test can count warnings exactly without unrelated log
    // lines upsetting the number.
    Log::SetListener([this](Log::Level level, std::string_view line) {
      if (level == Log::Level::Warning) warnings.emplace_back(line);
    });
    return warnings;
  }
  // Filled by the listener while frames run; CaptureWarnings hands out a reference to it, so a
  // test sees later warnings without asking again.
  std::vector<std::string> warnings;
};

}  // namespace

TEST(EaseTest, KnownPoints) {
  struct Case {
    Ease ease;
    float t, expected;
  };
  // The values follow from the usual formulas. InOutCubic at 0.25 is 4 * 0.25^3 = 0.0625, and
  // OutExpo at 0.1 is 1 - 2^-1 = 0.5. The Back and Elastic rows leave the 0 to 1 range on purpose:
  // overshoot belongs to those curves and must not be clamped away.
  const Case cases[] = {
      {Ease::Linear, 0.25f, 0.25f},       {Ease::InQuad, 0.5f, 0.25f},         {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutCubic, 0.25f, 0.0625f}, {Ease::InOutQuart, 0.25f, 0.03125f}, {Ease::InOutQuart, 0.75f, 0.96875f},
      {Ease::OutQuint, 0.5f, 0.96875f},   {Ease::OutExpo, 0.1f, 0.5f},         {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InExpo, 0.5f, 0.03125f},     {Ease::OutSine, 0.5f, 0.70710678f},  {Ease::OutCirc, 0.5f, 0.8660254f},
      {Ease::InBack, 0.5f, -0.0876975f},  {Ease::OutBack, 0.5f, 1.0876975f},   {Ease::InOutBack, 0.25f, -0.0996818f},
      {Ease::InOutBack, 0.5f, 0.5f},      {Ease::OutBounce, 0.5f, 0.765625f},  {Ease::OutElastic, 0.1f, 1.25f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Eased(c.ease, c.t), c.expected, 1e-5) << "ease " << static_cast<int>(c.ease) << " at " << c.t;
  // Every curve starts and lands exactly, and in-out curves pass the middle.
  for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
    // Counting through the enum needs its values to run from 0 without gaps and InOutBounce to
    // stay last; an ease added after it would not be checked.
    auto ease = static_cast<Ease>(e);
    // Compared exactly, unlike the table above: a curve that ends at 0.99999 would leave an object
    // slightly off its target.
    EXPECT_EQ(Eased(ease, 0), 0.0f) << e;
    EXPECT_EQ(Eased(ease, 1), 1.0f) << e;
  }
  for (Ease ease : {Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart, Ease::InOutQuint, Ease::InOutSine,
                    Ease::InOutExpo, Ease::InOutCirc, Ease::InOutBack, Ease::InOutElastic, Ease::InOutBounce})
    EXPECT_NEAR(Eased(ease, 0.5f), 0.5f, 1e-5) << static_cast<int>(ease);
}

// Each kind, linear over 1 s: half way at 0.5 s, exactly there at the end.
TEST_F(TweenTest, EveryKindReachesItsValue) {
  // One row per kind of tween: make builds the object, start launches the tween and returns its
  // id, and read fetches the result as a Vec3 so that all rows share the same checks. Kinds with
  // fewer components leave the rest at zero.
  struct Case {
    const char* name;
    std::function<GameObject*(TweenTest&)> make;
    std::function<int(TweenFacility&, GameObject*, Vec3&)> start;  // the Vec3 receives value tweens
    std::function<Vec3(GameObject*, const Vec3&)> read;
    Vec3 half, end;
  };
  auto plain = [](TweenTest& t) { return t.Make(); };
  auto ui = [](TweenTest& t) {
    GameObject* o = t.Make("Panel");
    // A start other than zero shows that tweens run from the current value and leave the other
    // axis alone. Moving y to -0.3 is at (20 - 0.3) / 2 = 9.85 half way, with x still 10.
    o->AddComponent<RectTransform>()->AnchoredPosition({10, 20});
    return o;
  };
  auto local = [](GameObject* o, const Vec3&) { return o->GetTransform().LocalPosition(); };
  auto anchored = [](GameObject* o, const Vec3&) { return Vec3(o->GetComponent<RectTransform>()->AnchoredPosition()); };
  const std::vector<Case> cases = {
      {"world position under a moved parent",
       [](TweenTest& t) {
         GameObject* parent = t.Make("Parent");
         // The child starts at world (1, 0, 0), so half way to (5, 4, 0) is (3, 2, 0). A tween
         // that wrote the target as a local position would end at world x 6 instead.
         parent->GetTransform().LocalPosition({1, 0, 0});
         return t.GetScene().CreateObject("Child", parent);
       },
       [](TweenFacility& f, GameObject* o, Vec3&) {
         return f.Move(o, {5, 4, 0}, 1.0f).Start();
       },
       [](GameObject* o, const Vec3&) { return o->GetTransform().Position(); },
       {3, 2, 0},
       {5, 4, 0}},
      {"local position",
       plain,
       [](TweenFacility& f, GameObject* o, Vec3&) {
         return f.MoveLocal(o, {2, -4, 0}, 1.0f).Start();
       },
       local,
       {1, -2, 0},
       {2, -4, 0}},
      {"scale",
       plain,
       [](TweenFacility& f, GameObject* o, Vec3&) {
         return f.Scale(o, {3, 0, 1}, 1.0f).Start();
       },
       [](GameObject* o, const Vec3&) { return o->GetTransform().LocalScale(); },
       {2, 0.5f, 1},
       {3, 0, 1}},
      {"rotation",
       plain,
       [](TweenFacility& f, GameObject* o, Vec3&) { return f.RotateZ(o, -90, 1.0f).Start(); },
       [](GameObject* o, const Vec3&) { return Vec3(o->GetTransform().LocalRotation(), 0); },
       {-45, 0},
       {-90, 0}},
      {"float value",
       plain,
       [](TweenFacility& f, GameObject* o, Vec3& out) {
         return f
             .Value(
                 o, 2.0f, 4.0f,
                 [&out](float v) {
                   out = {v, 0};
                 },
                 1.0f)
             .Start();
       },
       [](GameObject*, const Vec3& out) { return out; },
       {3, 0},
       {4, 0}},
      {"vector value",
       plain,
       [](TweenFacility& f, GameObject* o, Vec3& out) {
         return f
             .Value(
                 o, Vec3(0, 0, 0), Vec3(2, 4, 6), [&out](Vec3 v) { out = v; }, 1.0f)
             .Start();
       },
       [](GameObject*, const Vec3& out) { return out; },
       {1, 2, 3},
       {2, 4, 6}},
      {"anchored position",
       ui,
       [](TweenFacility& f, GameObject* o, Vec3&) {
         return f.MoveAnchored(o, {30, -20}, 1.0f).Start();
       },
       anchored,
       {20, 0},
       {30, -20}},
      {"anchored x keeps y",
       ui,
       [](TweenFacility& f, GameObject* o, Vec3&) { return f.MoveAnchoredX(o, -10, 1.0f).Start(); },
       anchored,
       {0, 20},
       {-10, 20}},
      {"anchored y keeps x",
       ui,
       [](TweenFacility& f, GameObject* o, Vec3&) { return f.MoveAnchoredY(o, -0.3f, 1.0f).Start(); },
       anchored,
       {10, 9.85f},
       {10, -0.3f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* o = c.make(*this);
    // Value tweens hold a reference to this local, which is safe to drop at the end of the pass
    // because the tween has to be over by then.
    Vec3 received;
    int id = c.start(Tweens().Screen(), o, received);
    // -1 is the id of a refused tween; going on would only produce misleading position failures.
    ASSERT_NE(id, -1);
    Step(0.5);
    Vec3 half = c.read(o, received);
    EXPECT_NEAR(half.x, c.half.x, 1e-3);
    EXPECT_NEAR(half.y, c.half.y, 1e-3);
    EXPECT_NEAR(half.z, c.half.z, 1e-3);
    EXPECT_TRUE(Tweens().IsTweening(id));
    Step(0.5);
    EXPECT_FALSE(Tweens().IsTweening(id));
    Vec3 end = c.read(o, received);
    EXPECT_NEAR(end.x, c.end.x, 1e-5);
    EXPECT_NEAR(end.y, c.end.y, 1e-5);
    EXPECT_NEAR(end.z, c.end.z, 1e-5);
  }
}

TEST_F(TweenTest, FacilityDefaults) {
  GameObject* board = Make("Board");
  GameObject* screen = Make("Screen");
  // The board's: 1 s, ease-out-expo, which is half way after a tenth of it.
  int b = Tweens().Board().MoveLocal(board, {10, 0, 0}).Start();
  int s = Tweens().Screen().MoveLocal(screen, {10, 0, 0}).Start();
  EXPECT_NE(b, s);  // one run of ids for both
  // Frames of 0.02 s: five of them fall a hair short of 0.1 s in float sums.
  Frames(5, 0.02f);
  // A tenth of the way in, ease-out-expo gives 1 - 2^-1 = 0.5 of the 10 units, while the linear
  // screen tween has covered just 1.
  EXPECT_NEAR(board->GetTransform().LocalPosition().x, 5.0f, 1e-3);
  EXPECT_NEAR(screen->GetTransform().LocalPosition().x, 1.0f, 1e-3);
  // Together with the first five, 50 frames of 0.02 s make the full second, so both tweens have to
  // finish despite rounding in the sums.
  Frames(45, 0.02f);
  EXPECT_FALSE(Tweens().IsTweening(b));
  EXPECT_FALSE(Tweens().IsTweening(s));
  EXPECT_EQ(board->GetTransform().LocalPosition().x, 10.0f);
}

// A rotate to -30 over 0.4 s for 4 cycles: 8 legs, 3.2 s, back at the start.
TEST_F(TweenTest, PingPongLegsAndTiming) {
  GameObject* o = Make();
  GameObject* endless = Make("Endless");
  o->GetTransform().LocalRotation(0);
  double started = Now(), completedAt = -1;
  int id = Tweens().Screen().RotateZ(o, -30, 0.4f).PingPong(4).OnComplete([&] { completedAt = Now(); }).Start();
  int forever = Tweens().Screen().RotateZ(endless, 45, 0.4f).PingPong().Start();
  std::vector<float> samples;
  // The frame limit turns a tween that never ends into a failed check instead of a hang.
  for (int frame = 0; frame < 600 && Tweens().IsTweening(id); ++frame) {
    GetEngine().Frame(kDt);
    samples.push_back(o->GetTransform().LocalRotation());
  }
  // Legs are the runs between turns of direction.
  int legs = 1;
  for (size_t i = 1; i + 1 < samples.size(); ++i) {
    // Strict against the sample before and loose against the one after, so a turn whose extreme
    // shows in two equal samples counts once: the second of them is not below its predecessor.
    bool turnsDown = samples[i] < samples[i - 1] && samples[i] <= samples[i + 1];
    bool turnsUp = samples[i] > samples[i - 1] && samples[i] >= samples[i + 1];
    if (turnsDown || turnsUp) ++legs;
  }
  EXPECT_EQ(legs, 8);
  // 4 cycles of 2 legs at 0.4 s each make 3.2 s; the duration given to the tween is that of one
  // leg, not of a cycle.
  EXPECT_NEAR(completedAt - started, 3.2, 1e-5);
  EXPECT_EQ(o->GetTransform().LocalRotation(), 0.0f);
  EXPECT_NEAR(*std::min_element(samples.begin(), samples.end()), -30.0f, 1e-3);

  // Runs on to 10 s after the start, which is 25 legs. That instant lies on a turn, so the checks
  // below ask only that the angle stays within its range.
  Step(10.0 - (Now() - started));
  EXPECT_TRUE(Tweens().IsTweening(forever));
  float angle = endless->GetTransform().LocalRotation();
  EXPECT_GE(angle, 0.0f);
  EXPECT_LE(angle, 45.0f);
}

TEST_F(TweenTest, DelayThenOnStartThenTheStartValueIsRead) {
  GameObject* o = Make();
  double created = Now(), startedAt = -1, completedAt = -1;
  float xAtStart = -1;
  Tweens()
      .Screen()
      .MoveLocal(o, {10, 0, 0}, 1.0f)
      .Delay(0.5f)
      .OnStart([&] {
        startedAt = Now();
        xAtStart = o->GetTransform().LocalPosition().x;
        o->GetTransform().LocalPosition({2, 0, 0});  // onStart may still place the object
      })
      .OnComplete([&] { completedAt = Now(); })
      .Start();
  Step(0.3);
  // At 0.3 s the 0.5 s delay is still running. Had the start value been captured when the tween
  // was created, this move would be lost.
  o->GetTransform().LocalPosition({4, 0, 0});  // moves during the delay are the tween's start
  EXPECT_LT(startedAt, 0);
  Step(0.7);
  EXPECT_NEAR(startedAt - created, 0.5, 1e-5);
  EXPECT_EQ(xAtStart, 4.0f);
  // At 1.0 s the delay has used 0.5 s and the tween is half done. Reading the start before onStart
  // ran would give (4 + 10) / 2 = 7 instead.
  EXPECT_NEAR(o->GetTransform().LocalPosition().x, 6.0f, 1e-3);  // half way from 2 to 10
  Step(1.0);
  EXPECT_NEAR(completedAt - created, 1.5, 1e-5);
}

TEST_F(TweenTest, DestroyedObjectsTweensEndWithoutCallbacks) {
  GameObject* doomed = Make("Doomed");
  GameObject* selfDestroying = Make("SelfDestroying");
  GameObject* survivor = Make("Survivor");
  survivor->SetActive(false);  // inactive objects keep tweening
  int calls = 0, updatesAfterDestroy = 0;
  bool destroyed = false, survivorDone = false, survivorCalled = false;
  auto count = [&] { ++calls; };
  int move = Tweens().Board().MoveLocal(doomed, {5, 0, 0}, 1.0f).OnComplete(count).Start();
  // Adding the bool counts 0 for updates before the destroy and 1 for each one after it, so the
  // updates of the first 0.2 s do not matter.
  int value = Tweens()
                  .Screen()
                  .Value(
                      doomed, 0.0f, 1.0f, [&](float) { updatesAfterDestroy += destroyed; }, 1.0f)
                  .OnComplete(count)
                  .Start();
  int call = Tweens().Screen().DelayedCall(doomed, 0.5f, count);
  // Still in its delay when the object goes at 0.2 s, so even onStart must not run.
  int waiting = Tweens().Screen().Scale(doomed, {2, 2, 2}, 0.5f).Delay(0.5f).OnStart(count).Start();
  Tweens()
      .Screen()
      .MoveLocal(selfDestroying, {1, 1, 0}, 0.5f)
      .OnStart([&] { GetScene().Destroy(selfDestroying); })
      .OnComplete(count)
      .Start();
  Tweens().Screen().MoveLocal(survivor, {3, 0, 0}, 0.5f).OnComplete([&] { survivorDone = true; }).Start();
  Tweens().Screen().DelayedCall(survivor, 0.5f, [&] { survivorCalled = true; });
  // Taken while the object exists, because the raw pointer cannot tell afterwards whether it is
  // gone; the reference then tests false.
  ObjectRef<GameObject> selfDestroyingRef(selfDestroying);
  Step(0.2);
  // Gone at the end of its frame; a tween still writing to it would be
  // caught by the sanitizer build.
  EXPECT_FALSE(selfDestroyingRef);
  GetScene().Destroy(doomed);
  destroyed = true;
  // No frame has run since Destroy, so the ids must already read as ended at this point.
  for (int id : {move, value, call, waiting}) EXPECT_FALSE(Tweens().IsTweening(id)) << id;
  // Ends at 1.7 s, past the 1.0 s at which the last of the doomed object's tweens would have
  // finished, so a callback that survived would have shown up.
  Step(1.5);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(updatesAfterDestroy, 0);
  EXPECT_TRUE(survivorDone);
  EXPECT_TRUE(survivorCalled);
  EXPECT_EQ(survivor->GetTransform().LocalPosition().x, 3.0f);
  EXPECT_EQ(Tweens().Count(), 0u);
}

TEST_F(TweenTest, CancelByIdAndByObject) {
  GameObject* a = Make("A");
  GameObject* b = Make("B");
  int completions = 0;
  auto done = [&] { ++completions; };
  int first = Tweens().Screen().MoveLocal(a, {10, 0, 0}, 1.0f).OnComplete(done).Start();
  int other = Tweens().Screen().Scale(a, {2, 2, 2}, 1.0f).OnComplete(done).Start();
  int onB = Tweens().Screen().MoveLocal(b, {10, 0, 0}, 1.0f).OnComplete(done).Start();
  // Due at 0.8 s, after the cancel at 0.5 s but within the time stepped below, so it would be
  // counted if CancelAll missed it.
  Tweens().Screen().DelayedCall(b, 0.8f, done);
  Step(0.5);
  float x = a->GetTransform().LocalPosition().x;
  Tweens().Cancel(first);
  // A refused Start returns -1, so callers may pass on whatever id they hold without checking it.
  Tweens().Cancel(-1);     // none
  Tweens().Cancel(first);  // already gone
  EXPECT_FALSE(Tweens().IsTweening(first));
  EXPECT_TRUE(Tweens().IsTweening(other));
  Tweens().CancelAll(b);  // its delayed call too
  EXPECT_FALSE(Tweens().IsTweening(onB));
  Step(1.0);
  EXPECT_EQ(a->GetTransform().LocalPosition().x, x);  // stays where it was cancelled
  EXPECT_EQ(completions, 1);                          // only the scale
}

// Callbacks chain and cancel inside the step; a tween made there waits for
// the next step, and the chain loses no time between links.
TEST_F(TweenTest, ChainsFromOnComplete) {
  GameObject* o = Make();
  double created = Now(), chainEnd = -1;
  int second = -1;
  Vec3 whenFirstEnded;
  int first =
      Tweens()
          .Board()
          .MoveLocal(o, {4, 0, 0}, 0.5f)
          .OnComplete([&] {
            // Both lambdas write to locals of the test, and second gets its id only when this
            // callback runs.
            second = Tweens().Board().MoveLocal(o, {4, 8, 0}, 0.5f).OnComplete([&] { chainEnd = Now(); }).Start();
          })
          .Start();
  // One that cancels itself and another from its first update.
  int victim = Tweens().Screen().Scale(o, {3, 3, 3}, 1.0f).Start();
  int canceller = -1;
  // Assigned apart from its declaration because the lambda reads the variable by reference: by the
  // first update it holds the id that Start returned.
  canceller = Tweens()
                  .Screen()
                  .Value(o, 0.0f, 1.0f,
                         [&](float) {
                           Tweens().Cancel(victim);
                           Tweens().Cancel(canceller);
                         })
                  .OnComplete([&] { ADD_FAILURE() << "a cancelled tween completed"; })
                  .Start();
  // Stops in the very frame the first tween ends, so the position read next shows whether the
  // tween made in its callback already ran in that step.
  ASSERT_TRUE(StepUntil(100, [&] { return !Tweens().IsTweening(first); }));
  whenFirstEnded = o->GetTransform().LocalPosition();
  EXPECT_EQ(whenFirstEnded, Vec3(4, 0, 0));  // the second has not moved it yet
  EXPECT_TRUE(Tweens().IsTweening(second));
  Step(1.0);
  // Two links of 0.5 s end at 1.0 s. Starting the second from the following frame's time would
  // make the chain a frame late, well beyond this tolerance.
  EXPECT_NEAR(chainEnd - created, 1.0, 1e-5);
  EXPECT_EQ(o->GetTransform().LocalPosition(), Vec3(4, 8, 0));
  EXPECT_FALSE(Tweens().IsTweening(victim));
  // The scale was heading for 3 over 1 s and more than that has passed, so staying below 3 shows
  // it really stopped.
  EXPECT_LT(o->GetTransform().LocalScale().x, 3.0f);
}

TEST_F(TweenTest, RefusedTweensAreLoggedAndNeverRun) {
  auto& logged = CaptureWarnings();
  GameObject* plain = Make("Plain");
  bool ran = false;
  // The object has no RectTransform, so there is no anchored position to move; Start reports this
  // with -1 and the callbacks are never called.
  EXPECT_EQ(Tweens().Screen().MoveAnchored(plain, {1, 1}, 0.1f).OnComplete([&] { ran = true; }).Start(), -1);
  EXPECT_EQ(Tweens().Screen().MoveLocal(nullptr, {1, 1, 0}, 0.1f).OnComplete([&] { ran = true; }).Start(), -1);
  EXPECT_EQ(Tweens().Screen().DelayedCall(nullptr, 0.1f, [&] { ran = true; }), -1);
  Step(0.5);
  EXPECT_FALSE(ran);
  // One warning for each refusal. It is an ASSERT because the lines below index into the list.
  ASSERT_EQ(logged.size(), 3u);
  // The warning has to name both the object and the component it lacks, so that the faulty call
  // can be found from the log.
  EXPECT_NE(logged[0].find("Plain"), std::string::npos);
  EXPECT_NE(logged[0].find("RectTransform"), std::string::npos);
}
