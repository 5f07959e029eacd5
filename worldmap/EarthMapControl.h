// The world map's controller: one finger pans the map picture, a pinch
// zooms it between 1.5 and 3, a tap on a region marker starts that region's
// selection sequence. The picture always covers the screen while the player
// moves it. It also owns the travel question and the operations that change
// the travel states of every region at once.
//
// Geometry, in map units (one per canvas unit) from the screen's centre, y
// up: the picture's rectangle sits with its pivot p at its position A, has
// the scale s and the size W x H at scale 1. Its left edge is at
// A.x - p.x s.x W, its right edge at A.x + (1 - p.x) s.x W, and so on.
//
// Gestures never misfire: a tap on a marker counts when the finger lifts
// near where it went down and no second finger joined it, so a drag that
// starts on a marker pans the map and opens nothing; a pinch whose finger
// lifts first never pans with the finger that stays.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Tracked.h"
#include "engine/core/Vector.h"
#include "engine/device/DumpSection.h"
#include "navigation/ScreenNavigation.h"
#include "worldmap/MapRegion.h"

namespace engine {
class Canvas;
class EventSystem;
class Image;
class RectTransform;
class Text;
}  // namespace engine

class EarthMapControl : public engine::Component, public engine::DumpSection {
 public:
  static constexpr float MAPMAXSCALESIZE = 3.0f;
  static constexpr float MAPMINSCALESIZE = 1.5f;
  static constexpr float MAPDEFAULTSCALESIZE = 1.5f;
  static constexpr float DELTASCALEVALUE = 0.1f;
  // Fingers that move apart or together by no more than this many pixels in
  // a frame do not zoom.
  static constexpr float kPinchDeadZone = 2;
  // A finger that travels farther than this (pixels) is a drag, not a tap.
  static constexpr float kTapSlop = 10;
  // An arrow key moves the map this many map units; + and - zoom by this
  // many steps of DELTASCALEVALUE.
  static constexpr float kKeyPanStep = 60;
  static constexpr int kKeyZoomSteps = 3;

  // Set in the scene.
  ScreenNavigation* sViewController = nullptr;
  engine::GameObject* sTravelOkPopUp = nullptr;
  engine::Text* sTravelOkPopUpText = nullptr;
  engine::GameObject* sRegionObjects = nullptr;
  engine::GameObject* sFirstStartDescriptPopUp = nullptr;
  // Diagnostic: every pinch step adds a line (it may stay hidden).
  engine::Text* sTestTextUI = nullptr;

  // Pan bounds of the position A while the pivot is centred.
  float LIMITLEFTX = 0, LIMITRIGHTX = 0, LIMITTOPY = 0, LIMITBOTTOMY = 0;
  float distance_two = 0;

  engine::GameObject* TravelOkPopUp() const { return sTravelOkPopUp; }
  std::string TravelOkPopUpText() const;
  void TravelOkPopUpText(const std::string& text);
  bool IsInputOK() const { return _inputOK; }
  engine::Vec2 ScreenSize() const { return _screenSize; }
  const std::vector<MapRegion*>& Regions() const { return _regions; }

  void TouchInputProcess();
  // The arrows pan the map, + and - zoom it about the screen's centre.
  void KeyInputProcess();
  // The map picture, a marker or the sea under the pointer; none when a
  // "HubBg" graphic or another canvas's pop-up covers that point.
  engine::GameObject* CheckHitUITarget(engine::Vec2 screen) const;
  void ClickRegionProcess();
  // Moves the pivot back to the picture's centre without moving the picture.
  void SetEarthMapPivotDefault();
  // Moves the pivot to the point of the picture under `focus` (map units
  // from the screen's centre; the centre itself when not given) without
  // moving the picture, so that a zoom happens about that point.
  void CalibrateCurrentWorldZeroBaseImagePivot(engine::Vec2 focus = {});
  void CalcualteMovingSize();
  // The picture's top-left and bottom-right corners at that scale.
  void CalculateImageTopBottom(engine::Vec3 scale, engine::Vec2& top, engine::Vec2& bottom) const;
  // One step smaller (ZoomIn) or bigger (ZoomOut) about `focus`.
  void ZoomIn(engine::Vec2 focus = {});
  void ZoomOut(engine::Vec2 focus = {});
  void InputOK() { _inputOK = true; }

  // The travel question with its text, for a region by name.
  void ShowTravelOkPopUp(const std::string& regionName);
  void ShowTravelOkPopUp();
  void UnShowTravelOkPopUp();

  // Makes the region the current journey; the one before becomes TRAVELOK.
  // Names compare without regard to letter case here.
  void SetRegionStateAsTraveling(const std::string& regionName, MapRegion::TravelState state);
  void SetClearRegionAfterSelectAllRegion(const std::string& clearRegionName);
  void allRegionsSelectOk();
  void LockRegionExceptParameter(const std::string& exceptRegion);
  void LockRegion(const std::string& exceptRegion);

  // The map's scale, place (map units) and pivot, whether it takes input,
  // and every region's travel state.
  std::string DumpName() const override { return "map"; }
  void Dump(nlohmann::ordered_json& out) const override;

 protected:
  void Start() override;
  void Update() override;

 private:
  void FillRegions();
  // Half the screen in map units.
  engine::Vec2 HalfScreen() const { return _screenSize * 50.0f; }
  // Pixels (y down) to map units from the screen's centre (y up).
  engine::Vec2 ScreenToMap(engine::Vec2 screen) const;
  engine::Vec2 PictureSize() const;
  bool PopUpShown() const;
  void SingleTouch();
  void Pinch();
  void Zoom(float k, engine::Vec2 focus);
  // Moves the picture by d map units, held inside the pan bounds.
  void PanBy(engine::Vec2 d);

  bool _isDrag = false;
  engine::Vec2 _clickPosition;
  engine::Vec2 _movePosition;
  engine::ObjectRef<engine::GameObject> _clickTarget;
  // Where the finger went down on a marker, and whether it has since moved
  // too far or been joined by another to be a tap.
  engine::Vec2 _pressPosition;
  bool _tapSpoiled = true;
  engine::RectTransform* _rectTransform = nullptr;
  engine::Image* _earthImage = nullptr;
  engine::Canvas* _canvas = nullptr;
  std::vector<MapRegion*> _regions;
  engine::Vec2 _screenSize;
  bool _inputOK = true;
};
