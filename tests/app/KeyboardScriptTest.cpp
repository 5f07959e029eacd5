// The game played by keyboard through the script driver: the focus ring's
// order on the title, the map and a pop-up, Enter pressing what it is on,
// the ring kept inside a pop-up and given back when it closes, a click
// hiding it, the map panned and zoomed by keys, and a whole board solved
// by keys alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "engine/core/Statics.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/MapScript.h"

namespace {

using testing_support::MapScript;

class KeyboardScriptTest : public ::testing::Test {
 public:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("globelle-keys-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // Runs the headless game from a first start on the script; "snap NAME"
  // lines become dumps. Answers every dump by name, "end" the last.
  std::map<std::string, nlohmann::json> Play(const std::string& script) {
    engine::Statics::ResetAll();
    std::filesystem::remove_all(dir / "data");
    std::filesystem::remove_all(dir / "dumps");
    std::filesystem::create_directories(dir / "dumps");
    std::string text;
    std::vector<std::string> names;
    std::istringstream in(script + "snap end\n");
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("snap ", 0) == 0) {
        names.push_back(line.substr(5));
        line = "dump " + (dir / "dumps" / (names.back() + ".json")).string();
      }
      text += line + "\n";
    }
    std::ofstream(dir / "script.txt") << text << "quit\n";
    std::string error;
    auto line = CommandLine::Parse({"--headless", "--data-dir", (dir / "data").string(), "--assets",
                                    testing_support::EngineFixture::AssetsDir().string(), "--seed", "7", "--lang", "en",
                                    "--script", (dir / "script.txt").string()},
                                   error);
    EXPECT_TRUE(line) << error;
    if (line) {
      EXPECT_EQ(GameApp(*line).Run(), 0);
    }
    engine::Statics::ResetAll();
    std::map<std::string, nlohmann::json> dumps;
    for (const std::string& name : names)
      dumps[name] = nlohmann::json::parse(std::ifstream(dir / "dumps" / (name + ".json")), nullptr, false);
    return dumps;
  }
  nlohmann::json Last(const std::string& script) { return Play(script)["end"]; }

  // The last part of the focused object's path ("OptionButton"), or "world".
  static std::string Focused(const nlohmann::json& dump) {
    const nlohmann::json& object = dump["focus"]["object"];
    if (!object.is_string()) return "";
    std::string path = object;
    return path.substr(path.rfind('/') + 1);
  }

  std::filesystem::path dir;
};

// From the first frame to the map, by keys only.
const std::string kToMap = "frames 2\nkey tab\nframes 1\nkey enter\nwait 1\n";

}  // namespace

TEST_F(KeyboardScriptTest, TabWalksTheStopsInReadingOrderAndEnterPressesTheFocusedOne) {
  std::map<std::string, nlohmann::json> d =
      Play("frames 2\nsnap before\nkey tab\nframes 1\nsnap title\nkey enter\nwait 1\nsnap map\n"
           "key tab\nframes 1\nsnap first\nkey tab\nframes 1\nsnap second\nkey shift+tab\nframes 1\nsnap back\n"
           "key shift+tab\nframes 1\nsnap wrapped\n");
  EXPECT_FALSE(d["before"]["focus"]["visible"]) << "no ring before the first key";
  EXPECT_TRUE(d["title"]["focus"]["visible"]);
  EXPECT_EQ(Focused(d["title"]), "StartButton");
  EXPECT_EQ(d["map"]["sections"]["views"]["map"], true);
  EXPECT_EQ(d["map"]["focus"]["stops"].size(), d["first"]["focus"]["stops"].size());

  // The map's bar first, then the markers row by row from the top.
  const nlohmann::json& stops = d["first"]["focus"]["stops"];
  ASSERT_GE(stops.size(), 4u) << stops.dump();
  const nlohmann::json& markers = d["first"]["sections"]["map"]["markers"];
  bool onMarkers = false;
  float lastTop = -1e9f;
  for (const auto& stop : stops) {
    const std::string path = stop;
    const size_t at = path.find("/Regions/");
    if (at == std::string::npos) {
      EXPECT_FALSE(onMarkers) << path << " comes after a marker";
      continue;
    }
    onMarkers = true;
    const std::string region = path.substr(at + 9, path.find('/', at + 9) - at - 9);
    const float top = markers[region][1];
    // A marker may share a row with the one before (the tops a little apart).
    EXPECT_GE(top, lastTop - markers[region][3].get<float>() / 2) << region;
    lastTop = top;
  }
  EXPECT_TRUE(onMarkers);

  EXPECT_EQ(d["first"]["focus"]["object"], stops[0]) << "the first Tab on a new screen takes its first stop";
  EXPECT_EQ(d["second"]["focus"]["object"], stops[1]);
  EXPECT_EQ(d["back"]["focus"]["object"], stops[0]);
  EXPECT_EQ(d["wrapped"]["focus"]["object"], stops.back()) << "Shift+Tab from the first wraps to the last";
}

