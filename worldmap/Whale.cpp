/*
 * A repeating loop draws a number and, while the whale rests, may start a crossing to the opposite
 * limit. The state records which side was reached last, so crossings alternate; it begins as
 * LEFTMOVESTOP, which sends the first one right.
 */
#include "worldmap/Whale.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {
void EnablePicture(GameObject* object, bool on) {
  if (auto* image = object ? object->GetComponent<Image>() : nullptr) image->Enabled(on);
}
void Face(GameObject* object, float sign) {
  if (!object) return;
  // The absolute value drops any earlier mirroring: x = -0.8 becomes 0.8 with sign 1 and stays
  // -0.8 with sign -1.
  Vec3 s = object->GetTransform().LocalScale();
  object->GetTransform().LocalScale({std::fabs(s.x) * sign, s.y, 0});
}
}  // namespace

void Whale::state(State value) {
  _state = value;
  EnablePicture(sWhaleImage, value == APPEAR);
  EnablePicture(sWaterImage, value == APPEAR);
}

void Whale::OnEnable() { StartRoutine(Loop()); }

Routine Whale::Loop() {
  for (;;) {
    if (GetEngine().GetRandom().Range(0, 3) == 2 && _animState != LEFTMOVING && _animState != RIGHTMOVING)
      PlayNextCrossing();
    co_await Wait(2.5f);
  }
}

void Whale::PlayNextCrossing() {
  if (_animState == RIGHTMOVESTOP) {
    Swim(sLeftLimitXObject, 1, LEFTMOVING, LEFTMOVESTOP);
  } else if (_animState == LEFTMOVESTOP) {
    Swim(sRightLimitXObject, -1, RIGHTMOVING, RIGHTMOVESTOP);
  }
}

void Whale::Swim(GameObject* limit, float facing, AnimState moving, AnimState stopped) {
  auto* limitRect = limit ? limit->GetComponent<RectTransform>() : nullptr;
  // Leaves before the state changes, so without a limit the whale stays at rest and a later draw
  // can try again.
  if (!limitRect) return;
  _animState = moving;
  Face(sWhaleImage, facing);
  Face(sWaterImage, facing);
  (void)GetEngine()
      .Tweens()
      .Screen()
      .MoveAnchoredX(&GetGameObject(), limitRect->AnchoredPosition().x, LIMIT_TIME)
      .OnComplete([this, stopped] { _animState = stopped; })
      .Start();
}
