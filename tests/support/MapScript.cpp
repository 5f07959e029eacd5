/*
 * Builds input scripts by replay: each step plays the script so far from the start, reads
 * positions from the resulting dump and appends the next lines. ToRegion adds the start tap, the
 * drag and the marker tap; EnterRegion adds the answer to a travel question. The positions hold
 * only if the game runs the same way on every play.
 */
#include "tests/support/MapScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace testing_support {

namespace {

std::string Point(float x, float y) { return std::to_string(x) + " " + std::to_string(y); }

bool MarkerCentre(const nlohmann::json& dump, const std::string& region, float& x, float& y) {
  const auto& markers = dump["sections"]["map"]["markers"];
  // Indexing a const json object by a missing key is undefined, so the name is checked first.
  if (!markers.contains(region)) return false;
  const auto& r = markers[region];
  // A rect is x, y, width, height: [100, 200, 40, 60] has its centre at 120, 230.
  x = r[0].get<float>() + r[2].get<float>() / 2;
  y = r[1].get<float>() + r[3].get<float>() / 2;
  return true;
}

}  // namespace

std::string MapScript::CentreOf(const nlohmann::json& dump, const std::string& name) {
  for (const auto& e : dump["ui"])
    if (e["kind"] == "button" && e["name"] == name) {
      const auto& r = e["rect"];
      return Point(r[0].get<float>() + r[2].get<float>() / 2, r[1].get<float>() + r[3].get<float>() / 2);
    }
  ADD_FAILURE() << "no button " << name << " in " << dump["ui"].dump();
  // ADD_FAILURE does not end the test, so the caller still gets a well-formed point.
  return "0 0";
}

std::string MapScript::BringToMiddle(const nlohmann::json& dump, const std::string& region) {
  float x = 0, y = 0;
  if (!MarkerCentre(dump, region, x, y)) {
    ADD_FAILURE() << "no marker " << region << " on the map";
    return "";
  }
  float dx = 360 - x, dy = 640 - y;
  std::string lines;
  // Strokes that stay on the screen and below the score bar.
  while (std::fabs(dx) > 1 || std::fabs(dy) > 1) {
    // The limits fit the starting points: 80 + 560 ends at x 640, and 1150 - 800 ends at y 350. A
    // dx of 900 takes two strokes, 560 and then 340.
    float sx = std::clamp(dx, -560.0f, 560.0f), sy = std::clamp(dy, -800.0f, 800.0f);
    float fromX = sx > 0 ? 80 : 640, fromY = sy > 0 ? 250 : 1150;
    lines += "down 0 " + Point(fromX, fromY) + "\n";
    for (int step = 1; step <= 8; ++step)
      lines += "move 0 " + Point(fromX + sx * step / 8, fromY + sy * step / 8) + "\n";
    lines += "up 0 " + Point(fromX + sx, fromY + sy) + "\nframes 1\n";
    // Counts the distance asked for, not the distance the map moved, so the loop ends even when an
    // edge holds the map back.
    dx -= sx;
    dy -= sy;
  }
  return lines;
}

std::string MapScript::ToRegion(const Play& play, const std::string& region, const std::string& onTitle,
                                const std::string& onMap) {
  std::string script = onTitle;
  script += "tap " + CentreOf(play(script), "StartButton") + "\nwait 0.6\n" + onMap;
  script += BringToMiddle(play(script), region);
  float x = 0, y = 0;
  if (!MarkerCentre(play(script), region, x, y)) ADD_FAILURE() << "no marker " << region;
  // The flight and the marker's answer; a first journey then asks.
  return script + "tap " + Point(x, y) + "\nwait 2.2\n";
}

std::string MapScript::EnterRegion(const Play& play, const std::string& region, const std::string& onTitle,
                                   const std::string& onMap) {
  std::string script = ToRegion(play, region, onTitle, onMap);
  nlohmann::json asked = play(script);
  // A region travelled before leads straight to its stage list, so the dump may have no map
  // section to ask.
  if (asked["sections"].contains("map") && asked["sections"]["map"]["travelQuestion"] == true)
    script += "tap " + CentreOf(asked, "YesButton") + "\nwait 0.5\n";
  return script;
}

}  // namespace testing_support
