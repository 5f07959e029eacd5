#include "scene/MapScreen.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/core/Color.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "records/GameDefine.h"
#include "scene/SceneArt.h"
#include "scene/SceneUi.h"
#include "scene/WorldMapContent.h"
#include "text/GlobalTextScriptUI.h"
#include "text/LangManager.h"
#include "shell/ViewController.h"
#include "worldmap/CategoryView.h"
#include "worldmap/Cloud.h"
#include "worldmap/EarthMapControl.h"
#include "worldmap/EarthMapInit.h"
#include "worldmap/EarthMapTiles.h"
#include "worldmap/MapRegion.h"
#include "worldmap/TravelPopUp.h"
#include "worldmap/Wave.h"
#include "worldmap/Waves.h"
#include "worldmap/Whale.h"
#include "worldmap/WhaleBreathe.h"
#include "worldmap/ZoomInAnimation.h"
#include "worldmap/ZoomOutAnimation.h"

using namespace engine;

namespace {

constexpr Color kInk{0.04f, 0.22f, 0.33f, 1};
constexpr Color kSea{0.18f, 0.61f, 0.84f, 1};
constexpr Color kDim{0.02f, 0.1f, 0.18f, 0.6f};
constexpr Color kBar{1.0f, 0.96f, 0.9f, 0.92f};
constexpr Color kClear{1, 1, 1, 0};
// The marker picture's size in map units; its pivot is the pin's tip.
constexpr Vec2 kMarkerSize{28, 35};

// A box of `size` whose pivot sits at `position` from its parent's anchor point.
GameObject* Box(Scene& scene, GameObject* parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size,
                Vec2 pivot = {0.5f, 0.5f}) {
  GameObject* object = scene.CreateObject(name, parent);
  auto* rect = object->AddComponent<RectTransform>();
  rect->SetAnchorsAndSize(anchor, size);
  rect->Pivot(pivot);
  rect->AnchoredPosition(position);
  return object;
}

GameObject* Stretched(Scene& scene, GameObject* parent, const std::string& name) {
  GameObject* object = scene.CreateObject(name, parent);
  object->AddComponent<RectTransform>()->Stretch();
  return object;
}

// A picture that lets taps through to what is below it.
Image* Picture(Scene& scene, GameObject* parent, const std::string& name, const char* picture, Vec2 position,
               Vec2 size, Vec2 anchor = {0.5f, 0.5f}) {
  auto* image = Box(scene, parent, name, anchor, position, size)->AddComponent<Image>();
  image->Sprite(SceneArt::Picture(picture));
  image->RaycastTarget(false);
  return image;
}

Text* Label(Scene& scene, GameObject* parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size,
            float fontSize, Color color = kInk) {
  auto* text = Box(scene, parent, name, anchor, position, size)->AddComponent<Text>();
  text->FontSize(fontSize);
  text->Bold(true);
  text->Color(color);
  return text;
}

Text* TableLabel(Scene& scene, GameObject* parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size,
                 float fontSize, int32_t textId, Color color = kInk) {
  Text* text = Label(scene, parent, name, anchor, position, size, fontSize, color);
  text->GetGameObject().AddComponent<GlobalTextScriptUI>()->TextID = textId;
  return text;
}

Button* PlateButton(Scene& scene, GameObject* parent, const std::string& name, const char* plate, Vec2 anchor,
                    Vec2 position, Vec2 size, int32_t textId, std::function<void()> onClick) {
  GameObject* object = Box(scene, parent, name, anchor, position, size);
  object->AddComponent<Image>()->Sprite(SceneArt::Picture(plate));
  auto* button = object->AddComponent<Button>();
  if (onClick) button->AddListener(std::move(onClick));
  TableLabel(scene, object, "Label", {0.5f, 0.5f}, {0, 4}, {size.x - 24, size.y - 16}, 34, textId, Color::White());
  return button;
}

// The map picture as tiles, each anchored on its part of the picture.
void BuildTiles(Scene& scene, GameObject* map, const WorldMapContent& content) {
  auto* tiles = map->AddComponent<EarthMapTiles>();
  auto pw = static_cast<float>(content.pixelWidth), ph = static_cast<float>(content.pixelHeight);
  for (int row = 0; row < content.rows; ++row) {
    for (int column = 0; column < content.columns; ++column) {
      Rect px = content.TilePixels(row, column);
      GameObject* tile = scene.CreateObject("Tile_r" + std::to_string(row) + "_c" + std::to_string(column), map);
      tile->Tag("EarthMap");
      auto* rect = tile->AddComponent<RectTransform>();
      rect->AnchorMin({px.x / pw, 1 - (px.y + px.height) / ph});
      rect->AnchorMax({(px.x + px.width) / pw, 1 - px.y / ph});
      // Half a unit beyond each edge, so neighbours overlap and no seam of
      // sea shows between them at any scale.
      rect->SizeDelta({1, 1});
      tile->AddComponent<Image>();
      tile->SetActive(false);
      tiles->sTiles.push_back({tile, content.TileName(row, column), static_cast<int>(px.width),
                               static_cast<int>(px.height)});
    }
  }
}

// Waves on open sea: three pictures in a row stepping through four.
void BuildWaves(Scene& scene, GameObject* map) {
  GameObject* root = Stretched(scene, map, "Waves");
  const Vec2 places[] = {{-700, 150}, {-160, 60}, {380, -140}, {-540, -210}, {780, -40}};
  std::vector<std::shared_ptr<Sprite>> cycle;
  for (const char* name : {"UI/wave_1", "UI/wave_2", "UI/wave_3", "UI/wave_4"}) cycle.push_back(SceneArt::Picture(name));
  int n = 0;
  for (Vec2 place : places) {
    GameObject* object = Box(scene, root, "Wave" + std::to_string(++n), {0.5f, 0.5f}, place, {120, 12});
    auto* wave = object->AddComponent<Wave>();
    wave->sWaveImages = cycle;
    GameObject** slots[] = {&wave->sWave1Object, &wave->sWave2Object, &wave->sWave3Object};
    for (int i = 0; i < 3; ++i) {
      Image* picture = Picture(scene, object, "Picture" + std::to_string(i + 1), "UI/wave_1", {-40.0f + 40 * i, 0}, {36, 9});
      *slots[i] = &picture->GetGameObject();
    }
  }
  root->AddComponent<Waves>();
}

// Limits are siblings of what they bound, so their layout positions compare.
GameObject* Limit(Scene& scene, GameObject* parent, const std::string& name, Vec2 position) {
  return Box(scene, parent, name, {0.5f, 0.5f}, position, {0, 0});
}

void BuildWhale(Scene& scene, GameObject* map) {
  GameObject* sea = Stretched(scene, map, "WhaleSea");
  GameObject* left = Limit(scene, sea, "WhaleLeftLimit", {-830, -70});
  GameObject* right = Limit(scene, sea, "WhaleRightLimit", {-610, -70});
  GameObject* object = Box(scene, sea, "Whale", {0.5f, 0.5f}, {-830, -70}, {48, 30});
  Image* water = Picture(scene, object, "Water", "UI/whale_ring", {0, -12}, {44, 13});
  Image* body = Picture(scene, object, "WhaleImage", "UI/whale", {0, 0}, {48, 30});
  GameObject* spoutRoot = Box(scene, object, "SpoutRoot", {0.5f, 0.5f}, {10, 12}, {0, 0});
  Image* spout = Picture(scene, spoutRoot, "Spout", "UI/whale_spout", {0, 0}, {16, 19});
  spout->GetGameObject().AddComponent<WhaleBreathe>();
  auto* whale = object->AddComponent<Whale>();
  whale->sWhaleImage = &body->GetGameObject();
  whale->sWaterImage = &water->GetGameObject();
  whale->sLeftLimitXObject = left;
  whale->sRightLimitXObject = right;
  whale->state(Whale::APPEAR);
}

void BuildClouds(Scene& scene, GameObject* map) {
  GameObject* sky = Stretched(scene, map, "Clouds");
  std::vector<std::shared_ptr<Sprite>> pictures = {SceneArt::Picture("UI/cloud_1"), SceneArt::Picture("UI/cloud_2")};
  const struct {
    Vec2 start;
    float left, right;
  } clouds[] = {{{-240, 330}, -460, -20}, {{520, 260}, 300, 760}, {{-640, -300}, -860, -380}, {{120, -330}, -60, 420}};
  int n = 0;
  for (const auto& c : clouds) {
    std::string name = "Cloud" + std::to_string(++n);
    GameObject* left = Limit(scene, sky, name + "LeftLimit", {c.left, c.start.y});
    GameObject* right = Limit(scene, sky, name + "RightLimit", {c.right, c.start.y});
    Image* image = Picture(scene, sky, name, "UI/cloud_1", c.start, {96, 48});
    image->Color({1, 1, 1, 0.85f});
    auto* cloud = image->GetGameObject().AddComponent<Cloud>();
    cloud->sLeftLimitXObject = left;
    cloud->sRightLimitXObject = right;
    cloud->sClouds = pictures;
  }
}

void BuildMarkers(Scene& scene, GameObject* map, const WorldMapContent& content, CategoryView* view,
                  ViewController* viewController) {
  GameObject* regions = Box(scene, map, "Regions", {0.5f, 0.5f}, {0, 0}, {0, 0});
  view->sRegionObjects = regions;
  std::vector<std::shared_ptr<Sprite>> states;
  for (const char* name : {"UI/marker_closed", "UI/marker_first_travel", "UI/marker_travelled", "UI/marker_travelling",
                           "UI/marker_complete"})
    states.push_back(SceneArt::Picture(name));
  for (const WorldMapContent::Region& region : content.regions) {
    // The marker stands on its place: the picture's tip rests there.
    GameObject* object = Box(scene, regions, region.name, {0.5f, 0.5f}, region.position - Vec2{0, MapRegion::kRestY},
                             {0, 0});
    GameObject* picture = Box(scene, object, "StateImage", {0.5f, 0.5f}, {0, MapRegion::kRestY}, kMarkerSize, {0.5f, 0});
    picture->Tag("Region");
    picture->AddComponent<Image>()->Sprite(states[MapRegion::FIRSTTRAVEL]);
    Text* name = Label(scene, object, "Name", {0.5f, 0.5f}, {0, MapRegion::kRestY - 10}, {170, 18}, 12);
    name->Wrap(false);
    name->Content(region.title.empty() ? region.name : region.title);
    // In the player's language, and again when it changes.
    if (region.textId >= 0) {
      name->GetGameObject().AddComponent<GlobalTextScriptUI>()->TextID = region.textId;
      LangManager::RegionTextIDs[region.name] = region.textId;
    }
    auto* marker = object->AddComponent<MapRegion>();
    marker->sRegionName = region.name;
    marker->sCountryName = name->Content();
    marker->sTotalStageCount = region.stages;
    marker->sViewController = viewController;
    marker->sMap = map;
    marker->sStateImages = states;
    marker->sStateImage = picture;
    marker->sRegionText = name;
    marker->_stageImageRectTransform = picture->GetComponent<RectTransform>();
  }
}

// The zoom hint: spread, then pinch, over and over.
GameObject* BuildZoomHint(Scene& scene, GameObject* root) {
  GameObject* hint = Box(scene, root, "ZoomHint", {1, 0}, {-110, 420}, {160, 160});
  Image* in = Picture(scene, hint, "ZoomIn", "UI/zoom_hint_in", {0, 0}, {160, 160});
  Image* out = Picture(scene, hint, "ZoomOut", "UI/zoom_hint_out", {0, 0}, {160, 160});
  auto* marks = hint->AddComponent<ZoomInAnimation>();
  marks->zoomin = &in->GetGameObject();
  marks->zoomout = &out->GetGameObject();
  auto* outHalf = out->GetGameObject().AddComponent<ZoomOutAnimation>();
  auto* animator = hint->AddComponent<Animator>();
  Timeline loop(2.4f, true);
  loop.LocalScale("ZoomIn", {{0, {0.9f, 0.9f, 1}}, {1.1f, {1.1f, 1.1f, 1}, Ease::InOutQuad}})
      .LocalScale("ZoomOut", {{1.2f, {1.1f, 1.1f, 1}}, {2.3f, {0.9f, 0.9f, 1}, Ease::InOutQuad}})
      .Event(0, "ZoomInAnimationStart")
      .Event(1.15f, "ZoomInAnimationFinished")
      .Event(1.2f, "ZoomOutAnimationStart")
      .Event(2.35f, "ZoomOutAnimationFinished");
  animator->AddTimeline("ZoomHint", std::move(loop));
  animator->On("ZoomInAnimationStart", [marks] { marks->ZoomInAnimationStart(); });
  animator->On("ZoomInAnimationFinished", [marks] { marks->ZoomInAnimationFinished(); });
  animator->On("ZoomOutAnimationStart", [outHalf] { outHalf->ZoomOutAnimationStart(); });
  animator->On("ZoomOutAnimationFinished", [outHalf] { outHalf->ZoomOutAnimationFinished(); });
  animator->SetTrigger("ZoomHint");
  out->GetGameObject().SetActive(false);
  return hint;
}

// A pop-up's backdrop is named HubBg: the map takes no touch through it.
GameObject* Backdrop(Scene& scene, GameObject* parent, const std::string& name) {
  GameObject* root = Stretched(scene, parent, name);
  root->SetActive(false);
  GameObject* shield = Stretched(scene, root, "HubBg");
  shield->AddComponent<Image>()->Color(kDim);
  return root;
}

void BuildTravelPopUp(Scene& scene, GameObject* root, EarthMapControl* control) {
  GameObject* popUpObject = Backdrop(scene, root, "TravelPopUp");
  auto* popUp = popUpObject->AddComponent<TravelPopUp>();
  GameObject* panel = Box(scene, popUpObject, "Panel", {0.5f, 0.5f}, {0, 0}, {600, 420});
  panel->AddComponent<Image>()->Sprite(SceneArt::Picture("UI/panel_popup"));
  Text* question = Label(scene, panel, "Question", {0.5f, 0.5f}, {0, 60}, {520, 180}, 38);
  popUp->sYesButton = PlateButton(scene, panel, "YesButton", "UI/plate_yes", {0.5f, 0.5f}, {-135, -120}, {240, 96},
                                  LangText::Yes, nullptr);
  popUp->sNoButton = PlateButton(scene, panel, "NoButton", "UI/plate_no", {0.5f, 0.5f}, {135, -120}, {240, 96},
                                 LangText::No, nullptr);
  control->sTravelOkPopUp = popUpObject;
  control->sTravelOkPopUpText = question;
}

void BuildPassport(Scene& scene, GameObject* root, CategoryView* view) {
  GameObject* overlay = Backdrop(scene, root, "AllClear");
  view->objAllClear = overlay;
  Image* closed = Picture(scene, overlay, "PassportOne", "UI/passport_closed", {0, 0}, {300, 400});
  Image* open = Picture(scene, overlay, "PassportTwo", "UI/passport_open", {0, 0}, {640, 440});
  // A small stamp for every region on the left page, the new one dropping on the right.
  int n = 0;
  for (MapRegion* region : view->sRegionObjects ? view->sRegionObjects->GetComponentsInChildren<MapRegion>(true)
                                                : std::vector<MapRegion*>{}) {
    Vec2 at{-245.0f + 85 * static_cast<float>(n % 3), 120.0f - 105 * static_cast<float>(n / 3)};
    Image* small = Picture(scene, &open->GetGameObject(), "Stamp_" + region->RegionName(), "UI/stamp", at, {72, 72});
    Text* name = Label(scene, &small->GetGameObject(), "Name", {0.5f, 0.5f}, {0, -44}, {100, 16}, 12);
    name->Content(region->sCountryName);
    name->Wrap(false);
    if (auto* label = region->sRegionText ? region->sRegionText->GetComponent<GlobalTextScriptUI>() : nullptr)
      name->GetGameObject().AddComponent<GlobalTextScriptUI>()->TextID = label->TextID;
    small->GetGameObject().SetActive(false);
    view->sRegionStamps.emplace_back(region, &small->GetGameObject());
    ++n;
  }
  Image* stamp = Picture(scene, &open->GetGameObject(), "PassportStamp", "UI/passport_stamp", {160, -10}, {180, 180});
  // Over the passport and clear of it: the closed one grows to twice its size as it opens.
  TableLabel(scene, overlay, "Title", {0.5f, 0.5f}, {0, 470}, {640, 80}, 48, LangText::JourneyComplete, Color::White());
  view->objpassPortOne = &closed->GetGameObject();
  view->objpassPortTwo = &open->GetGameObject();
  view->objpassPortStamp = &stamp->GetGameObject();
}

}  // namespace

