/*
 * Pans and zooms the world map from touches and keys, opens a tapped region and keeps the markers'
 * travel states in step with the stored records. Update handles input only while _inputOK is set;
 * a tap clears it, and the end of the marker's move or the travel question sets it again. Panning
 * needs the picture's pivot in its centre, while zooming moves the pivot to the focus, so
 * SetEarthMapPivotDefault comes before a pan. The methods that change travel states set marker and
 * record together and fill _regions themselves, so they do not depend on Start.
 */
#include "worldmap/EarthMapControl.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/Platform.h"
#include "engine/input/Camera.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusRing.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "records/GameDefine.h"
#include "records/RegionClearStageData.h"
#include "sound/SoundManager.h"
#include "text/LangManager.h"
#include "worldmap/MapRegion.h"

using namespace engine;

namespace {

// The casts are needed because tolower is undefined for negative values, which the bytes of
// non-ASCII letters can be where char is signed.
bool SameLetters(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string FormatGeneral(float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
  return buffer;
}

}  // namespace

std::string EarthMapControl::TravelOkPopUpText() const {
  return sTravelOkPopUpText ? sTravelOkPopUpText->Content() : std::string();
}

void EarthMapControl::TravelOkPopUpText(const std::string& text) {
  if (sTravelOkPopUpText) sTravelOkPopUpText->Content(text);
}

void EarthMapControl::Start() {
  _rectTransform = GetComponent<RectTransform>();
  _earthImage = GetComponent<Image>();
  _canvas = GetGameObject().GetComponentInParent<Canvas>();
  // Only logged here; Update returns early without them, so the map stays still.
  if (!_rectTransform || !_canvas) Log::Error("EarthMapControl needs the map picture's rectangle on a canvas");
  FillRegions();
}

// Looks the rectangle up itself, because _rectTransform is filled only by Start and a dump may be
// wanted before that.
void EarthMapControl::Dump(nlohmann::ordered_json& out) const {
  auto* rect = GetComponent<RectTransform>();
  Vec2 a = rect ? rect->AnchoredPosition() : Vec2{}, p = rect ? rect->Pivot() : Vec2{};
  out["enabled"] = Enabled();
  out["scale"] = GetTransform().LocalScale().x;
  out["position"] = {a.x, a.y};
  out["pivot"] = {p.x, p.y};
  out["inputOK"] = _inputOK;
  out["travelQuestion"] = PopUpShown();
  // Each marker's travel state and, for a script to tap it, its picture's place.
  nlohmann::ordered_json regions = nlohmann::ordered_json::object();
  nlohmann::ordered_json markers = nlohmann::ordered_json::object();
  // What each marker tells the player: its stages cleared, its glow.
  nlohmann::ordered_json progress = nlohmann::ordered_json::object();
  nlohmann::ordered_json glowing = nlohmann::ordered_json::array();
  Vec2 screen = GetEngine().GetPlatform().ScreenSize();
  if (sRegionObjects)
    for (MapRegion* region : sRegionObjects->GetComponentsInChildren<MapRegion>(true)) {
      regions[region->RegionName()] = static_cast<int>(region->CurrentState());
      auto* picture = region->sStateImage ? region->sStateImage->GetComponent<RectTransform>() : nullptr;
      // A marker that is switched off, such as a region left off the map, still has a state in the
      // dump but no place to tap.
      if (picture && region->GetGameObject().ActiveInHierarchy())
        markers[region->RegionName()] = ReferenceRect(picture->ScreenRect(), screen);
      if (region->sProgressText && region->sProgressText->GetGameObject().ActiveSelf())
        progress[region->RegionName()] = region->sProgressText->Content();
      if (region->Glowing()) glowing.push_back(region->RegionName());
    }
  out["regions"] = std::move(regions);
  out["markers"] = std::move(markers);
  out["progress"] = std::move(progress);
  out["glowing"] = std::move(glowing);
}

// The list is collected on first use and then kept, so markers added later are not seen. An empty
// result is not kept: the next call looks again.
void EarthMapControl::FillRegions() {
  if (_regions.empty() && sRegionObjects) _regions = sRegionObjects->GetComponentsInChildren<MapRegion>(true);
}

void EarthMapControl::Update() {
  if (!_rectTransform || !_canvas) return;
  // The screen in world units (100 map units each), from the canvas the map
  // lies on, so the bounds hold on every window and after a resize.
  _screenSize = _canvas->Size() / 100.0f;
  // Input rests under the options pop-up and while a tapped region is opening, but the screen size
  // above is kept current all the same.
  if (sViewController && sViewController->isShowOptionPopUp()) return;
  if (!_inputOK) return;
  TouchInputProcess();
  KeyInputProcess();
}

// Steers the map only when the middle of the screen hits the map or a region. CheckHitUITarget
// finds nothing there when another canvas lies in front, and the keys are then left untaken.
void EarthMapControl::KeyInputProcess() {
  // Under a pop-up (the travel question, the exit question) the arrows move
  // the focus ring over its buttons instead.
  if (PopUpShown() || !CheckHitUITarget(GetEngine().MainCamera().ScreenSize() * 0.5f)) return;
  Input& input = GetEngine().GetInput();
  Vec2 d;
  // The view moves the arrow's way, so the picture moves the other.
  if (input.TakeKey(KeyCode::Left)) d.x += kKeyPanStep;
  if (input.TakeKey(KeyCode::Right)) d.x -= kKeyPanStep;
  if (input.TakeKey(KeyCode::Up)) d.y -= kKeyPanStep;
  if (input.TakeKey(KeyCode::Down)) d.y += kKeyPanStep;
  // Left and right taken in the same frame add up to zero, and then the pivot and position stay as
  // they are.
  if (d != Vec2()) {
    SetEarthMapPivotDefault();
    PanBy(d);
  }
  // The press has to stay readable through the whole loop, so both keys are taken only after it.
  // ZoomOut enlarges the picture and ZoomIn shrinks it, which is why Plus calls ZoomOut.
  for (int i = 0; i < kKeyZoomSteps; ++i) {
    if (input.KeyPressed(KeyCode::Plus)) ZoomOut();
    if (input.KeyPressed(KeyCode::Minus)) ZoomIn();
  }
  input.TakeKey(KeyCode::Plus);
  input.TakeKey(KeyCode::Minus);
  GetEngine().Focus().OfferWorld(std::nullopt);
}

void EarthMapControl::PanBy(Vec2 d) {
  // The limits depend on the scale and the screen size, both of which may have changed since the
  // last pan.
  CalcualteMovingSize();
  Vec2 q = _rectTransform->AnchoredPosition() + d;
  float x = q.x >= LIMITLEFTX ? LIMITLEFTX : q.x <= LIMITRIGHTX ? LIMITRIGHTX : q.x;
  float y = q.y >= LIMITTOPY ? LIMITTOPY : q.y <= LIMITBOTTOMY ? LIMITBOTTOMY : q.y;
  _rectTransform->AnchoredPosition({x, y});
}

bool EarthMapControl::PopUpShown() const { return sTravelOkPopUp && sTravelOkPopUp->ActiveSelf(); }

Vec2 EarthMapControl::PictureSize() const {
  Rect r = _rectTransform->LocalRect();
  return {r.width, r.height};
}

// Moves the origin to the middle of the canvas, so that the result can be compared directly with
// the picture's anchored position, as the zoom does.
Vec2 EarthMapControl::ScreenToMap(Vec2 screen) const {
  Vec2 canvas = _canvas->ScreenToCanvasPoint(screen);
  return canvas - _canvas->Size() * 0.5f;
}

void EarthMapControl::TouchInputProcess() {
  int count = GetEngine().GetInput().TouchCount();
  if (count == 1) {
    SingleTouch();
  } else if (count == 2) {
    // A second finger rules out a tap for the rest of the gesture; only a new press on a region
    // clears the flag.
    _tapSpoiled = true;
    Pinch();
  }
}

void EarthMapControl::SingleTouch() {
  const Touch& touch = GetEngine().GetInput().GetTouch(0);
  if (touch.phase == TouchPhase::Began) {
    if (PopUpShown()) return;
    if (sFirstStartDescriptPopUp && sFirstStartDescriptPopUp->ActiveSelf()) sFirstStartDescriptPopUp->SetActive(false);
    SetEarthMapPivotDefault();
    // A drag left over from a finger lifted while input was ignored must not
    // carry on with this one.
    _isDrag = false;
    // Stays set unless the press lands on a region, so a press on the plain map can only drag.
    _tapSpoiled = true;
    _clickTarget = CheckHitUITarget(touch.position);
    if (GameObject* target = _clickTarget.Get()) {
      if (target->CompareTag("Region")) {
        _tapSpoiled = false;
        _pressPosition = touch.position;
        if (GameObject* marker = target->Parent())
          if (auto* region = marker->GetComponent<MapRegion>()) region->Press();
      }
      _isDrag = true;
      // Follows the finger with each drag step, while _pressPosition stays at the first contact to
      // measure how far the finger has strayed.
      _clickPosition = touch.position;
    }
    return;
  }
  if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
    bool tap = touch.phase == TouchPhase::Ended && !_tapSpoiled && _clickTarget &&
               (touch.position - _pressPosition).Length() <= kTapSlop;
    _isDrag = false;
    _tapSpoiled = true;
    if (tap) {
      // Switched off before the region opens, so that no further touch can pan the map or tap
      // another region during the move.
      _inputOK = false;
      ClickRegionProcess();
    }
    return;
  }
  if (touch.phase == TouchPhase::Moved && !PopUpShown() && _isDrag) {
    // Never undone within a gesture: a finger that strays and comes back to its starting point is
    // still a drag.
    if ((touch.position - _pressPosition).Length() > kTapSlop) _tapSpoiled = true;
    _movePosition = touch.position;
    // Screen pixels to map units, so the map follows the finger on any screen.
    Vec2 d = (_movePosition - _clickPosition) / _canvas->ScaleFactor();
    // Screen y grows downward, the map's upward. A finger moved by (30, 15) pixels at scale factor
    // 1.5 gives (20, 10), and the map moves by (20, -10).
    d.y = -d.y;
    PanBy(d);
    _clickPosition = _movePosition;
  }
}

