// The engine's tweens: two facilities with their own defaults, the board's
// (1 s, ease-out-expo) and the screens' (linear), sharing one list and one
// run of ids. Step 5 of each frame advances every tween from the game time.
//
// Rules every caller can rely on:
//   - a tween reads its start value when its delay is over (after onStart);
//   - its value is a pure function of the time since then, and the final
//     value is written exactly at the end, before onComplete;
//   - it ends without any callback once its object is destroyed, and never
//     touches that object again; an inactive object's tweens keep running;
//   - callbacks may start, cancel and chain tweens (on the same object too);
//     a tween made during Step first advances in the next Step.
#pragma once

#include <memory>
#include <vector>

#include "engine/tween/TweenFacility.h"

namespace engine {

class Time;

class TweenEngine {
 public:
  // New tweens start from the clock's current game time.
  explicit TweenEngine(const Time& clock);
  TweenEngine(const TweenEngine&) = delete;
  TweenEngine& operator=(const TweenEngine&) = delete;

  TweenFacility& Board() { return board_; }
  TweenFacility& Screen() { return screen_; }

  // Advances every tween to the game time now; runs their callbacks.
  void Step(double now);
  // Ends a tween at once where it is, without callbacks; -1 or an ended id is ignored.
  void Cancel(int id);
  // Ends, without callbacks, every tween and delayed call bound to the object.
  void CancelAll(const GameObject* object);
  // Running or waiting for its delay, and its object still there.
  bool IsTweening(int id) const;
  size_t Count() const { return tweens_.size(); }

 private:
  friend class TweenBuilder;
  friend class TweenFacility;

  // Takes a tween in and answers its id; -1 (and a log line) without a live object.
  int Add(Tween tween);
  Tween* Find(int id) const;
  void Advance(Tween& tween, double now);

  const Time& clock_;
  TweenFacility board_;
  TweenFacility screen_;
  // In id order (ids only grow and removal keeps the order), so Find can
  // search by halves. Tweens live behind pointers: a callback may add tweens
  // while the one that called it is still in use.
  std::vector<std::unique_ptr<Tween>> tweens_;
  int nextId_ = 1;
};

}  // namespace engine
