#include "worldmap/EarthMapInit.h"

#include "engine/Engine.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

void EarthMapInit::Start() {
  auto* rect = GetComponent<RectTransform>();
  auto* canvas = GetGameObject().GetComponentInParent<Canvas>();
  if (!rect || !canvas) return;
  // Half the picture's width beyond half the screen's: the drift shows the
  // whole width without ever baring an edge.
  float limitX = GetTransform().LocalScale().x * rect->LocalRect().width * 0.5f - canvas->Size().x * 0.5f;
  GameObject* map = &GetGameObject();
  TweenFacility& tweens = GetEngine().Tweens().Screen();
  _tweenId1 = tweens.MoveAnchoredX(map, limitX, 8.0f)
                  .Delay(0.5f)
                  .OnComplete([this, map, limitX] {
                    _tweenId2 = GetEngine().Tweens().Screen().MoveAnchoredX(map, -limitX, 16.0f).PingPong(-1).Start();
                  })
                  .Start();
}