void EarthMapControl::Pinch() {
  if (PopUpShown()) return;
  const Input& input = GetEngine().GetInput();
  const Touch& t0 = input.GetTouch(0);
  const Touch& t1 = input.GetTouch(1);
  Vec3 s = GetTransform().LocalScale();
  bool inRange = s.x >= MAPMINSCALESIZE && s.x <= MAPMAXSCALESIZE && s.y >= MAPMINSCALESIZE && s.y <= MAPMAXSCALESIZE;
  if ((t0.phase == TouchPhase::Moved || t1.phase == TouchPhase::Moved) && inRange) {
    float cur = (t0.position - t1.position).Length();
    // Taking deltaPosition away gives the fingers' earlier places: 200 pixels apart now and 180
    // before makes a touchDelta of 20, so the fingers are spreading.
    float prev = ((t0.position - t0.deltaPosition) - (t1.position - t1.deltaPosition)).Length();
    float touchDelta = cur - prev;
    distance_two -= touchDelta;
    if (sTestTextUI)
      sTestTextUI->Content(sTestTextUI->Content() + "distance_two = " + FormatGeneral(distance_two) +
                           ", touchDelta = " + FormatGeneral(touchDelta) + "\n");
    // The map grows and shrinks about the point between the fingers.
    Vec2 focus = ScreenToMap((t0.position + t1.position) * 0.5f);
    // The distance only chooses the direction. Each frame beyond the dead zone zooms by one fixed
    // step, however fast the fingers move.
    if (touchDelta < -kPinchDeadZone) {
      ZoomIn(focus);
    } else if (touchDelta > kPinchDeadZone) {
      ZoomOut(focus);
    }
  }
  // Panning never resumes with the finger that stays down: it would jump.
  auto lifted = [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; };
  if (lifted(t0)) {
    _movePosition = _clickPosition = t1.position;
    _isDrag = false;
  }
  if (lifted(t1)) {
    _movePosition = _clickPosition = t0.position;
    _isDrag = false;
  }
}

