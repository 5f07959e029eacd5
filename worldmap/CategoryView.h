// The map screen, the game's first screen and its home: the title over the
// drifting world map until the start tap, then the map itself. It loads the
// region progress when it is created (or makes a record for every region
// marker on a first start), refreshes the markers each time it shows, shows
// the score, and plays the passport's stamp for a region whose stages are
// all cleared.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector.h"
#include "navigation/ScreenNavigation.h"

namespace engine {
class Text;
}

class EarthMapControl;
class GlobalTextScript;
class EarthMapInit;
class MapRegion;

class CategoryView : public engine::Component {
 public:
  // Wired by the scene.
  ScreenNavigation* sViewController = nullptr;
  engine::Text* sScoreText = nullptr;
  engine::GameObject* sRegionObjects = nullptr;
  // The game screen's reference picture and board, hidden while the map shows.
  engine::GameObject* sPictureBoard = nullptr;
  engine::GameObject* sBoard = nullptr;
  engine::GameObject* sFirstStartDescriptPopUp = nullptr;
  // The map's score bar and buttons, shown from the start tap on.
  engine::GameObject* sHudUI = nullptr;
  EarthMapControl* sEarthMap = nullptr;
  EarthMapInit* sEarthMapInit = nullptr;
  // Where the title goes at the start tap.
  engine::GameObject* sMovePositionObject = nullptr;
  engine::GameObject* sTitleObject = nullptr;
  engine::GameObject* sStartButtonObject = nullptr;
  engine::GameObject* sZoomObject = nullptr;
  engine::GameObject* objAllClear = nullptr;
  engine::GameObject* objpassPortOne = nullptr;
  engine::GameObject* objpassPortTwo = nullptr;
  engine::GameObject* objpassPortStamp = nullptr;
  engine::Text* creditText = nullptr;
  // The map bar's button that opens the passport again.
  engine::GameObject* sPassportButton = nullptr;
  // Over the passport: "Journey complete!" for a new stamp, "Passport" when
  // opened from the bar; under it, opened from the bar, how to close it.
  GlobalTextScript* sPassportTitle = nullptr;
  engine::GameObject* sPassportCloseHint = nullptr;
  // Each region's place on the passport's pages: its stamp and its name.
  std::vector<std::pair<MapRegion*, engine::GameObject*>> sRegionStamps;

  engine::GameObject* RegionObjects() const { return sRegionObjects; }
  const std::vector<MapRegion*>& RegionCells() const { return _regionCells; }
  // Whether the start tap has handed the map to the player.
  bool MapStarted() const { return _mapStarted; }

  void OnClickTapToStartButton();
  void OnClickPrevButton();
  bool IsShow() const;
  // Hides the all-clear overlay, then shows or hides the screen.
  void SetShowOrHide(bool onoff);
  void SetScore(int score);
  void SetZoomInOutOff();
  // The passport's stamp for the region just completed.
  void ShowAllClear();
  // The passport opened from the map bar: every region's stamp, none new;
  // it stays until a tap or the back key closes it.
  void OpenPassport();
  bool PassportOpen() const;
  void ClosePassport();
  void PassportViewFinished();
  void StampStart();
  void AllClearHide();

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;

 private:
  // Reads the region records, or makes them on a first start.
  void LoadRegions(const std::vector<MapRegion*>& markers);
  // Gives every marker its stored travel state and its animation. On the
  // title the map is only a picture behind the logo: the markers and their
  // names come with the map at the start tap.
  void ShowRegions();
  // Every region's place on the passport's pages, in colour once complete.
  void ShowRegionStamps();
  // The passport's title and close hint, opened from the bar or for a new stamp.
  void PassportTitle(bool browsing);

  std::vector<MapRegion*> _regionCells;
  engine::Vec3 vecScalePortOne, vecScalePortTwo, vecScalePortStamp;
  bool _mapStarted = false;
  // The region whose journey ended since the markers were last shown.
  MapRegion* _justCompleted = nullptr;
  // Where the new stamp drops when no region was just completed.
  engine::Vec2 _stampRestPosition;
  bool _passportBrowsing = false;
};
