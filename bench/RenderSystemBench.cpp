// Drawing on the null backend: the world pass with 100 sliding blocks (a
// picture piece each, clipped by its mask child), and the UI pass of a
// scrolled list of 60 cells (an image, a text and a button each).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/Engine.h"
#include "engine/input/Camera.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasPass.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;

// Only the moves and the Draw call are inside the timed loop. The scene, the renderer and the
// backend are built once before it, and engine.Frame is not called, so no frame update enters the
// figure.
void BM_WorldPass100Blocks(benchmark::State& state) {
  EngineOptions options;
  options.assets = "";
  engine::Engine engine(std::move(options));
  Scene& scene = engine.GetScene();
  auto photo = Texture::Solid("photo", 1000, 1000, 0x808080ff);
  GameObject* board = scene.CreateObject("Board");
  std::vector<GameObject*> blocks;
  for (int i = 0; i < 100; ++i) {
    GameObject* block = scene.CreateObject("Block", board);
    // Ten columns by ten rows centred on the origin: i / 10 is an integer division, so block 0
    // sits at (-3.15, -3.15) and block 99 at (3.15, 3.15).
    block->GetTransform().LocalPosition({(i % 10 - 4.5f) * 0.7f, (i / 10 - 4.5f) * 0.7f, 0});
    block->GetTransform().LocalScale({0.7f, 0.7f, 1});
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = photo;
    // Cuts a different 100 x 100 piece of the one shared texture for each block; block 37 takes
    // the piece at (700, 300).
    sprite->rect = Rect(float(i % 10) * 100, float(i / 10) * 100, 100, 100);
    auto* renderer = block->AddComponent<SpriteRenderer>();
    renderer->Sprite(sprite);
    // Blocks next to each other in creation order get different sorting orders, so the creation
    // order is not already the sorted one.
    renderer->SortingOrder(i % 3);
    GameObject* mask = scene.CreateObject("Mask", block);
    // The scale is relative to the parent block, so the mask comes to 0.7 * 0.95 = 0.665 across, a
    // little inside its block.
    mask->GetTransform().LocalScale({0.95f, 0.95f, 1});
    renderer->Mask(mask->AddComponent<SpriteMask>());
    blocks.push_back(block);
  }
  NullRenderBackend backend;
  RenderSystem renderer(scene, engine.MainCamera());
  CanvasPass ui(scene, engine.MainCamera());
  renderer.AddLayer(&ui);
  float t = 0;
  for (auto _ : state) {
    t += 0.01f;
    // Every block slides a little each frame, as during a swap.
    for (GameObject* block : blocks) {
      Vec3 p = block->GetTransform().LocalPosition();
      // The fraction of t picks the direction: about 50 frames one way, then about 50 back, so a
      // block stays within roughly 0.05 of its place however many iterations run.
      block->GetTransform().LocalPosition({p.x + (t - int(t) < 0.5f ? 0.001f : -0.001f), p.y, 0});
    }
    renderer.Draw(backend);
  }
  state.counters["sprites"] = double(backend.LastFrame().size());
}
BENCHMARK(BM_WorldPass100Blocks)->Unit(benchmark::kMicrosecond);

void BM_UiPass60Cells(benchmark::State& state) {
  EngineOptions options;
  options.assets = "";
  engine::Engine engine(std::move(options));
  Scene& scene = engine.GetScene();
  GameObject* canvas = scene.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* viewport = scene.CreateObject("Viewport", canvas);
  viewport->AddComponent<RectTransform>()->SetAnchorsAndSize({0.5f, 0.5f}, {700, 1000});
  viewport->AddComponent<RectMask>();
  GameObject* content = scene.CreateObject("Content", viewport);
  auto* contentRect = content->AddComponent<RectTransform>();
  // One step of 120 for each of the 60 cells gives 7200, far taller than the 1000 of the viewport.
  contentRect->SetAnchorsAndSize({0.5f, 1}, {700, 60 * 120});
  contentRect->Pivot({0.5f, 1});
  auto icon = Sprite::Whole(Texture::Solid("cell", 64, 64, 0xffffffff));
  for (int i = 0; i < 60; ++i) {
    GameObject* cell = scene.CreateObject("Cell", content);
    cell->AddComponent<RectTransform>()->SetAnchorsAndSize({0.5f, 1}, {680, 110});
    // Cells run from -60 down to -7140; the step of 120 against a height of 110 leaves a gap of
    // 10.
    cell->GetComponent<RectTransform>()->AnchoredPosition({0, -60.0f - float(i) * 120});
    cell->AddComponent<Image>()->Sprite(icon);
    cell->AddComponent<Button>();
    GameObject* label = scene.CreateObject("Label", cell);
    label->AddComponent<RectTransform>()->Stretch();
    label->AddComponent<Text>()->Content("Stage <b>" + std::to_string(i + 1) + "</b>");
  }
  NullRenderBackend backend;
  RenderSystem renderer(scene, engine.MainCamera());
  CanvasPass ui(scene, engine.MainCamera());
  renderer.AddLayer(&ui);
  float y = 0;
  for (auto _ : state) {
    // y climbs to 6003 and then restarts at 0, short of the 6200 (7200 - 1000) where the list
    // would end, so cells fill the viewport throughout.
    y = y > 6000 ? 0 : y + 3;  // the list scrolls
    contentRect->AnchoredPosition({0, y});
    renderer.Draw(backend);
  }
  state.counters["commands"] = double(backend.LastFrame().size());
}
BENCHMARK(BM_UiPass60Cells)->Unit(benchmark::kMicrosecond);

}  // namespace