GameObject* EarthMapControl::CheckHitUITarget(Vec2 screen) const {
  std::vector<RaycastResult> hits = GetEngine().Events().RaycastAll(screen);
  // A pop-up on a canvas of its own in front (the exit question, say) takes
  // the touch: the map never pans or opens a region under it.
  if (!hits.empty() && hits.front().gameObject->GetComponentInParent<Canvas>() != _canvas) return nullptr;
  // HubBg blocks the map even when a region comes before it in the list, so this needs a pass of
  // its own before the tags are looked at.
  for (const RaycastResult& hit : hits)
    if (hit.gameObject->Name() == "HubBg") return nullptr;
  for (const RaycastResult& hit : hits) {
    GameObject* object = hit.gameObject;
    if (object->CompareTag("Region") || object->CompareTag("EarthMap") || object->CompareTag("EarthMapBackground"))
      return object;
  }
  return nullptr;
}

void EarthMapControl::ClickRegionProcess() {
  if (SoundManager::Manager) SoundManager::Manager->SoundPlay(SoundManager::RegionClick, true);
  SetEarthMapPivotDefault();
  GameObject* target = _clickTarget.Get();
  GameObject* parent = target ? target->Parent() : nullptr;
  MapRegion* region = parent ? parent->GetComponent<MapRegion>() : nullptr;
  if (!region) {
    Log::Error("A tapped region graphic has no region marker above it; the tap is ignored");
    // SingleTouch switched input off before this call, so it has to be given back here, or the map
    // would ignore touches from now on.
    _inputOK = true;
    return;
  }
  auto inputOK = [this] { InputOK(); };
  // Each branch needs a way to switch input on again. Four hand over inputOK; the first journey
  // does it through ShowTravelOkPopUp.
  switch (region->CurrentState()) {
    case MapRegion::NOTTRAVEL: region->MoveRegionToMiddleOfTheMap(inputOK); break;
    case MapRegion::FIRSTTRAVEL:
      region->MoveRegionToMiddleOfTheMapAndPopUp([this] { ShowTravelOkPopUp(); }, *this);
      break;
    case MapRegion::TRAVELOK: region->MoveRegionToMiddleOfTheMapAndStageViewTravelOk(inputOK); break;
    case MapRegion::TRAVELING: region->MoveRegionToMiddleOfTheMapAndStageView(inputOK); break;
    case MapRegion::TRAVELCOMPLETE: region->MoveRegionToMiddleOfTheMapAndClickAnimStageView(inputOK); break;
  }
}