TEST_F(KeyboardScriptTest, APopUpKeepsTheFocusAndClosingItGivesItBack) {
  // As many Tabs as bring the ring to the option button.
  const nlohmann::json map = Last(kToMap + "key tab\nframes 1\n");
  std::string script = kToMap;
  for (const auto& stop : map["focus"]["stops"]) {
    script += "key tab\nframes 1\n";
    if (stop.get<std::string>().ends_with("/OptionButton")) break;
  }
  script += "snap onOption\nkey enter\nframes 3\nsnap open\n";
  for (int i = 0; i < 12; ++i) script += "key tab\nframes 1\nsnap tab" + std::to_string(i) + "\n";
  script += "key back\nframes 3\nsnap closed\n";
  std::map<std::string, nlohmann::json> d = Play(script);
  EXPECT_EQ(Focused(d["onOption"]), "OptionButton");
  ASSERT_EQ(d["open"]["sections"]["views"]["optionPopUp"], true) << "Enter pressed the option button";

  // Only the pop-up's own buttons are stops, and Tab never leaves them.
  const nlohmann::json& stops = d["open"]["focus"]["stops"];
  ASSERT_FALSE(stops.empty());
  for (const auto& stop : stops) EXPECT_NE(stop.get<std::string>().find("OptionPopUp"), std::string::npos) << stop;
  for (int i = 0; i < 12; ++i) {
    const nlohmann::json& dump = d["tab" + std::to_string(i)];
    ASSERT_TRUE(dump["focus"]["object"].is_string()) << i;
    EXPECT_NE(dump["focus"]["object"].get<std::string>().find("OptionPopUp"), std::string::npos) << i;
    EXPECT_TRUE(dump["focus"]["visible"]) << i;
  }

  EXPECT_EQ(d["closed"]["sections"]["views"]["optionPopUp"], false);
  EXPECT_EQ(Focused(d["closed"]), "OptionButton") << "the focus went back to what opened the pop-up";
  EXPECT_TRUE(d["closed"]["focus"]["visible"]);
}

TEST_F(KeyboardScriptTest, AClickHidesTheRingUntilTheNextKey) {
  // The score star on the map's bar is no button: a tap there presses nothing.
  std::map<std::string, nlohmann::json> d =
      Play(kToMap + "key tab\nframes 1\nsnap shown\ntap 330 75\nframes 2\nsnap clicked\nkey tab\nframes 1\nsnap again\n");
  EXPECT_TRUE(d["shown"]["focus"]["visible"]);
  EXPECT_FALSE(d["clicked"]["focus"]["visible"]);
  EXPECT_TRUE(d["again"]["focus"]["visible"]);
  EXPECT_EQ(d["clicked"]["sections"]["views"]["map"], true);
}

TEST_F(KeyboardScriptTest, ArrowsPanTheMapAndPlusAndMinusZoomIt) {
  std::map<std::string, nlohmann::json> d =
      Play(kToMap + "snap start\nkey right\nframes 1\nkey down\nframes 1\nsnap panned\n"
                    "key plus\nframes 1\nsnap bigger\nkey minus\nframes 1\nsnap smaller\n");
  auto marker = [](const nlohmann::json& dump, const char* name) { return dump["sections"]["map"]["markers"][name]; };
  ASSERT_TRUE(marker(d["start"], "Africa").is_array()) << d["start"]["sections"]["map"].dump();
  // The view went right and down: the marker moved left and up on the screen.
  EXPECT_LT(marker(d["panned"], "Africa")[0].get<float>(), marker(d["start"], "Africa")[0].get<float>());
  EXPECT_LT(marker(d["panned"], "Africa")[1].get<float>(), marker(d["start"], "Africa")[1].get<float>());
  EXPECT_EQ(d["panned"]["focus"]["object"], d["start"]["focus"]["object"]) << "the arrows left the ring alone";

  const float scale = d["panned"]["sections"]["map"]["scale"];
  EXPECT_GT(d["bigger"]["sections"]["map"]["scale"].get<float>(), scale);
  EXPECT_FLOAT_EQ(d["smaller"]["sections"]["map"]["scale"].get<float>(), scale);
}

