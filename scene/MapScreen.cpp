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
#include "engine/ui/Focusable.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "records/GameDefine.h"
#include "scene/SceneArt.h"
#include "scene/SceneUi.h"
#include "scene/WorldMapContent.h"
#include "shell/ViewController.h"
#include "text/GlobalTextScriptUI.h"
#include "text/LangManager.h"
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

// The marker picture's size in map units; its pivot is the pin's tip.
constexpr Vec2 kMarkerSize{28, 35};
constexpr Vec2 kCentre = SceneUi::kCentre;
// The map's pictures let taps through to the map below them.
constexpr PictureLook kDecor{.raycast = false};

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
      tiles->sTiles.push_back(
          {tile, content.TileName(row, column), static_cast<int>(px.width), static_cast<int>(px.height)});
    }
  }
}

// Waves on open sea: three pictures in a row stepping through four.
void BuildWaves(Scene& scene, GameObject* map) {
  GameObject* root = SceneUi::Fill(scene, "Waves", map);
  const Vec2 places[] = {{-700, 150}, {-160, 60}, {380, -140}, {-540, -210}, {780, -40}};
  std::vector<std::shared_ptr<Sprite>> cycle;
  for (const char* name : {"UI/wave_1", "UI/wave_2", "UI/wave_3", "UI/wave_4"})
    cycle.push_back(SceneArt::Picture(name));
  int n = 0;
  for (Vec2 place : places) {
    GameObject* object = SceneUi::Box(scene, "Wave" + std::to_string(++n), root, kCentre, place, {120, 12});
    auto* wave = object->AddComponent<Wave>();
    wave->sWaveImages = cycle;
    GameObject** slots[] = {&wave->sWave1Object, &wave->sWave2Object, &wave->sWave3Object};
    for (int i = 0; i < 3; ++i) {
      Image* picture = SceneUi::Picture(scene, "Picture" + std::to_string(i + 1), object, "UI/wave_1", kCentre,
                                        {-40.0f + 40 * i, 0}, {36, 9}, kDecor);
      *slots[i] = &picture->GetGameObject();
    }
  }
  root->AddComponent<Waves>();
}

// Limits are siblings of what they bound, so their layout positions compare.
GameObject* Limit(Scene& scene, GameObject* parent, const std::string& name, Vec2 position) {
  return SceneUi::Box(scene, name, parent, kCentre, position, {0, 0});
}

void BuildWhale(Scene& scene, GameObject* map) {
  GameObject* sea = SceneUi::Fill(scene, "WhaleSea", map);
  GameObject* left = Limit(scene, sea, "WhaleLeftLimit", {-830, -70});
  GameObject* right = Limit(scene, sea, "WhaleRightLimit", {-610, -70});
  GameObject* object = SceneUi::Box(scene, "Whale", sea, kCentre, {-830, -70}, {48, 30});
  Image* water = SceneUi::Picture(scene, "Water", object, "UI/whale_ring", kCentre, {0, -12}, {44, 13}, kDecor);
  Image* body = SceneUi::Picture(scene, "WhaleImage", object, "UI/whale", kCentre, {0, 0}, {48, 30}, kDecor);
  GameObject* spoutRoot = SceneUi::Box(scene, "SpoutRoot", object, kCentre, {10, 12}, {0, 0});
  Image* spout = SceneUi::Picture(scene, "Spout", spoutRoot, "UI/whale_spout", kCentre, {0, 0}, {16, 19}, kDecor);
  spout->GetGameObject().AddComponent<WhaleBreathe>();
  auto* whale = object->AddComponent<Whale>();
  whale->sWhaleImage = &body->GetGameObject();
  whale->sWaterImage = &water->GetGameObject();
  whale->sLeftLimitXObject = left;
  whale->sRightLimitXObject = right;
  whale->state(Whale::APPEAR);
}

void BuildClouds(Scene& scene, GameObject* map) {
  GameObject* sky = SceneUi::Fill(scene, "Clouds", map);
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
    Image* image = SceneUi::Picture(scene, name, sky, "UI/cloud_1", kCentre, c.start, {96, 48}, kDecor);
    image->Color(SceneArt::kMist);
    auto* cloud = image->GetGameObject().AddComponent<Cloud>();
    cloud->sLeftLimitXObject = left;
    cloud->sRightLimitXObject = right;
    cloud->sClouds = pictures;
  }
}