// Centres the pivot without moving the picture, by shifting the position the same distance. With
// pivot x 0, position 100, scale 2 and width 500, the position becomes 100 + 0.5 * 2 * 500 = 600.
void EarthMapControl::SetEarthMapPivotDefault() {
  if (!_rectTransform) return;
  Vec2 a = _rectTransform->AnchoredPosition(), p = _rectTransform->Pivot(), size = PictureSize();
  Vec3 s = GetTransform().LocalScale();
  _rectTransform->Pivot({0.5f, 0.5f});
  _rectTransform->AnchoredPosition({a.x + (0.5f - p.x) * s.x * size.x, a.y + (0.5f - p.y) * s.y * size.y});
}

// Puts the pivot on the picture's point under focus, so that scaling leaves this point in place.
// With focus x 300, position 100, scale 2, width 500 and pivot 0.5, the new pivot is 0.5 + 200 /
// 1000 = 0.7.
void EarthMapControl::CalibrateCurrentWorldZeroBaseImagePivot(Vec2 focus) {
  if (!_rectTransform) return;
  Vec2 a = _rectTransform->AnchoredPosition(), p = _rectTransform->Pivot(), size = PictureSize();
  Vec3 s = GetTransform().LocalScale();
  _rectTransform->Pivot({p.x + (focus.x - a.x) / (s.x * size.x), p.y + (focus.y - a.y) / (s.y * size.y)});
  _rectTransform->AnchoredPosition(focus);
}

