// Play by keyboard on every screen. The ring stops on what a tap could press
// right now: the interactable Buttons, the elements with a press or click
// wired (PointerEvents) and the Focusable ones, where they are on the screen
// and front-most, so that behind a pop-up's backdrop
// nothing takes the focus and only the top pop-up's buttons do; one
// scrolled out of its list is a stop too, and the list scrolls to it. They
// are visited in reading order (rows from the top, each left to right).
//
// Tab / Shift+Tab move to the next or previous stop, and so do the arrows
// unless the world takes them (see OfferWorld); Enter or Space taps the
// focused element's centre, the same path as a finger's tap. A button's
// hot key (Button::HotKey) taps it while it is a stop. When the focused
// element stops being one (a pop-up opened over it), the focus goes to the
// latest stop it had before, so closing a pop-up gives it back.
//
// The ring shows from the first key on and hides at a click or touch
// (Input::KeyboardInUse). Processed once per frame after the pointer
// events; drawn as the last layer, over every canvas.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/core/Tracked.h"
#include "engine/render/DrawLayer.h"

namespace engine {

class Camera;
class EventSystem;
class GameObject;
class Input;
class Scene;
class ScrollRect;

class FocusRing final : public DrawLayer {
 public:
  struct Stop {
    GameObject* object;  // valid during this frame
    Rect screen;         // pixels, y down: the part a tap could reach
    // The list it is scrolled out of, if it is.
    ScrollRect* hiddenIn = nullptr;
  };

  FocusRing(Scene& scene, Input& input, EventSystem& events, Camera& camera)
      : scene_(scene), input_(input), events_(events), camera_(camera) {}

  void Process();
  // Called every frame by whatever plays in the world under the UI while it
  // takes keys: the arrows (and + / -) are then left to it. With a cursor
  // (its screen rectangle) the world is also the first stop of the ring,
  // and Enter there taps the cursor's centre. An offer lasts a frame.
  void OfferWorld(std::optional<Rect> cursor);

  // What the ring stops on this frame, in its order (the world's cursor aside).
  std::vector<Stop> Stops() const;
  // The ring is showing.
  bool Visible() const;
  // The focused element; none when the focus is on the world's cursor.
  GameObject* Focused() const { return focused_.Get(); }
  bool OnWorld() const { return onWorld_; }
  // Where the ring is drawn (screen pixels), when it is anywhere.
  std::optional<Rect> RingRect() const;

  void Draw(RenderBackend& backend) override;

 private:
  struct World {
    std::optional<Rect> cursor;
  };
  const std::optional<World>& CurrentWorld() const { return offer_ ? offer_ : world_; }
  // Keeps the focus on a stop of this frame, or moves it to the latest one it had.
  void Settle(const std::vector<Stop>& stops);
  void Move(const std::vector<Stop>& stops, int step);
  void FocusOn(GameObject* object);
  void Press(const std::vector<Stop>& stops);
  void PressHotKeys(const std::vector<Stop>& stops);

  Scene& scene_;
  Input& input_;
  EventSystem& events_;
  Camera& camera_;
  ObjectRef<GameObject> focused_;
  bool onWorld_ = false;
  // The elements focused before, the latest last.
  std::vector<ObjectRef<GameObject>> history_;
  std::optional<World> world_;  // offered last frame, read by this frame's keys
  std::optional<World> offer_;  // offered this frame
  FillDraw fill_;
  TextDraw text_;
};

}  // namespace engine