CategoryView* MapScreen::Build(Scene& scene, GameObject* canvas, ViewController* viewController) {
  GameObject* root = Stretched(scene, canvas, "CategoryView");
  root->SetActive(false);
  auto* view = root->AddComponent<CategoryView>();
  view->sViewController = viewController;

  GameObject* sea = Stretched(scene, root, "Sea");
  sea->Tag("EarthMapBackground");
  sea->AddComponent<Image>()->Color(kSea);

  std::optional<WorldMapContent> content = WorldMapContent::Load(Engine::Current().GetResources());
  Vec2 size = content ? content->size : Vec2{1800, 900};
  GameObject* map = Box(scene, root, "EarthMap", {0.5f, 0.5f}, {0, 0}, size);
  map->Tag("EarthMap");
  map->GetTransform().LocalScale({EarthMapControl::MAPMINSCALESIZE, EarthMapControl::MAPMINSCALESIZE, 1});
  map->AddComponent<Image>()->Color(kClear);
  auto* control = map->AddComponent<EarthMapControl>();
  control->sViewController = viewController;
  view->sEarthMap = control;
  view->sEarthMapInit = map->AddComponent<EarthMapInit>();
  if (content) BuildTiles(scene, map, *content);
  BuildWaves(scene, map);
  BuildWhale(scene, map);
  BuildClouds(scene, map);
  if (content) BuildMarkers(scene, map, *content, view, viewController);
  control->sRegionObjects = view->sRegionObjects;
  // The pinch log, for looking at gestures on a device; never shown in play.
  control->sTestTextUI = Label(scene, root, "PinchLog", {0, 0}, {0, 0}, {0, 0}, 1);
  control->sTestTextUI->GetGameObject().SetActive(false);

  // The score bar: its backdrop keeps the map from taking the bar's touches.
  GameObject* hud = Stretched(scene, root, "HudUI");
  hud->SetActive(false);
  GameObject* bar = Box(scene, hud, "HubBg", {0.5f, 1}, {0, 0}, {2400, 128}, {0.5f, 1});
  bar->AddComponent<Image>()->Color(kBar);
  // The score in the middle of the bar, after a star.
  Picture(scene, hud, "ScoreStar", "UI/star_filled", {-90, -64}, {64, 64}, {0.5f, 1});
  view->sScoreText = Label(scene, hud, "ScoreText", {0.5f, 1}, {50, -64}, {200, 64}, 42);
  view->sScoreText->HorizontalAlign(TextDraw::Align::Start);
  GameObject* option = Box(scene, hud, "OptionButton", {1, 1}, {-64, -64}, {96, 96});
  option->AddComponent<Image>()->Sprite(SceneArt::Picture("UI/btn_option"));
  option->AddComponent<Button>()->AddListener([viewController] {
    if (viewController) viewController->ShowOptionPopUp();
  });
  view->sHudUI = hud;

  // The title, until the start tap sends it to the corner; over the score
  // bar. Both are laid out in the design's 720 units across, centred, so
  // the title stays in the middle of a wide window; the title's place and
  // the corner's compare as they share that frame.
  GameObject* frame = SceneUi::Screen(scene, "TitleFrame", root);
  GameObject* corner = Box(scene, frame, "MovePosition", {0, 1}, {100, -62}, {0, 0});
  Image* title = Picture(scene, frame, "Title", "UI/title_logo", {360, -290}, {560, 350}, {0, 1});
  title->PreserveAspect(true);
  view->sMovePositionObject = corner;
  view->sTitleObject = &title->GetGameObject();
  Button* start = PlateButton(scene, root, "StartButton", "UI/plate_button", {0.5f, 0}, {0, 300}, {360, 120},
                              LangText::TapToStart, [view] { view->OnClickTapToStartButton(); });
  view->sStartButtonObject = &start->GetGameObject();
  // Above the banner the title shows.
  view->creditText = Label(scene, root, "CreditText", {0.5f, 0}, {0, 150}, {680, 64}, 20);
  view->creditText->Bold(false);


  view->sZoomObject = BuildZoomHint(scene, root);
  GameObject* hint = Box(scene, root, "FirstStartDescriptPopUp", {0.5f, 0}, {0, 200}, {600, 150});
  hint->SetActive(false);
  hint->AddComponent<Image>()->Sprite(SceneArt::Picture("UI/panel_popup"));
  TableLabel(scene, hint, "Text", {0.5f, 0.5f}, {0, 0}, {540, 120}, 30, LangText::FirstStartHint)->Wrap(true);
  view->sFirstStartDescriptPopUp = hint;
  control->sFirstStartDescriptPopUp = hint;

  BuildTravelPopUp(scene, root, control);
  BuildPassport(scene, root, view);
  return view;
}

void MapScreen::Show(CategoryView& view) {
  if (view.creditText) view.creditText->Content(LangManager::GetString(LangText::CreditsLine));
  view.GetGameObject().SetActive(true);
}
