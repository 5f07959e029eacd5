// Touches, keys and the back key as the game reads them during a frame, and the
// injection side that the platform backend, the tests and the scripted
// driver feed. Positions are screen pixels with y growing downward.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Vector.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// The keys the game plays by, besides the back key: the focus ring's moves
// and press, the map's pan and zoom, and the game screen's item keys.
enum class KeyCode { Tab, Up, Down, Left, Right, Enter, Space, Plus, Minus, H, U, G, C, P };

struct KeyPress {
  KeyCode key;
  bool shift = false;
};

struct Touch {
  int fingerId = 0;
  Vec2 position;
  // Movement since the previous frame.
  Vec2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
  // Made up for a gesture (InjectGestureDown): the game reads it as any
  // other finger, the UI never takes it as a press.
  bool gesture = false;
};

class Input {
 public:
  int TouchCount() const { return swallowed_ ? 0 : static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int index) const { return touches_[static_cast<size_t>(index)]; }
  // The back key (Escape, Q, a phone's back key) was released this frame.
  bool BackKeyUp() const { return backKeyUp_ && !swallowed_; }
  // Keys pressed this frame and not yet taken, in order.
  const std::vector<KeyPress>& Keys() const { return swallowed_ ? noKeys_ : keys_; }
  bool KeyPressed(KeyCode key) const;
  // Removes this frame's presses of the key, so that whoever reads later in
  // the frame does not act on them too; true when there was one.
  bool TakeKey(KeyCode key);
  // A key was pressed since the last press of a finger of the player's own:
  // the focus ring shows. A click or touch hides it again.
  bool KeyboardInUse() const { return keyboardInUse_; }

  // Queued and applied at the start of the next frame, in order. A finger
  // that goes down and up before a frame ends shows Began in one frame and
  // Ended in the next, so no tap is ever lost.
  void InjectDown(int fingerId, Vec2 position) { Queue(Kind::Down, fingerId, position); }
  // A finger the desktop makes up for a pinch (the wheel, a right-button
  // drag, the script's pinch): where it lands under the pointer's side is
  // no choice of the player's, so it presses no button.
  void InjectGestureDown(int fingerId, Vec2 position) { Queue(Kind::Down, fingerId, position, true); }
  void InjectMove(int fingerId, Vec2 position) { Queue(Kind::Move, fingerId, position); }
  void InjectUp(int fingerId, Vec2 position) { Queue(Kind::Up, fingerId, position); }
  void InjectCancel(int fingerId) { Queue(Kind::Cancel, fingerId, {}); }
  void InjectBackKey() { Queue(Kind::Back, 0, {}); }
  void InjectKey(KeyCode key, bool shift = false) { Queue(Kind::Key, 0, {}, false, {key, shift}); }
  // A tap the keyboard makes (Enter on the focus ring): the UI and the board
  // take it as any tap, and it leaves the ring showing.
  void InjectKeyTap(Vec2 position) {
    Queue(Kind::Down, kKeyFinger, position, false, {}, true);
    Queue(Kind::Up, kKeyFinger, position, false, {}, true);
  }
  static constexpr int kKeyFinger = 97;
  // A file dropped onto the window (a path), read by the game in the next
  // frame. Never hidden by Swallow: a dropped file is the player's
  // deliberate act, and it would be lost.
  void InjectDroppedFile(std::string path) { droppedQueue_.push_back(std::move(path)); }
  const std::vector<std::string>& DroppedFiles() const { return dropped_; }
  // Where a finger currently is (for backends that synthesise a second one).
  const Touch* FindTouch(int fingerId) const;
  // Drops every touch and queued event (the application lost focus).
  void Reset();
  // Hides this frame's touches (TouchCount reads 0) and back key from whoever
  // reads them later in the frame: a full-screen ad covers the game. Touches
  // are still tracked, so the next frame carries on from where they are.
  void Swallow() { swallowed_ = true; }

  // Engine side: ends the previous frame's touches and applies the queue.
  void BeginFrame();

  // The desktop's wheel at a screen point: true when a list of the UI under
  // it scrolled, and the platform then makes no pinch of it.
  bool WheelOverUi(Vec2 position, float notches) const { return wheelOverUi_ && wheelOverUi_(position, notches); }
  void WheelOverUi(std::function<bool(Vec2, float)> handler) { wheelOverUi_ = std::move(handler); }

 private:
  enum class Kind { Down, Move, Up, Cancel, Back, Key };
  struct Event {
    Kind kind;
    int fingerId;
    Vec2 position;
    bool gesture;
    KeyPress key;
    bool fromKeys;
  };
  void Queue(Kind kind, int fingerId, Vec2 position, bool gesture = false, KeyPress key = {KeyCode::Tab}, bool fromKeys = false) {
    queue_.push_back({kind, fingerId, position, gesture, key, fromKeys});
  }
  Touch* Find(int fingerId);

  std::vector<Touch> touches_;
  std::vector<Event> queue_;
  std::vector<KeyPress> keys_;
  const std::vector<KeyPress> noKeys_;
  bool keyboardInUse_ = false;
  std::vector<std::string> dropped_;
  std::vector<std::string> droppedQueue_;
  std::function<bool(Vec2, float)> wheelOverUi_;
  bool backKeyUp_ = false;
  bool swallowed_ = false;
};

}  // namespace engine
