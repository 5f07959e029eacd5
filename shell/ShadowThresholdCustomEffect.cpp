/*
 * Keeps the shadow pass on the main camera while enabled; the camera is given the member's
 * address, so destruction removes it too.
 */
#include "shell/ShadowThresholdCustomEffect.h"

#include "engine/Engine.h"
#include "engine/input/Camera.h"

void ShadowThresholdCustomEffect::OnEnable() { GetEngine().MainCamera().AddImageEffect(&sShadowMaterial); }

void ShadowThresholdCustomEffect::OnDisable() { GetEngine().MainCamera().RemoveImageEffect(&sShadowMaterial); }

void ShadowThresholdCustomEffect::OnDestroy() { GetEngine().MainCamera().RemoveImageEffect(&sShadowMaterial); }
