// The map screen, the game's first screen and its home. It loads the
// region progress when it is created (or makes a record for every region
// marker on a first start), refreshes the markers each time it shows,
// shows the score, and offers the regions to travel to.
//
// For now the markers are the buttons of a plain list of the regions; the
// world map with its title, passport and ambient animation replaces the
// list and grows this class.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Text;
}

class MapRegion;
class ViewController;

class CategoryView : public engine::Component {
 public:
  // Wired by the scene.
  ViewController* sViewController = nullptr;
  engine::Text* sScoreText = nullptr;
  // Holds the region markers.
  engine::GameObject* sRegionObjects = nullptr;
  // The game screen's reference picture and board, hidden while the map shows.
  engine::GameObject* sPictureBoard = nullptr;
  engine::GameObject* sBoard = nullptr;
  engine::GameObject* sZoomObject = nullptr;
  engine::GameObject* objAllClear = nullptr;

  bool IsShow() const;
  // Hides the all-clear overlay, then shows or hides the screen.
  void SetShowOrHide(bool onoff);
  void SetScore(int score);
  // Hides the zoom hint once the player has zoomed.
  void SetZoomInOutOff();
  // Celebrates the region just completed.
  void ShowAllClear();

  // A marker was chosen: it becomes the current journey (unless it is
  // complete already), and its stage list opens in place of the map.
  void EnterRegion(MapRegion& region);

  const std::vector<MapRegion*>& RegionCells() const { return _regionCells; }

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  std::vector<MapRegion*> _regionCells;
};
