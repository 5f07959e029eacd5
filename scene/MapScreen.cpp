#include "scene/MapScreen.h"

#include <optional>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "scene/SceneUi.h"
#include "scene/WorldMapContent.h"
#include "shell/GlobalTextScriptUI.h"
#include "shell/LangManager.h"
#include "shell/ViewController.h"
#include "worldmap/CategoryView.h"
#include "worldmap/MapRegion.h"

using namespace engine;

namespace {

constexpr float kRowPitch = 124;

}  // namespace

CategoryView* MapScreen::Build(Scene& scene, GameObject* canvas) {
  GameObject* root = SceneUi::Screen(scene, "CategoryView", canvas);
  root->SetActive(false);
  auto* view = root->AddComponent<CategoryView>();

  SceneUi::Picture(scene, "Title", root, "UI/title_logo", {0.5f, 1}, {0, -24}, {480, 200})->PreserveAspect(true);
  view->sScoreText = SceneUi::Label(scene, "ScoreText", root, {1, 1}, {-24, -24}, {160, 56}, 34, TextDraw::Align::End);
  SceneUi::PictureButton(scene, "OptionButton", root, "UI/btn_option", {0, 1}, {14, -14}, {96, 96}, [view] {
    if (view->sViewController) view->sViewController->ShowOptionPopUp();
  });

  // The regions in a scrolling column below the title.
  GameObject* viewport = SceneUi::Box(scene, "Regions", root, {0.5f, 1}, {0, -270}, {620, 0});
  auto* viewportRect = viewport->GetComponent<RectTransform>();
  viewportRect->AnchorMin({0.5f, 0});
  viewportRect->AnchorMax({0.5f, 1});
  viewportRect->SizeDelta({620, -280});
  viewportRect->AnchoredPosition({0, -250});
  viewport->AddComponent<RectMask>();
  // Clear, but it takes the pointer: a drag or the wheel between cells scrolls the list too.
  viewport->AddComponent<Image>()->Color({1, 1, 1, 0});
  auto* scroll = viewport->AddComponent<ScrollRect>();
  GameObject* content = SceneUi::Box(scene, "Content", viewport, {0.5f, 1}, {0, 0}, {620, 0});
  scroll->Content(content->GetComponent<RectTransform>());
  view->sRegionObjects = content;

  Engine& engine = Engine::Current();
  std::optional<WorldMapContent> map = WorldMapContent::Load(engine.GetResources());
  float y = 0;
  for (const WorldMapContent::Region& entry : map ? map->regions : std::vector<WorldMapContent::Region>{}) {
    Button* button = SceneUi::PictureButton(scene, entry.name, content, "UI/plate_button", {0.5f, 1}, {0, -y},
                                            {560, 108}, nullptr);
    auto* marker = button->GetGameObject().AddComponent<MapRegion>();
    marker->sRegionName = entry.name;
    marker->sTotalStageCount = entry.stages;
    button->AddListener([view, marker] { view->EnterRegion(*marker); });
    Text* title = SceneUi::Label(scene, "Title", &button->GetGameObject(), {0.5f, 0.5f}, {0, 0}, {520, 90}, 36);
    title->Content(entry.title);
    // In the player's language, and again when it changes.
    if (entry.textId >= 0) {
      title->GetGameObject().AddComponent<GlobalTextScriptUI>()->TextID = entry.textId;
      LangManager::RegionTextIDs[entry.name] = entry.textId;
    }
    y += kRowPitch;
  }
  content->GetComponent<RectTransform>()->SizeDelta({620, y});
  return view;
}
