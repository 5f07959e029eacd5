// Script lines that take a player from the title into a region's stage
// list, read off the game's own dumps as a script writer reads them: the
// start button, a drag that brings the region's marker to the middle of
// the screen, a tap on the marker and, for a first journey, Yes.
#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace testing_support {

class MapScript {
 public:
  // Runs the game on a script from its start and answers the dump it ends with.
  using Play = std::function<nlohmann::json(const std::string& script)>;

  // The whole way in, from the first frame of the program. onTitle is
  // played before the start tap and onMap after it, before the drag (a
  // benchmark's time on each screen).
  static std::string EnterRegion(const Play& play, const std::string& region, const std::string& onTitle = "frames 2\n",
                                 const std::string& onMap = "");
  // The way to the region without answering: from the first frame to the
  // tap on its marker and the marker's answer (the stage list of a region
  // travelled before, or the question of a first journey).
  static std::string ToRegion(const Play& play, const std::string& region, const std::string& onTitle = "frames 2\n",
                              const std::string& onMap = "");
  // The centre of the active button of that name ("x y" in the reference space).
  static std::string CentreOf(const nlohmann::json& dump, const std::string& name);
  // Drags the map so that the region's marker comes to the middle (or as
  // near as the map's edges allow).
  static std::string BringToMiddle(const nlohmann::json& dump, const std::string& region);
};

}  // namespace testing_support
