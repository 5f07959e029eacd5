// The zoom-out half of the map's zoom hint: shown from its start mark to
// its end mark.
#pragma once

#include "engine/core/Component.h"

class ZoomOutAnimation : public engine::Component {
 public:
  void ZoomOutAnimationStart() { GetGameObject().SetActive(true); }
  void ZoomOutAnimationFinished() { GetGameObject().SetActive(false); }
};