void BuildMarkers(Scene& scene, GameObject* map, const WorldMapContent& content, CategoryView* view,
                  ViewController* viewController) {
  GameObject* regions = SceneUi::Box(scene, "Regions", map, kCentre, {0, 0}, {0, 0});
  view->sRegionObjects = regions;
  std::vector<std::shared_ptr<Sprite>> states;
  for (const char* name : {"UI/marker_closed", "UI/marker_first_travel", "UI/marker_travelled", "UI/marker_travelling",
                           "UI/marker_complete"})
    states.push_back(SceneArt::Picture(name));
  for (const WorldMapContent::Region& region : content.regions) {
    // The marker stands on its place: the picture's tip rests there.
    GameObject* object =
        SceneUi::Box(scene, region.name, regions, kCentre, region.position - Vec2{0, MapRegion::kRestY}, {0, 0});
    // Behind the pin, round its tip: the glow of a place to start the first journey from.
    Image* glow = SceneUi::Picture(scene, "Glow", object, "UI/marker_glow", kCentre, {0, MapRegion::kRestY + 6},
                                   {76, 76}, kDecor);
    glow->GetGameObject().SetActive(false);
    GameObject* picture =
        SceneUi::Box(scene, "StateImage", object, kCentre, {0, MapRegion::kRestY}, kMarkerSize, Vec2{0.5f, 0});
    picture->Tag("Region");
    // The map reads its own taps; the mark lets the keyboard's focus stop here.
    picture->AddComponent<Focusable>();
    picture->AddComponent<Image>()->Sprite(states[MapRegion::FIRSTTRAVEL]);
    Text* name = SceneUi::Label(scene, "Name", object, kCentre, {0, MapRegion::kRestY - 10}, {170, 18}, 12);
    name->Wrap(false);
    name->Content(region.title.empty() ? region.name : region.title);
    // In the player's language, and again when it changes.
    if (region.textId >= 0) {
      name->GetGameObject().AddComponent<GlobalTextScriptUI>()->TextID = region.textId;
      LangManager::RegionTextIDs[region.name] = region.textId;
    }
    // The stages cleared, under the name once travelled.
    Text* progress = SceneUi::Label(scene, "Progress", object, kCentre, {0, MapRegion::kRestY - 25}, {90, 15}, 11,
                                    {.color = SceneArt::kSoftInk});
    progress->Wrap(false);
    progress->GetGameObject().SetActive(false);
    auto* marker = object->AddComponent<MapRegion>();
    marker->sRegionName = region.name;
    marker->sCountryName = name->Content();
    marker->sTotalStageCount = region.stages;
    marker->sViewController = viewController;
    marker->sMap = map;
    marker->sStateImages = states;
    marker->sStateImage = picture;
    marker->sRegionText = name;
    marker->sProgressText = progress;
    marker->sGlow = &glow->GetGameObject();
    marker->_stageImageRectTransform = picture->GetComponent<RectTransform>();
  }
}

// The zoom hint: spread, then pinch, over and over.
GameObject* BuildZoomHint(Scene& scene, GameObject* root) {
  GameObject* hint = SceneUi::Box(scene, "ZoomHint", root, {1, 0}, {-110, 420}, {160, 160}, kCentre);
  Image* in = SceneUi::Picture(scene, "ZoomIn", hint, "UI/zoom_hint_in", kCentre, {0, 0}, {160, 160}, kDecor);
  Image* out = SceneUi::Picture(scene, "ZoomOut", hint, "UI/zoom_hint_out", kCentre, {0, 0}, {160, 160}, kDecor);
  auto* marks = hint->AddComponent<ZoomInAnimation>();
  marks->zoomin = &in->GetGameObject();
  marks->zoomout = &out->GetGameObject();
  auto* outHalf = out->GetGameObject().AddComponent<ZoomOutAnimation>();
  auto* animator = hint->AddComponent<Animator>();
  // One mark shows at every moment, and each takes over at the size the
  // other left: no frame without a mark, none with a jump.
  Timeline loop(2.4f, true);
  loop.LocalScale("ZoomIn", {{0, {0.9f, 0.9f, 1}}, {1.2f, {1.1f, 1.1f, 1}, Ease::InOutQuad}})
      .LocalScale("ZoomOut", {{1.2f, {1.1f, 1.1f, 1}}, {2.4f, {0.9f, 0.9f, 1}, Ease::InOutQuad}})
      .Event(0, "ZoomOutAnimationFinished")
      .Event(0, "ZoomInAnimationStart")
      .Event(1.2f, "ZoomInAnimationFinished")
      .Event(1.2f, "ZoomOutAnimationStart");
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
  GameObject* root = SceneUi::Fill(scene, name, parent);
  root->SetActive(false);
  GameObject* shield = SceneUi::Fill(scene, "HubBg", root);
  shield->AddComponent<Image>()->Color(SceneArt::kDim);
  return root;
}

