/*
 * Builds the two effects shown over the board, each a hidden root with one picture as its child.
 * Both go through BuildEffect and differ in art, timeline and effect class. Once the board
 * activates a root, its timeline plays, and the closing End event calls the effect's own
 * switch-off method.
 */
#include "scene/BoardEffects.h"

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "puzzle/Match2Effect.h"
#include "puzzle/MissMatchEffect.h"
#include "scene/SceneArt.h"

using namespace engine;

namespace {
// Above every block, also a moving one.
constexpr int kEffectOrder = 1000;
// Over the middle of the board (which hangs from y = 2).
constexpr Vec3 kEffectPosition{0, 0.2f, 0};

template <class Effect>
GameObject* BuildEffect(Scene& scene, const char* name, const char* art, Timeline timeline,
                        void (Effect::*activeOff)()) {
  GameObject* root = scene.CreateObject(name);
  // Built hidden: it plays each time the board shows it.
  root->SetActive(false);
  root->GetTransform().Position(kEffectPosition);
  // The timelines address this child by its name, so the two must agree.
  GameObject* picture = scene.CreateObject("Picture", root);
  auto* renderer = picture->AddComponent<SpriteRenderer>();
  renderer->Sprite(SceneArt::Picture(art));
  renderer->SortingOrder(kEffectOrder);
  auto* animator = root->AddComponent<Animator>();
  auto* effect = root->AddComponent<Effect>();
  animator->AddTimeline("Play", std::move(timeline));
  // Must carry the name of the timelines' last event, or the effect would stay active after
  // playing.
  animator->On("End", [effect, activeOff] { (effect->*activeOff)(); });
  return root;
}
}  // namespace

GameObject* BoardEffects::BuildMatch2Effect(Scene& scene) {
  Timeline pop(0.9f);
  // Overshoots to 1.15 and settles by 0.4 s; alpha reaches 0 just as End fires, so the switch-off
  // is not seen.
  pop.LocalScale("Picture", {{0, {0.3f, 0.3f, 1}}, {0.25f, {1.15f, 1.15f, 1}, Ease::OutBack}, {0.4f, {1, 1, 1}}})
      .Channel("Picture", SceneArt::SpriteAlpha, {{0, 1}, {0.55f, 1}, {0.9f, 0, Ease::InQuad}})
      .Event(0.9f, "End");
  return BuildEffect<Match2Effect>(scene, "Match2Effect", "UI/effect_double_match", std::move(pop),
                                   &Match2Effect::Match2EffectActiveOff);
}

GameObject* BoardEffects::BuildMissMatchEffect(Scene& scene) {
  Timeline shake(0.7f);
  // The swing is level again at 0.4 s, where the fade begins.
  shake.LocalScale("Picture", {{0, {0.6f, 0.6f, 1}}, {0.15f, {0.9f, 0.9f, 1}, Ease::OutQuad}})
      .LocalRotation("Picture", {{0, 0}, {0.1f, -10}, {0.2f, 10}, {0.3f, -6}, {0.4f, 0}})
      .Channel("Picture", SceneArt::SpriteAlpha, {{0, 1}, {0.4f, 1}, {0.7f, 0, Ease::InQuad}})
      .Event(0.7f, "End");
  return BuildEffect<MissMatchEffect>(scene, "MissMatchEffect", "UI/effect_miss", std::move(shake),
                                      &MissMatchEffect::MissMatchEffectActiveOff);
}