TEST_F(KeyboardScriptTest, AWholeBoardIsSolvedByKeysAlone) {
  auto last = [&](const std::string& script) { return Last(script); };
  const std::string enter = MapScript::EnterRegion(last, "NorthAmerica");
  nlohmann::json list = Last(enter);
  // Into the first stage; the first start's tutorial ("tap to continue")
  // goes by keys too: the first Enter shows the ring on it, then one a page.
  std::string open = enter + "tap " + MapScript::CentreOf(list, "Pictures/northamerica/NorthAmerica_001") + "\nwait 1\n";
  for (int press = 0; press < 4; ++press) open += "key enter\nframes 3\n";
  nlohmann::json start = Last(open);
  ASSERT_EQ(start["sections"]["views"]["tutorialPopUp"], false);
  const nlohmann::json& board = start["sections"]["board"];
  const int columns = board["columns"], rows = board["rows"];
  ASSERT_GT(columns * rows, 1);

  // Which block's home is at each cell: exchanged in the script as the game will.
  std::map<std::pair<int, int>, std::pair<int, int>> homeAt;
  for (const auto& cell : board["cells"])
    homeAt[{cell["current"][0], cell["current"][1]}] = {cell["home"][0], cell["home"][1]};
  // Up at the top row moves nothing: it only shows the ring.
  std::string keys = "key up\nframes 1\nsnap first\n";
  std::pair<int, int> cursor{0, 0};
  auto moveTo = [&](std::pair<int, int> to) {
    for (; cursor.first < to.first; ++cursor.first) keys += "key down\n";
    for (; cursor.first > to.first; --cursor.first) keys += "key up\n";
    for (; cursor.second < to.second; ++cursor.second) keys += "key right\n";
    for (; cursor.second > to.second; --cursor.second) keys += "key left\n";
    keys += "frames 1\nkey enter\nframes 3\n";
  };
  int exchanges = 0;
  for (int c = 0; c < columns; ++c) {
    for (int r = 0; r < rows; ++r) {
      const std::pair<int, int> target{c, r};
      if (homeAt[target] == target) continue;
      auto from = std::find_if(homeAt.begin(), homeAt.end(), [&](const auto& kv) { return kv.second == target; });
      ASSERT_NE(from, homeAt.end());
      const std::pair<int, int> source = from->first;
      moveTo(source);
      if (exchanges == 0) keys += "snap selected\n";
      moveTo(target);
      keys += "wait 1\n";
      std::swap(homeAt[source], homeAt[target]);
      ++exchanges;
    }
  }
  ASSERT_GT(exchanges, 0);
  std::map<std::string, nlohmann::json> d = Play(open + keys + "wait 3\n");

  EXPECT_EQ(d["first"]["focus"]["object"], "world") << "on the board the ring starts on its cursor";
  EXPECT_TRUE(d["first"]["focus"]["visible"]);
  EXPECT_TRUE(d["first"]["focus"]["rect"].is_array());
  int selected = 0;
  for (const auto& cell : d["selected"]["sections"]["board"]["cells"]) selected += cell["selected"].get<bool>();
  EXPECT_EQ(selected, 1) << "Enter on the cursor picked the block up";

  const nlohmann::json& end = d["end"]["sections"]["board"];
  for (const auto& cell : end["cells"]) EXPECT_TRUE(cell["placed"]) << cell.dump();
  EXPECT_EQ(end["swapCount"], exchanges);
  EXPECT_EQ(end["missCount"], 0);
}

TEST_F(KeyboardScriptTest, ACellScrolledOutOfTheStageListIsAStopAndComesIntoView) {
  auto last = [&](const std::string& script) { return Last(script); };
  const std::string enter = MapScript::EnterRegion(last, "NorthAmerica");
  std::map<std::string, nlohmann::json> d = Play(enter + "snap list\nkey shift+tab\nframes 2\nsnap last\n");
  const nlohmann::json& stops = d["list"]["focus"]["stops"];
  ASSERT_GE(stops.size(), 2u);
  const std::string lastCell = stops.back();
  // Before: the list's last cell lies below the screen, yet it is a stop.
  for (const auto& e : d["list"]["ui"])
    if (e["path"] == lastCell) {
      EXPECT_GT(e["rect"][1].get<float>() + e["rect"][3].get<float>(), 1280) << e.dump();
    }

  // Shift+Tab from nothing wraps to it, and the list scrolls it into view.
  EXPECT_EQ(d["last"]["focus"]["object"], lastCell);
  const nlohmann::json& ring = d["last"]["focus"]["rect"];
  ASSERT_TRUE(ring.is_array());
  EXPECT_GE(ring[1].get<float>(), 0);
  EXPECT_LE(ring[1].get<float>() + ring[3].get<float>(), 1280.5f);
  for (const auto& e : d["last"]["ui"])
    if (e["path"] == lastCell) {
      EXPECT_LE(e["rect"][1].get<float>() + e["rect"][3].get<float>(), 1280.5f) << e.dump();
    }
}
