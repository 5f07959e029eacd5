/*
 * Pins down when the engine calls a component's lifecycle methods and what the scene looks like
 * while it does. A recording component writes each call into a journal owned by the fixture, and
 * the tests compare that journal with the expected order after running frames of chosen lengths.
 * Further tests cover lookup by name and path, reparenting, changes made from inside a callback,
 * and tear-down. The last one swaps in a platform with a movable focus to show that game time
 * stops while the player is away.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/device/Platform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Writes every lifecycle call into a shared journal as "name:Call".
class Recorder : public Component {
 public:
  Recorder(std::vector<std::string>& journal, std::string name) : journal_(journal), name_(std::move(name)) {}

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* call) { journal_.push_back(name_ + ":" + call); }
  // A reference to the test's journal, which must outlive the component: destruction during
  // tear-down still writes to it.
  std::vector<std::string>& journal_;
  std::string name_;
};

class LifecycleTest : public testing_support::EngineFixture {
 public:
  std::vector<std::string> journal;
};

}  // namespace

// The order rules, one scenario per row: what is done, what the journal holds.
TEST_F(LifecycleTest, OrderRules) {
  struct Case {
    const char* name;
    std::function<void(LifecycleTest&)> act;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"added to an active object: Awake then OnEnable at once, Start and Update in the next frame",
       [](LifecycleTest& t) {
         auto* o = t.GetScene().CreateObject("A");
         o->AddComponent<Recorder>(t.journal, "a");
         t.journal.push_back("--frame");
         // 0.001 s is shorter than a fixed step of 0.02 s, so no FixedUpdate appears in the
         // journal.
         t.GetEngine().Frame(0.001f);
       },
       {"a:Awake", "a:OnEnable", "--frame", "a:Start", "a:Update"}},
      {"added to an inactive object: nothing until the object is activated",
       [](LifecycleTest& t) {
         auto* o = t.GetScene().CreateObject("A");
         o->SetActive(false);
         o->AddComponent<Recorder>(t.journal, "a");
         t.GetEngine().Frame(0.001f);
         t.journal.push_back("--activate");
         o->SetActive(true);
       },
       {"--activate", "a:Awake", "a:OnEnable"}},
      {"a disabled component wakes but is never enabled, started or updated",
       [](LifecycleTest& t) {
         auto* o = t.GetScene().CreateObject("A");
         o->SetActive(false);
         // The object is inactive at this point, so the component is switched off before it has
         // had any call. Activating the object then wakes it, but OnEnable, Start and Update also
         // need the component's own flag.
         o->AddComponent<Recorder>(t.journal, "a")->Enabled(false);
         o->SetActive(true);
         t.GetEngine().Frame(0.001f);
       },
       {"a:Awake"}},
      {"deactivating an ancestor disables the descendants, parents first; no Update while inactive",
       [](LifecycleTest& t) {
         auto* parent = t.GetScene().CreateObject("P");
         auto* child = t.GetScene().CreateObject("C", parent);
         parent->AddComponent<Recorder>(t.journal, "p");
         child->AddComponent<Recorder>(t.journal, "c");
         t.GetEngine().Frame(0.001f);
         t.journal.clear();
         parent->SetActive(false);
         // The child's own flag stays set; only its state in the hierarchy follows the parent.
         EXPECT_TRUE(child->ActiveSelf());
         EXPECT_FALSE(child->ActiveInHierarchy());
         t.GetEngine().Frame(0.001f);
       },
       {"p:OnDisable", "c:OnDisable"}},
      {"re-enabling runs OnEnable again but never a second Awake or Start",
       [](LifecycleTest& t) {
         auto* o = t.GetScene().CreateObject("A");
         auto* r = o->AddComponent<Recorder>(t.journal, "a");
         t.GetEngine().Frame(0.001f);
         t.journal.clear();
         r->Enabled(false);
         r->Enabled(true);
         t.GetEngine().Frame(0.001f);
       },
       {"a:OnDisable", "a:OnEnable", "a:Update"}},
      {"fixed steps come before Update: a 0.05 s frame gives two of 0.02 s",
       [](LifecycleTest& t) {
         auto* o = t.GetScene().CreateObject("A");
         o->AddComponent<Recorder>(t.journal, "a");
         // Drops the Awake and OnEnable that AddComponent has just written.
         t.journal.clear();
         // Two steps of 0.02 s fit into 0.05 s, and the remaining 0.01 s is too short for a third.
         // Start still comes before the first of them.
         t.GetEngine().Frame(0.05f);
       },
       {"a:Start", "a:FixedUpdate", "a:FixedUpdate", "a:Update"}},
      {"destruction is deferred to the end of the frame: OnDisable then OnDestroy",
       [](LifecycleTest& t) {
         auto* o = t.GetScene().CreateObject("A");
         o->AddComponent<Recorder>(t.journal, "a");
         t.GetEngine().Frame(0.001f);
         t.journal.clear();
         t.GetScene().Destroy(o);
         // The marker lands before OnDisable, which shows that Destroy itself calls nothing. The
         // frame that follows has no Update either, as the object already counts as gone.
         t.journal.push_back("--asked");
         t.GetEngine().Frame(0.001f);
       },
       {"--asked", "a:OnDisable", "a:OnDestroy"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row gets a new engine and scene, so objects of the row before cannot write into this
    // one.
    TearDown();
    SetUp();
    // Must come after TearDown, which destroys the previous row's objects and so adds their
    // farewells to the journal.
    journal.clear();
    c.act(*this);
    EXPECT_EQ(journal, c.expected);
  }
}

TEST_F(LifecycleTest, DestroyedObjectReadsAsGoneAtOnceAndIsRemovedAtFrameEnd) {
  GameObject* parent = GetScene().CreateObject("Parent");
  GameObject* child = GetScene().CreateObject("Child", parent);
  auto* recorder = child->AddComponent<Recorder>(journal, "c");
  ObjectRef<GameObject> parentRef(parent);
  ObjectRef<Recorder> childRef(recorder);

  GetScene().Destroy(parent);
  EXPECT_FALSE(parentRef);
  // Only the parent was destroyed, yet a reference to a component on its child reads as gone too.
  EXPECT_FALSE(childRef);
  EXPECT_EQ(GetScene().RootCount(), 1u);  // still there until the frame ends
  GetEngine().Frame(0.01f);
  EXPECT_EQ(GetScene().RootCount(), 0u);
  EXPECT_EQ(journal.back(), "c:OnDestroy");
}

TEST_F(LifecycleTest, FindByNameAndPath) {
  GameObject* canvas = GetScene().CreateObject("Canvas");
  GameObject* panel = GetScene().CreateObject("Panel", canvas);
  GameObject* button = GetScene().CreateObject("Button", panel);
  EXPECT_EQ(GetScene().Find("Button"), button);
  EXPECT_EQ(GetScene().Find("Canvas/Panel/Button"), button);
  EXPECT_EQ(button->Path(), "Canvas/Panel/Button");
  // The button's own flag is untouched; it is inactive only through its parent, and that is enough
  // to hide it from a search by name.
  panel->SetActive(false);
  // By name only active objects are found; a path reaches inactive ones too.
  EXPECT_EQ(GetScene().Find("Button"), nullptr);
  EXPECT_EQ(GetScene().Find("Canvas/Panel/Button"), button);
  EXPECT_EQ(GetScene().Find("Canvas/Missing"), nullptr);
}

TEST_F(LifecycleTest, SetParentKeepsTheWorldPlacement) {
  GameObject* board = GetScene().CreateObject("Board");
  board->GetTransform().LocalPosition({1, 2, 0});
  board->GetTransform().LocalScale({2, 2, 1});
  board->GetTransform().LocalRotation(90);
  GameObject* block = GetScene().CreateObject("Block");
  block->GetTransform().Position({3, 4, 1});
  block->SetParent(board);
  Vec3 world = block->GetTransform().Position();
  EXPECT_NEAR(world.x, 3, 1e-5);
  EXPECT_NEAR(world.y, 4, 1e-5);
  EXPECT_NEAR(world.z, 1, 1e-5);
  // The parent's scale of 2 is undone by a local scale of 0.5, and its turn of 90 degrees by a
  // local one of -90.
  EXPECT_NEAR(block->GetTransform().LossyScale().x, 1, 1e-5);
  EXPECT_NEAR(block->GetTransform().Rotation(), 0, 1e-4);
  // Local (2, -1) of a parent turned a quarter left and doubled lands at (1,2) + 2 * (1, 2).
  Vec3 local = block->GetTransform().LocalPosition();
  // The world offset from the parent is (3, 4) - (1, 2) = (2, 2). Halved it is (1, 1), and turned
  // back by 90 degrees it is (1, -1).
  EXPECT_NEAR(local.x, 1, 1e-5);
  EXPECT_NEAR(local.y, -1, 1e-5);
}

TEST_F(LifecycleTest, ActivatingDuringOnEnableStaysConsistent) {
  // A component that hides its own object while being enabled must end
  // disabled, with every call balanced.
  struct HideSelf : Component {
    int enables = 0, disables = 0;
    void OnEnable() override {
      ++enables;
      // Runs while the engine is still enabling this component, inside AddComponent, so OnDisable
      // is called before OnEnable has returned.
      GetGameObject().SetActive(false);
    }
    void OnDisable() override { ++disables; }
  };
  GameObject* o = GetScene().CreateObject("A");
  auto* c = o->AddComponent<HideSelf>();
  EXPECT_FALSE(o->ActiveSelf());
  EXPECT_FALSE(c->IsActiveAndEnabled());
  EXPECT_EQ(c->enables, 1);
  EXPECT_EQ(c->disables, 1);
}

// A component destroyed by an earlier one in the same pass gets no further
// call in that pass: neither its Update nor its FixedUpdate.
TEST_F(LifecycleTest, DestroyedEarlierInThePassIsSkipped) {
  struct Destroyer : Component {
    GameObject* victim = nullptr;
    bool inFixed = false;
    void FixedUpdate() override {
      // The exchange clears the pointer before Destroy is called, so a second fixed step or a
      // later frame does not ask again for an object that may already be freed.
      if (inFixed && victim) GetGameObject().GetScene().Destroy(std::exchange(victim, nullptr));
    }
    void Update() override {
      if (!inFixed && victim) GetGameObject().GetScene().Destroy(std::exchange(victim, nullptr));
    }
  };
  for (bool fixed : {false, true}) {
    SCOPED_TRACE(fixed ? "in FixedUpdate" : "in Update");
    TearDown();
    SetUp();
    journal.clear();
    // Created before the victim, so its calls come first in each pass; the test depends on this
    // order.
    auto* killer = GetScene().CreateObject("Killer")->AddComponent<Destroyer>();
    GameObject* victim = GetScene().CreateObject("Victim");
    victim->AddComponent<Recorder>(journal, "v");
    // Gets Start out of the way, so that the journal of the measured frame holds only the calls
    // under test.
    GetEngine().Frame(0.001f);
    journal.clear();
    killer->victim = victim;
    killer->inFixed = fixed;
    GetEngine().Frame(0.03f);  // one fixed step, then Update
    std::vector<std::string> expected = {"v:OnDisable", "v:OnDestroy"};
    // All fixed steps run before any Update, so a victim destroyed in Update has already had its
    // FixedUpdate. When it is destroyed in FixedUpdate, the killer comes first and the victim gets
    // neither.
    if (!fixed) expected.insert(expected.begin(), "v:FixedUpdate");  // before the killer's Update
    EXPECT_EQ(journal, expected);
  }
}

// Tear-down keeps the engine whole while the scene goes: the farewells see
// the scene and the services, and may create and destroy objects.
TEST_F(LifecycleTest, TearDownFarewellsSeeAWholeEngine) {
  struct Farewell : Component {
    // Set only after AddComponent has returned. The callbacks use it unchecked, so it must be
    // filled in before anything disables or destroys the component.
    std::vector<std::string>* journal = nullptr;
    GameObject* other = nullptr;
    void OnDisable() override {
      journal->push_back("OnDisable, prefs " + std::to_string(GetEngine().Prefs().GetInt("k")));
    }
    void OnDestroy() override {
      Scene& scene = GetEngine().GetScene();
      journal->push_back(std::string("OnDestroy, scene ") + (&scene == &GetGameObject().GetScene() ? "same" : "other"));
      // Both kinds of change a farewell may make while the roots are walked.
      scene.CreateObject("MadeDuringTearDown");
      // Destroys another root from within the walk over the roots. The pointer is cleared first,
      // so the request is made once.
      if (other) scene.Destroy(std::exchange(other, nullptr));
    }
  };
  GetEngine().Prefs().SetInt("k", 7);
  auto* first = GetScene().CreateObject("First")->AddComponent<Farewell>();
  GameObject* second = GetScene().CreateObject("Second");
  second->AddComponent<Recorder>(journal, "second");
  for (int i = 0; i < 5; ++i) GetScene().CreateObject("Filler" + std::to_string(i));
  first->journal = &journal;
  first->other = second;
  GetEngine().Frame(0.01f);
  journal.clear();
  TearDown();
  // The second object is asked to go by the first one's farewell and is also part of the
  // tear-down, yet each of its calls appears exactly once.
  EXPECT_EQ(journal, (std::vector<std::string>{"OnDisable, prefs 7", "OnDestroy, scene same", "second:OnDisable",
                                               "second:OnDestroy"}));
  // The test framework calls TearDown again after the body, so it needs an engine to take down.
  SetUp();
}

namespace {

// A window whose focus the test moves away and back.
class FocusPlatform : public NullPlatform {
 public:
  bool focused = true;
  void PollEvents(Input&, PlatformEvents& events) override {
    // Reports a change of focus only, not the state: the conditional picks which of the two flags
    // to set, and frames without a change set neither.
    if (focused != reported_) (focused ? events.resumed : events.paused) = true;
    reported_ = focused;
  }

 private:
  bool reported_ = true;
};

class PauseTest : public testing_support::EngineFixture {
 public:
  FocusPlatform* platform = nullptr;
  void Configure(EngineOptions& options) override {
    auto owned = std::make_unique<FocusPlatform>();
    // The plain pointer is kept before ownership moves into the options. It lets the test flip the
    // focus later and is valid only while the platform's new owner lives.
    platform = owned.get();
    options.platform = std::move(owned);
  }
};

}  // namespace

// Away from the game, its time stands still: a stage's clock, its routines
// and tweens wait for the player to come back. The game hears of both.
TEST_F(PauseTest, GameTimeStandsStillWhileTheFocusIsAway) {
  struct Listener : Component {
    std::vector<bool> heard;
    int routineSteps = 0;
    void OnApplicationPause(bool paused) override { heard.push_back(paused); }
    void Start() override {
      // The lambda is a temporary, so it captures nothing and takes the listener as a parameter,
      // which the coroutine copies into its own frame. A captured this would be read from a
      // closure that no longer exists.
      StartRoutine([](Listener* self) -> Routine {
        for (;;) {
          co_await Wait(0.1f);
          ++self->routineSteps;
        }
      }(this));
    }
  };
  auto* listener = GetScene().CreateObject("Listener")->AddComponent<Listener>();
  Frames(30);
  double before = GetEngine().GetTime().Now();
  int steps = listener->routineSteps;
  platform->focused = false;
  Frames(1);  // the frame that notices: its time was spent in the game
  double atPause = GetEngine().GetTime().Now();
  Frames(120);
  EXPECT_DOUBLE_EQ(GetEngine().GetTime().Now(), atPause);
  // The frame that noticed the loss of focus still counted its time, so one more 0.1 s wait may
  // have ended in it.
  EXPECT_LE(listener->routineSteps, steps + 1);
  int pausedSteps = listener->routineSteps;
  platform->focused = true;
  Frames(1);  // the frame that notices it back: its time was spent away
  // The first frame after the return adds nothing, so time spent away does not arrive as one jump.
  EXPECT_DOUBLE_EQ(GetEngine().GetTime().Now(), atPause);
  Frames(30);
  EXPECT_NEAR(GetEngine().GetTime().Now(), atPause + 30 * kDt, 1e-6);
  EXPECT_GT(listener->routineSteps, pausedSteps);
  // Exactly one call for each change, although 120 frames passed in between.
  EXPECT_EQ(listener->heard, (std::vector<bool>{true, false}));
  EXPECT_GT(atPause, before);
}
