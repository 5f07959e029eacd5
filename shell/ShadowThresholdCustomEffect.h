// A full-screen look on the main camera: after the world is drawn, its
// picture is copied through the shadow material, which deepens the darkest
// parts toward the material's colour. The UI is drawn on top, untouched.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/RenderBackend.h"

class ShadowThresholdCustomEffect : public engine::Component {
 public:
  // The scene gives the threshold and the colour.
  engine::ScreenPass sShadowMaterial;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};
