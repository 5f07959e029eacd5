/*
 * Turns injected events into the touches and keys of one frame. Inject calls only queue;
 * BeginFrame first ages the previous frame's state, then applies the queue in order and holds back
 * what would hide a touch's Began phase. Readers see that state until the next BeginFrame, less
 * what TakeKey removes or Swallow hides.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

Touch* Input::Find(int fingerId) {
  for (auto& t : touches_)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

const Touch* Input::FindTouch(int fingerId) const {
  for (auto& t : touches_)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

bool Input::KeyPressed(KeyCode key) const {
  return std::any_of(Keys().begin(), Keys().end(), [key](const KeyPress& k) { return k.key == key; });
}

bool Input::TakeKey(KeyCode key) {
  if (swallowed_) return false;
  return std::erase_if(keys_, [key](const KeyPress& k) { return k.key == key; }) > 0;
}

void Input::Reset() {
  touches_.clear();
  queue_.clear();
  keys_.clear();
  dropped_.clear();
  backKeyUp_ = false;
  swallowed_ = false;
}

void Input::BeginFrame() {
  // Ended and cancelled touches stay readable for one whole frame and go only now.
  std::erase_if(touches_,
                [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (auto& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  backKeyUp_ = false;
  swallowed_ = false;
  keys_.clear();
  dropped_ = std::move(droppedQueue_);
  droppedQueue_.clear();

  std::vector<Event> later;
  for (size_t i = 0; i < queue_.size(); ++i) {
    const Event& e = queue_[i];
    Touch* t = Find(e.fingerId);
    // Once one event of a finger waits for the next frame, the rest of its
    // events must wait too, to keep their order.
    bool deferred = std::any_of(later.begin(), later.end(), [&](const Event& l) { return l.fingerId == e.fingerId; });
    // Back and key events carry finger id 0 merely as a filler, so a waiting finger 0 must not
    // hold them up.
    if (deferred && e.kind != Kind::Back && e.kind != Kind::Key) {
      later.push_back(e);
      continue;
    }
    switch (e.kind) {
      case Kind::Down:
        if (!e.gesture && !e.fromKeys) keyboardInUse_ = false;
        if (t) {
          // A new press of a finger still down this frame waits for the next.
          if (t->phase == TouchPhase::Began) {
            later.push_back(e);
            break;
          }
          *t = Touch{e.fingerId, e.position, {}, TouchPhase::Began, e.gesture};
        } else {
          touches_.push_back(Touch{e.fingerId, e.position, {}, TouchPhase::Began, e.gesture});
        }
        break;
      case Kind::Move:
        if (!t) break;
        // Several moves in one frame add up: from x 10 to 15 and then 12 the delta is 5 - 3 = 2.
        t->deltaPosition += e.position - t->position;
        t->position = e.position;
        // A new touch that already moved still reads Began, or its start would go unseen.
        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
        break;
      case Kind::Up:
      case Kind::Cancel:
        if (!t) break;
        if (t->phase == TouchPhase::Began) {
          // Down, move and up queued together give Began at the moved position now and Ended in
          // the next frame.
          later.push_back(e);
          break;
        }
        if (e.kind == Kind::Up) {
          t->deltaPosition += e.position - t->position;
          t->position = e.position;
        }
        t->phase = e.kind == Kind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
        break;
      case Kind::Back: backKeyUp_ = true; break;
      case Kind::Key:
        keys_.push_back(e.key);
        keyboardInUse_ = true;
        break;
    }
  }
  // What waits goes ahead of anything injected from here on.
  queue_ = std::move(later);
}

}  // namespace engine
