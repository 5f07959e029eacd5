/*
 * Draws every 0.7 s whether to spout; a spout lifts the object and then puts it back.
 */
#include "worldmap/WhaleBreathe.h"

#include "engine/Engine.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

void WhaleBreathe::OnEnable() { StartRoutine(Loop()); }

Routine WhaleBreathe::Loop() {
  for (;;) {
    if (GetEngine().GetRandom().Range(0, 3) == 1) Spout();
    co_await Wait(0.7f);
  }
}

void WhaleBreathe::Spout() {
  // A rise lasts 1 s, longer than the wait between draws, so a draw can land in mid-rise and is
  // dropped.
  if (_animState != STOP) return;
  _animState = ANIMATING;
  (void)GetEngine()
      .Tweens()
      .Screen()
      .MoveAnchoredY(&GetGameObject(), _limitY, 1.0f)
      .Ease(Ease::InBack)
      .OnComplete([this] {
        if (auto* rect = GetComponent<RectTransform>()) rect->AnchoredPosition({0, 0});
        _animState = STOP;
      })
      .Start();
}