// Says how far the centre of the picture may move before an edge comes inside the screen. Scale 2,
// width 1000 and a half screen of 400 give 600 and -600. This holds for a centred pivot only.
void EarthMapControl::CalcualteMovingSize() {
  Vec3 s = GetTransform().LocalScale();
  Vec2 size = PictureSize(), half = HalfScreen();
  LIMITLEFTX = s.x * size.x * 0.5f - half.x;
  LIMITRIGHTX = -LIMITLEFTX;
  LIMITTOPY = s.y * size.y * 0.5f - half.y;
  LIMITBOTTOMY = -LIMITTOPY;
}

// Gives the upper left and lower right corners as they would be at scale c, which is not applied
// yet. For width 1000, a centred pivot at x 0 and scale 2, they lie at -1000 and 1000.
void EarthMapControl::CalculateImageTopBottom(Vec3 c, Vec2& top, Vec2& bottom) const {
  Vec2 a = _rectTransform->AnchoredPosition(), p = _rectTransform->Pivot(), size = PictureSize();
  top = {a.x - c.x * size.x * p.x, a.y + c.y * size.y * (1 - p.y)};
  bottom = {a.x + c.x * size.x * (1 - p.x), a.y - c.y * size.y * p.y};
}

void EarthMapControl::ZoomIn(Vec2 focus) { Zoom(-DELTASCALEVALUE, focus); }
void EarthMapControl::ZoomOut(Vec2 focus) { Zoom(DELTASCALEVALUE, focus); }

void EarthMapControl::Zoom(float k, Vec2 focus) {
  if (!_rectTransform) return;
  Vec3 s = GetTransform().LocalScale();
  Vec3 c{s.x + k, s.y + k, s.z};
  // Must run while the old scale is still set, since it divides by that to find the point under
  // focus.
  CalibrateCurrentWorldZeroBaseImagePivot(focus);
  Vec2 top, bottom;
  CalculateImageTopBottom(c, top, bottom);
  Vec2 half = HalfScreen(), pivot = _rectTransform->Pivot(), position = _rectTransform->AnchoredPosition();
  // An edge that would come inside the screen is held on the screen's edge.
  if (top.x >= -half.x) {
    // With the pivot on this edge, the new scale cannot pull the edge inward. If the half screen
    // is 400 and the edge would come to -380, it is held at -400 and leaves no gap of 20.
    pivot.x = 0;
    position.x = -half.x;
  } else if (bottom.x <= half.x) {
    pivot.x = 1;
    position.x = half.x;
  }
  if (top.y <= half.y) {
    pivot.y = 1;
    position.y = half.y;
  } else if (bottom.y >= -half.y) {
    pivot.y = 0;
    position.y = -half.y;
  }
  _rectTransform->Pivot(pivot);
  _rectTransform->AnchoredPosition(position);
  // Decided on the candidate, so the last step lands exactly on a limit.
  if (k < 0) {
    // The small margin absorbs rounding from repeated steps. Stopping exactly on the limit
    // matters, because Pinch ignores a scale outside the range and could not bring it back.
    GetTransform().LocalScale(c.x <= MAPMINSCALESIZE + 1e-4f ? Vec3{MAPMINSCALESIZE, MAPMINSCALESIZE, MAPMINSCALESIZE}
                                                             : c);
  } else {
    GetTransform().LocalScale(c.x >= MAPMAXSCALESIZE - 1e-4f ? Vec3{MAPMAXSCALESIZE, MAPMAXSCALESIZE, MAPMAXSCALESIZE}
                                                             : c);
  }
  // The first zoom shows that the player has found the gesture, so the guide goes and the flag is
  // cleared for good.
  if (GameDefine::FIRSTSTARTINFOOPEN()) {
    GameDefine::FIRSTSTARTINFOOPEN(false);
    if (sViewController) sViewController->SetZoomInOutOff();
  }
}

void EarthMapControl::ShowTravelOkPopUp(const std::string& regionName) {
  TravelOkPopUpText(LangManager::FillIn(LangManager::GetString(LangText::TravelQuestion), regionName));
  ShowTravelOkPopUp();
}