void BuildTravelPopUp(Scene& scene, GameObject* root, EarthMapControl* control) {
  GameObject* popUpObject = Backdrop(scene, root, "TravelPopUp");
  auto* popUp = popUpObject->AddComponent<TravelPopUp>();
  GameObject* panel =
      &SceneUi::Picture(scene, "Panel", popUpObject, "UI/panel_popup", kCentre, {0, 0}, {600, 420})->GetGameObject();
  Text* question = SceneUi::Label(scene, "Question", panel, kCentre, {0, 60}, {520, 180}, 38);
  popUp->sYesButton = SceneUi::PlateButton(scene, "YesButton", panel, "UI/plate_yes", kCentre, {-135, -120}, {240, 96},
                                           LangText::Yes, nullptr, SceneUi::kMapPlate);
  popUp->sNoButton = SceneUi::PlateButton(scene, "NoButton", panel, "UI/plate_no", kCentre, {135, -120}, {240, 96},
                                          LangText::No, nullptr, SceneUi::kMapPlate);
  control->sTravelOkPopUp = popUpObject;
  control->sTravelOkPopUpText = question;
}

void BuildPassport(Scene& scene, GameObject* root, CategoryView* view) {
  GameObject* overlay = Backdrop(scene, root, "AllClear");
  view->objAllClear = overlay;
  // Opened from the map bar, a tap anywhere closes it.
  overlay->Child(0)->AddComponent<Button>()->AddListener([view] { view->ClosePassport(); });
  Image* closed =
      SceneUi::Picture(scene, "PassportOne", overlay, "UI/passport_closed", kCentre, {0, 0}, {300, 400}, kDecor);
  Image* open =
      SceneUi::Picture(scene, "PassportTwo", overlay, "UI/passport_open", kCentre, {0, 0}, {700, 480}, kDecor);
  // Every region's place across the two pages, four a row, its name under it.
  constexpr float kColumnX[] = {-246, -82, 82, 246};
  size_t n = 0;
  for (MapRegion* region : view->sRegionObjects ? view->sRegionObjects->GetComponentsInChildren<MapRegion>(true)
                                                : std::vector<MapRegion*>{}) {
    Vec2 at{kColumnX[n % 4], 120.0f - 200 * static_cast<float>(n / 4)};
    GameObject* place =
        SceneUi::Box(scene, "Stamp_" + region->RegionName(), &open->GetGameObject(), kCentre, at, {150, 96});
    SceneUi::Picture(scene, "Stamp", place, "UI/stamp", kCentre, {0, 0}, {96, 96}, kDecor);
    Text* name = SceneUi::Label(scene, "Name", place, kCentre, {0, -78}, {150, 56}, 22);
    name->Content(region->sCountryName);
    name->Wrap(true);
    if (auto* label = region->sRegionText ? region->sRegionText->GetComponent<GlobalTextScriptUI>() : nullptr)
      name->GetGameObject().AddComponent<GlobalTextScriptUI>()->TextID = label->TextID;
    place->SetActive(false);
    view->sRegionStamps.emplace_back(region, place);
    ++n;
  }
  // The new stamp, as large as a region's place, drops onto that place.
  Image* stamp = SceneUi::Picture(scene, "PassportStamp", &open->GetGameObject(), "UI/passport_stamp", kCentre,
                                  {170, 0}, {96, 96}, kDecor);
  // Just over the open passport, as the hint to close it is just under it:
  // higher up it ran into the map bar's plates, which the veil only dims.
  // (The closed passport's pop to twice its size passes over it in a blink.)
  view->sPassportTitle = SceneUi::TextLabel(scene, "Title", overlay, kCentre, {0, 310}, {640, 80}, 48,
                                            LangText::JourneyComplete, {.color = Color::White()})
                             ->GetGameObject()
                             .GetComponent<GlobalTextScript>();
  Text* close = SceneUi::TextLabel(scene, "CloseHint", overlay, kCentre, {0, -300}, {600, 60}, 32,
                                   LangText::TapToContinue, {.color = Color::White()});
  view->sPassportCloseHint = &close->GetGameObject();
  view->sPassportCloseHint->SetActive(false);
  view->objpassPortOne = &closed->GetGameObject();
  view->objpassPortTwo = &open->GetGameObject();
  view->objpassPortStamp = &stamp->GetGameObject();
}

}  // namespace

