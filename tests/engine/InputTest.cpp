/*
 * Checks how raw input events become the state a game reads during one frame. Events are injected
 * between frames, and BeginFrame turns them into touches with phases, pressed keys, the back key
 * and dropped files. A later BeginFrame moves phases on and drops what lasts a single frame. Reset
 * and Swallow are the two ways to discard input early, and the tests pin down what each of them
 * leaves alone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/Input.h"

using namespace engine;

namespace {

// One frame's touches as "id:Phase@x,y" words.
std::string Frame(Input& input) {
  input.BeginFrame();
  std::string out;
  for (int i = 0; i < input.TouchCount(); ++i) {
    const Touch& t = input.GetTouch(i);
    // Indexed by the numeric value of the phase, so the order here must match the enum's.
    static const char* names[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
    // The space goes between words only, so a frame without touches gives an empty string.
    if (!out.empty()) out += ' ';
    out += std::to_string(t.fingerId) + ':' + names[static_cast<int>(t.phase)] + '@' +
           std::to_string(static_cast<int>(t.position.x)) + ',' + std::to_string(static_cast<int>(t.position.y));
  }
  return out;
}

}  // namespace

TEST(InputTest, PhaseSequences) {
  struct Case {
    const char* name;
    // Injections before each frame, and what that frame shows.
    std::vector<std::function<void(Input&)>> before;
    std::vector<std::string> frames;
  };
  // Each row pairs the two lists by index: one injection, then one frame, then one expected
  // string. An empty lambda stands for a frame without events.
  const std::vector<Case> cases = {
      {"began, moved, stationary, ended, then gone",
       {[](Input& in) {
          in.InjectDown(0, {10, 20});
        },
        [](Input& in) {
          in.InjectMove(0, {15, 25});
        },
        [](Input&) {},
        [](Input& in) {
          in.InjectUp(0, {16, 26});
        },
        [](Input&) {}},
       {"0:Began@10,20", "0:Moved@15,25", "0:Stationary@15,25", "0:Ended@16,26", ""}},
      {"down and up within one frame: Began now, Ended in the next, so the tap is not lost",
       {[](Input& in) {
          in.InjectDown(0, {5, 5});
          // One frame can show only one phase per finger, so the release is held back until the
          // next BeginFrame.
          in.InjectUp(0, {5, 5});
        },
        [](Input&) {}, [](Input&) {}},
       {"0:Began@5,5", "0:Ended@5,5", ""}},
      {"a move in the frame of the press keeps Began and takes the position",
       {[](Input& in) {
         in.InjectDown(0, {1, 1});
         in.InjectMove(0, {9, 9});
       }},
       {"0:Began@9,9"}},
      {"two fingers keep their own phases and order",
       {[](Input& in) {
          in.InjectDown(0, {1, 1});
        },
        [](Input& in) {
          in.InjectDown(1, {50, 50});
          in.InjectMove(0, {2, 2});
        },
        [](Input& in) {
          in.InjectUp(0, {2, 2});
        },
        [](Input& in) {
          // Finger 0 left after its Ended frame, so finger 1 is now the first touch but keeps its
          // id.
          in.InjectUp(1, {51, 50});
        },
        [](Input&) {}},
       {"0:Began@1,1", "0:Moved@2,2 1:Began@50,50", "0:Ended@2,2 1:Stationary@50,50", "1:Ended@51,50", ""}},
      {"a cancel ends the touch where it was",
       {[](Input& in) {
          in.InjectDown(3, {7, 7});
        },
        [](Input& in) { in.InjectCancel(3); }, [](Input&) {}},
       {"3:Began@7,7", "3:Canceled@7,7", ""}},
      {"events for a finger that is not down are ignored",
       {[](Input& in) {
         in.InjectMove(4, {1, 1});
         in.InjectUp(4, {1, 1});
       }},
       {""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new Input for each row, so no finger stays down from the row before.
    Input input;
    std::vector<std::string> seen;
    for (auto& inject : c.before) {
      inject(input);
      seen.push_back(Frame(input));
    }
    EXPECT_EQ(seen, c.frames);
  }
}

TEST(InputTest, DeltaIsTheMovementSinceThePreviousFrame) {
  Input input;
  input.InjectDown(0, {100, 100});
  input.BeginFrame();
  input.InjectMove(0, {110, 100});
  // Two moves before one BeginFrame add up: from (100, 100) by way of (110, 100) to (120, 90)
  // gives (20, -10).
  input.InjectMove(0, {120, 90});
  input.BeginFrame();
  EXPECT_EQ(input.GetTouch(0).deltaPosition, Vec2(20, -10));
  input.BeginFrame();
  EXPECT_EQ(input.GetTouch(0).deltaPosition, Vec2(0, 0));
}

TEST(InputTest, BackKeyLastsOneFrameAndResetDropsEverything) {
  Input input;
  input.InjectBackKey();
  input.BeginFrame();
  EXPECT_TRUE(input.BackKeyUp());
  input.BeginFrame();
  EXPECT_FALSE(input.BackKeyUp());

  input.InjectDown(0, {1, 1});
  input.BeginFrame();
  input.InjectUp(0, {1, 1});
  // The release is still waiting when Reset runs. Both it and the held finger are dropped, so the
  // next frame shows no touch, not even an Ended one.
  input.Reset();
  input.BeginFrame();
  EXPECT_EQ(input.TouchCount(), 0);
}

TEST(InputTest, KeysLastAFrameAreTakenOnceAndOnlyThePlayersOwnFingerHidesTheRing) {
  Input input;
  input.InjectDown(0, {5, 5});  // the keys come after this finger, and win
  input.InjectKey(KeyCode::Tab, true);
  input.InjectKey(KeyCode::Up);
  input.BeginFrame();
  ASSERT_EQ(input.Keys().size(), 2u);
  EXPECT_TRUE(input.Keys()[0].shift);
  EXPECT_TRUE(input.KeyboardInUse()) << "the key came after the finger";
  EXPECT_TRUE(input.TakeKey(KeyCode::Up));
  EXPECT_FALSE(input.TakeKey(KeyCode::Up)) << "taken once";
  // KeyPressed only looks, and taking Up left Tab in place.
  EXPECT_TRUE(input.KeyPressed(KeyCode::Tab));
  input.Swallow();
  EXPECT_TRUE(input.Keys().empty()) << "an ad over the game hides the keys";
  EXPECT_FALSE(input.TakeKey(KeyCode::Tab));
  input.BeginFrame();
  EXPECT_TRUE(input.Keys().empty()) << "a frame later the keys are gone";

  // What a press does to the ring: shown by a key, hidden by a click or a
  // touch only, never by the keyboard's own tap or a gesture's made-up finger.
  struct Case {
    const char* name;
    std::function<void(Input&)> press;
    bool stillInUse;
  };
  const std::vector<Case> cases = {
      {"a click", [](Input& i) { i.InjectDown(1, {1, 1}); }, false},
      {"the keyboard's tap", [](Input& i) { i.InjectKeyTap({1, 1}); }, true},
      {"a gesture's finger", [](Input& i) { i.InjectGestureDown(2, {1, 1}); }, true},
  };
  for (const Case& c : cases) {
    Input fresh;
    // Every row starts with the keyboard in use, so a false at the end can only come from the
    // press.
    fresh.InjectKey(KeyCode::Enter);
    fresh.BeginFrame();
    c.press(fresh);
    fresh.BeginFrame();
    EXPECT_EQ(fresh.KeyboardInUse(), c.stillInUse) << c.name;
  }
}

TEST(InputTest, ADroppedFileShowsForOneFrameEvenWhenTheWindowIsInTheBackground) {
  // A file is dragged from another window: the game is paused (its input
  // reset) in the frame the drop arrives, and must still see it.
  engine::Input input;
  input.InjectDroppedFile("/photos/a.jpg");
  input.InjectDroppedFile("/photos/b.png");
  // Reset comes between the drop and the frame that shows it; unlike touches, waiting files
  // survive it, in the order they were dropped.
  input.Reset();
  input.BeginFrame();
  EXPECT_EQ(input.DroppedFiles(), (std::vector<std::string>{"/photos/a.jpg", "/photos/b.png"}));
  input.Swallow();
  EXPECT_EQ(input.DroppedFiles().size(), 2u) << "an ad over the game does not take it";
  input.BeginFrame();
  EXPECT_TRUE(input.DroppedFiles().empty());
}