void EarthMapControl::ShowTravelOkPopUp() {
  // Input comes back on, but panning, pinching and the arrow keys still check PopUpShown and rest
  // until the question is closed.
  _inputOK = true;
  if (sTravelOkPopUp) sTravelOkPopUp->SetActive(true);
}

void EarthMapControl::UnShowTravelOkPopUp() {
  if (sTravelOkPopUp) sTravelOkPopUp->SetActive(false);
}

// Expects the state the named region has now. One already travelling or complete is left alone;
// otherwise it becomes TRAVELING and the region travelled until now goes back to TRAVELOK, so that
// one journey runs at a time.
void EarthMapControl::SetRegionStateAsTraveling(const std::string& regionName, MapRegion::TravelState state) {
  if (state == MapRegion::TRAVELING || state == MapRegion::TRAVELCOMPLETE) return;
  FillRegions();
  if (state == MapRegion::FIRSTTRAVEL || state == MapRegion::TRAVELOK) {
    for (MapRegion* region : _regions) {
      // Upper and lower case do not matter here, unlike in the methods below, which compare names
      // exactly.
      bool same = SameLetters(region->RegionName(), regionName);
      if (!same && region->CurrentState() == MapRegion::TRAVELING) {
        region->CurrentState(MapRegion::TRAVELOK);
        RegionClearStageData::SetRegionStateNotSave(region->RegionName(), MapRegion::TRAVELOK);
      } else if (same) {
        region->CurrentState(MapRegion::TRAVELING);
        RegionClearStageData::SetRegionStateNotSave(region->RegionName(), MapRegion::TRAVELING);
      }
    }
  }
  RegionClearStageData::SetRegionStateAllSave();
}

void EarthMapControl::SetClearRegionAfterSelectAllRegion(const std::string& clearRegionName) {
  FillRegions();
  for (MapRegion* region : _regions) {
    // Only the region being travelled can be completed; with another state or another spelling of
    // the name, no marker changes.
    if (region->CurrentState() == MapRegion::TRAVELING && region->RegionName() == clearRegionName) {
      region->CurrentState(MapRegion::TRAVELCOMPLETE);
      RegionClearStageData::SetRegionStateNotSave(region->RegionName(), MapRegion::TRAVELCOMPLETE);
      break;
    }
  }
  RegionClearStageData::SetRegionStateAllSave();
}

void EarthMapControl::allRegionsSelectOk() {
  FillRegions();
  for (MapRegion* region : _regions) {
    if (region->CurrentState() == MapRegion::NOTTRAVEL) region->CurrentState(MapRegion::TRAVELOK);
    // Written for each region, changed or not, so the records end up equal to what the markers
    // show.
    RegionClearStageData::SetRegionStateNotSave(region->RegionName(), region->CurrentState());
  }
  RegionClearStageData::SetRegionStateAllSave();
}

// Settles a choice among the open regions: of those in TRAVELOK, the named one becomes TRAVELING
// and the others go back to NOTTRAVEL. Regions in other states keep them.
void EarthMapControl::LockRegionExceptParameter(const std::string& exceptRegion) {
  FillRegions();
  for (MapRegion* region : _regions) {
    if (region->CurrentState() != MapRegion::TRAVELOK) continue;
    region->CurrentState(region->RegionName() == exceptRegion ? MapRegion::TRAVELING : MapRegion::NOTTRAVEL);
    RegionClearStageData::SetRegionStateNotSave(region->RegionName(), region->CurrentState());
  }
  RegionClearStageData::SetRegionStateAllSave();
}

// Locks the one region whose name equals exceptRegion and leaves the others as they are; an
// unknown name changes nothing.
void EarthMapControl::LockRegion(const std::string& exceptRegion) {
  FillRegions();
  for (MapRegion* region : _regions) {
    if (region->RegionName() != exceptRegion) continue;
    region->CurrentState(MapRegion::NOTTRAVEL);
    RegionClearStageData::SetRegionStateAfterSave(region->RegionName(), MapRegion::NOTTRAVEL);
    return;
  }
}
