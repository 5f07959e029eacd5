/*
 * Picks a picture, a direction and a speed at random once, then moves the cloud every frame and
 * turns it round at the limits.
 */
#include "worldmap/Cloud.h"

#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {
float LimitX(GameObject* limit) {
  auto* rect = limit ? limit->GetComponent<RectTransform>() : nullptr;
  return rect ? rect->AnchoredPosition().x : 0;
}
}  // namespace

void Cloud::Start() {
  _rectTransform = GetComponent<RectTransform>();
  Random& random = GetEngine().GetRandom();
  int picture = random.Range(0, 2);
  if (auto* image = GetComponent<Image>(); image && static_cast<size_t>(picture) < sClouds.size())
    image->Sprite(sClouds[static_cast<size_t>(picture)]);
  _direct = random.Range(0, 2) == 1 ? RIGHT : LEFT;
  _speed = static_cast<float>(random.Range(25, 35));
}

void Cloud::Update() {
  if (!_rectTransform) return;
  Vec2 p = _rectTransform->AnchoredPosition();
  float step = GetEngine().GetTime().DeltaTime() * _speed;
  // Only the limit ahead is tested, and after the step, so the cloud can pass it by up to one
  // step: at speed 30 and 0.02 seconds a frame, 0.6 units.
  if (_direct == RIGHT) {
    p.x += step;
    if (LimitX(sRightLimitXObject) < p.x) _direct = LEFT;
  } else {
    p.x -= step;
    if (LimitX(sLeftLimitXObject) > p.x) _direct = RIGHT;
  }
  _rectTransform->AnchoredPosition(p);
}
