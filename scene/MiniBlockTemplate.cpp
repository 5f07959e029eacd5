/*
 * Assembles one cell as a small object tree, with the MiniBlock component on the root holding
 * pointers to its parts.
 */
#include "scene/MiniBlockTemplate.h"

#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "puzzle/MiniBlock.h"
#include "scene/SceneArt.h"

using namespace engine;

GameObject* MiniBlockTemplate::Build(Scene& scene) {
  GameObject* root = scene.CreateObject("MiniBlock");
  auto* block = root->AddComponent<MiniBlock>();
  // Has to run first: the next step reads sPicture, which nothing else here sets.
  SceneArt::AddMaskedPicture(scene, root, *block);
  // The reference picture starts grey: colour is what the colour item buys.
  block->sPicture->Look(block->sMaterials[1]);
  block->sSelect = scene.CreateObject("Select", root);
  block->sSelectRenderer = block->sSelect->AddComponent<SpriteRenderer>();
  block->sSelectRenderer->Sprite(SceneArt::Picture("UI/block_outline"));
  block->sSelect->SetActive(false);
  return root;
}