CategoryView* MapScreen::Build(Scene& scene, GameObject* canvas, ViewController* viewController) {
  GameObject* root = SceneUi::Fill(scene, "CategoryView", canvas);
  root->SetActive(false);
  auto* view = root->AddComponent<CategoryView>();
  view->sViewController = viewController;

  GameObject* sea = SceneUi::Fill(scene, "Sea", root);
  sea->Tag("EarthMapBackground");
  sea->AddComponent<Image>()->Color(SceneArt::kSea);

  std::optional<WorldMapContent> content = WorldMapContent::Load(Engine::Current().GetResources());
  Vec2 size = content ? content->size : Vec2{1800, 900};
  GameObject* map = SceneUi::Box(scene, "EarthMap", root, kCentre, {0, 0}, size);
  map->Tag("EarthMap");
  map->GetTransform().LocalScale({EarthMapControl::MAPMINSCALESIZE, EarthMapControl::MAPMINSCALESIZE, 1});
  map->AddComponent<Image>()->Color(SceneArt::kClear);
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
  control->sTestTextUI = SceneUi::Label(scene, "PinchLog", root, {0, 0}, {0, 0}, {0, 0}, 1, {}, kCentre);
  control->sTestTextUI->GetGameObject().SetActive(false);

  // The score bar: its backdrop keeps the map from taking the bar's touches.
  GameObject* hud = SceneUi::Fill(scene, "HudUI", root);
  hud->SetActive(false);
  GameObject* bar = SceneUi::Box(scene, "HubBg", hud, {0.5f, 1}, {0, 0}, {2400, 128});
  bar->AddComponent<Image>()->Color(SceneArt::kBar);
  // The bar's items keep together in the design's 720 units across, with
  // the title's emblem, however wide the window: the score after a star,
  // then the passport, the ranking (GameScene) and the options.
  GameObject* items = SceneUi::Screen(scene, "HudBar", hud);
  SceneUi::Picture(scene, "ScoreStar", items, "UI/star_filled", {0.5f, 1}, {-112, -64}, {56, 56}, kDecor, kCentre);
  view->sScoreText = SceneUi::Label(scene, "ScoreText", items, {0.5f, 1}, {-80, -64}, {136, 64}, 40,
                                    {.align = TextDraw::Align::Start}, Vec2{0, 0.5f});
  view->sPassportButton = &SceneUi::PictureButton(
                               scene, "PassportButton", items, "UI/passport_closed", {1, 1}, {-252, -64}, {66, 88},
                               [view] { view->OpenPassport(); }, {.preserveAspect = true}, kCentre)
                               ->GetGameObject();
  SceneUi::PictureButton(
      scene, "OptionButton", items, "UI/btn_option", {1, 1}, {-60, -64}, {88, 88},
      [viewController] {
        if (viewController) viewController->ShowOptionPopUp();
      },
      {}, kCentre);
  view->sHudUI = hud;

  // The title, until the start tap sends it to the corner; over the score
  // bar. Both are laid out in the design's 720 units across, centred, so
  // the title stays in the middle of a wide window; the title's place and
  // the corner's compare as they share that frame.
  GameObject* frame = SceneUi::Screen(scene, "TitleFrame", root);
  GameObject* corner = SceneUi::Box(scene, "MovePosition", frame, {0, 1}, {100, -62}, {0, 0}, kCentre);
  Image* title = SceneUi::Picture(scene, "Title", frame, "UI/title_logo", {0, 1}, {360, -290}, {560, 350},
                                  {.raycast = false, .preserveAspect = true}, kCentre);
  view->sMovePositionObject = corner;
  view->sTitleObject = &title->GetGameObject();
  Button* start = SceneUi::PlateButton(
      scene, "StartButton", root, "UI/plate_button", {0.5f, 0}, {0, 300}, {360, 120}, LangText::TapToStart,
      [view] { view->OnClickTapToStartButton(); }, SceneUi::kMapPlate, kCentre);
  view->sStartButtonObject = &start->GetGameObject();
  // Above the banner the title shows.
  view->creditText =
      SceneUi::Label(scene, "CreditText", root, {0.5f, 0}, {0, 150}, {680, 64}, 20, {.bold = false}, kCentre);

  view->sZoomObject = BuildZoomHint(scene, root);
  GameObject* hint = &SceneUi::Picture(scene, "FirstStartDescriptPopUp", root, "UI/panel_popup", {0.5f, 0}, {0, 200},
                                       {600, 150}, {}, kCentre)
                          ->GetGameObject();
  hint->SetActive(false);
  // Inside the panel's dashed frame (520 units across).
  SceneUi::TextLabel(scene, "Text", hint, kCentre, {0, 0}, {510, 120}, 30, LangText::FirstStartHint)->Wrap(true);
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
