#include "scene/BlockTemplate.h"

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "puzzle/Block.h"
#include "scene/SceneArt.h"

using namespace engine;

GameObject* BlockTemplate::Build(Scene& scene) {
  GameObject* root = scene.CreateObject("Block");
  auto* block = root->AddComponent<Block>();

  SceneArt::AddMaskedPicture(scene, root, *block);

  // Drawn right after the picture, in this order, at the picture's order.
  auto overlay = [&](const char* name, const char* art, bool shown) {
    GameObject* object = scene.CreateObject(name, root);
    auto* renderer = object->AddComponent<SpriteRenderer>();
    renderer->Sprite(SceneArt::Picture(art));
    block->sOverlays.push_back(renderer);
    object->SetActive(shown);
    return object;
  };
  block->sPictureEdge = overlay("PictureEdge", "UI/block_outline", true);
  block->sSelect = overlay("Select", "UI/block_select", false);
  block->sMatchSelect = overlay("MatchSelect", "UI/block_match_flash", false);
  // A glance of light: the photograph stays visible under the flash.
  block->sMatchSelect->GetComponent<SpriteRenderer>()->Color({1, 1, 1, 0.5f});
  overlay("Glow", "UI/block_match_flash", false);

  // Arrival: the block pops a little and glows as it settles home.
  block->sAnimator = root->AddComponent<Animator>();
  Timeline arrival(0.45f);
  arrival
      .LocalScale("", {{0, {1, 1, 1}}, {0.12f, {1.08f, 1.08f, 1}, Ease::OutQuad}, {0.3f, {1, 1, 1}, Ease::InOutQuad}})
      .Active("Glow", {{0, true}, {0.45f, false}})
      .Channel("Glow", SceneArt::SpriteAlpha, {{0, 0.9f}, {0.45f, 0, Ease::OutQuad}});
  block->sAnimator->AddTimeline("BlockPosMatch", std::move(arrival));
  return root;
}
