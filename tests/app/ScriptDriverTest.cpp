/*
 * Checks how a text script is turned into commands and how those commands drive the engine frame
 * by frame. The parsing tests read the driver's commands and errors without running anything. The
 * running tests call BeforeFrame and then Frame in turn until BeforeFrame returns false, so input
 * is in place before the frame that reads it. What the frames did is read back from a counting
 * component or from the JSON that a dump command writes.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/ScriptDriver.h"
#include "app/StateDump.h"
#include "engine/core/Log.h"
#include "engine/device/DumpSection.h"
#include "engine/device/Platform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "puzzle/Board.h"
#include "records/RegionClearStageData.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameFixture.h"

using namespace engine;
using Kind = ScriptCommand::Kind;

TEST(ScriptDriverTest, ParsesCommandsAndSkipsBadLinesByNumber) {
  Log::SetEcho(false);
  ScriptDriver driver = ScriptDriver::FromText(
      "# a session\n"
      "tap 360 640\n"
      "down 1 10 20   # a comment after a command\n"
      "move 1 15.5 20\n"
      "up 1 15.5 20\n"
      "pinch 360 640 -120\n"
      "\n"
      "key back\n"
      "wait 1.5\n"
      "frames 3\n"
      "screenshot out.png\n"
      "dump state.json\n"
      "ad rewarded\n"
      "drop /tmp/my photos/a b.jpg  # dropped onto the window\n"
      "jump 1 2\n"
      "tap 360\n"
      "down -1 0 0\n"
      "wait forever\n"
      "key home\n"
      "frames 2.5\n"
      "tap nan 3\n"
      "ad banner\n"
      "drop   \n"
      "quit\n",
      "session.txt");
  Log::SetEcho(true);
  std::vector<Kind> kinds;
  for (const auto& c : driver.Commands()) kinds.push_back(c.kind);
  EXPECT_EQ(kinds,
            (std::vector<Kind>{Kind::Tap, Kind::Down, Kind::Move, Kind::Up, Kind::Pinch, Kind::Back, Kind::Wait,
                               Kind::Frames, Kind::Screenshot, Kind::Dump, Kind::RewardedAd, Kind::Drop, Kind::Quit}));
  EXPECT_EQ(driver.Commands()[2].position, Vec2(15.5f, 20));
  // A pinch may have a negative amount, while the negative finger number in "down -1 0 0" is
  // refused.
  EXPECT_EQ(driver.Commands()[4].amount, -120);
  // The path keeps its inner spaces, but the trailing comment and the blanks before it are cut
  // off.
  EXPECT_EQ(driver.Commands()[11].file, "/tmp/my photos/a b.jpg");
  EXPECT_EQ(driver.Commands()[12].line, 24);
  std::vector<std::string> lines;
  // Only the part before the first colon is compared, so the wording of an error can change
  // without breaking this check.
  for (const auto& e : driver.Errors()) lines.push_back(e.substr(0, e.find(':')));
  EXPECT_EQ(lines, (std::vector<std::string>{"line 15", "line 16", "line 17", "line 18", "line 19", "line 20",
                                             "line 21", "line 22", "line 23"}));
}

TEST(ScriptDriverTest, KeyNamesAreTheKeyboardsPresses) {
  Log::SetEcho(false);
  // Seven lines give five presses and two errors: "key Tab" and "key shift" are the refused ones.
  ScriptDriver driver =
      ScriptDriver::FromText("key tab\nkey shift+tab\nkey plus\nkey h\nkey enter\nkey Tab\nkey shift\n", "keys.txt");
  Log::SetEcho(true);
  struct Want {
    KeyCode key;
    bool shift;
  };
  const std::vector<Want> want = {
      {KeyCode::Tab, false}, {KeyCode::Tab, true}, {KeyCode::Plus, false}, {KeyCode::H, false}, {KeyCode::Enter, false}};
  // An assertion that stops the test here, because the loop below indexes the commands by the size
  // of the wanted list.
  ASSERT_EQ(driver.Commands().size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(driver.Commands()[i].kind, Kind::Key) << i;
    EXPECT_EQ(driver.Commands()[i].key.key, want[i].key) << i;
    EXPECT_EQ(driver.Commands()[i].key.shift, want[i].shift) << i;
  }
  EXPECT_EQ(driver.Errors().size(), 2u) << "names are written small, and Shift alone is no press";
}

namespace {

// Records the input that frames really see. Its totals build up over the whole test and are never
// reset, so a second script run adds to them.
class Probe : public Component, public DumpSection {
 public:
  std::string DumpName() const override { return "probe"; }
  void Dump(nlohmann::ordered_json& out) const override { out["touches"] = touches; }

  int touches = 0, backKeys = 0;
  std::vector<Vec2> began;
  int maxFingers = 0;

 protected:
  void Update() override {
    Input& input = GetEngine().GetInput();
    maxFingers = std::max(maxFingers, input.TouchCount());
    // Only the Began phase counts, so a finger held over several frames is one touch, and its
    // position is the one where it went down.
    for (int i = 0; i < input.TouchCount(); ++i)
      if (input.GetTouch(i).phase == TouchPhase::Began) {
        ++touches;
        began.push_back(input.GetTouch(i).position);
      }
    backKeys += input.BackKeyUp();
  }
};

// The program's loop in small: the driver before each frame, until it ends.
class ScriptRunTest : public testing_support::EngineFixture {
 public:
  // Returns the number of frames the script took; the BeforeFrame call that returns false adds
  // none. The limit of 10000 ends a script that would otherwise wait forever.
  int Run(const std::string& script) {
    ScriptDriver driver = ScriptDriver::FromText(script, "test");
    int frames = 0;
    while (driver.BeforeFrame(GetEngine()) && frames < 10000) {
      GetEngine().Frame(kDt);
      ++frames;
    }
    return frames;
  }
  Probe* AddProbe() { return GetScene().CreateObject("Probe")->AddComponent<Probe>(); }
};

}  // namespace

TEST_F(ScriptRunTest, InputMapsFromTheReferenceSpaceAndTakesFrames) {
  Probe* probe = AddProbe();
  // The null platform's screen is 720 x 1280, so scale the check by a smaller one.
  dynamic_cast<NullPlatform&>(GetEngine().GetPlatform()).SetScreenSize({360, 640});
  int frames = Run("frames 1\ntap 720 1280\nkey back\npinch 360 640 100\n");
  // The reference space is 720 x 1280 and the screen half of that, so the tap at (720, 1280)
  // arrives at (360, 640). It comes before the pinch, hence the front entry.
  EXPECT_EQ(probe->began.front(), Vec2(360, 640));
  EXPECT_EQ(probe->backKeys, 1);
  EXPECT_EQ(probe->maxFingers, 2) << "a pinch is two fingers";
  // One touch from the tap and two from the pinch.
  EXPECT_EQ(probe->touches, 3);
  // In script order: one frame for "frames 1", two for the tap, one for the back key and three for
  // the pinch.
  EXPECT_EQ(frames, 1 + 2 + 1 + 3);
}

TEST_F(ScriptRunTest, WaitRunsGameTimeAndQuitEndsEarly) {
  Run("frames 1\nwait 2\n");
  // The first frame adds one kDt to the two seconds waited. The tolerance of one more frame allows
  // for a wait that ends on a whole frame.
  EXPECT_NEAR(GetEngine().GetTime().Now(), 2 + kDt, kDt);
  EXPECT_EQ(Run("quit\nframes 100\n"), 0);
  EXPECT_EQ(Run(""), 0);
}

TEST_F(ScriptRunTest, AwaitRunsFramesUntilItsFileAppearsThenRunsItsCommands) {
  // How a driver outside the program answers a dump: it writes the next
  // commands into a file the script waits for.
  Probe* probe = AddProbe();
  auto file = std::filesystem::temp_directory_path() / ("globelle-await-" + std::to_string(::getpid()) + ".txt");
  // A file left under this name would be taken at the first await, and the missing-file check
  // below would fail.
  std::filesystem::remove(file);
  ScriptDriver driver = ScriptDriver::FromText("await " + file.string() + "\nkey back\n", "test");
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(driver.BeforeFrame(GetEngine())) << "waiting while the file is missing";
    GetEngine().Frame(kDt);
  }
  EXPECT_EQ(probe->touches, 0);
  // The temporary stream closes at the end of this statement, so the text is complete on disk
  // before the next BeforeFrame looks for it.
  std::ofstream(file) << "tap 10 10\nawait " << file.string() << "\n";
  int frames = 0;
  // The file's own await keeps BeforeFrame true, so this loop ends by its limit of 10 frames and
  // not by the script finishing.
  while (driver.BeforeFrame(GetEngine()) && frames < 10) {
    GetEngine().Frame(kDt);
    ++frames;
  }
  EXPECT_EQ(probe->touches, 1) << "the file's tap ran";
  EXPECT_EQ(probe->backKeys, 0) << "the file's own await holds the script's next line back";
  EXPECT_FALSE(std::filesystem::exists(file)) << "a file's commands run once";
  // A file with no commands still ends the wait. The frame count carries on from the loop above,
  // leaving at most ten more frames for the back key and the end.
  std::ofstream(file) << "# nothing more\n";
  while (driver.BeforeFrame(GetEngine()) && frames < 20) {
    GetEngine().Frame(kDt);
    ++frames;
  }
  EXPECT_EQ(probe->backKeys, 1) << "then the script goes on";
  EXPECT_LT(frames, 20) << "and ends";
}

TEST_F(ScriptRunTest, DumpHoldsScreensSectionsAndStoredValues) {
  AddProbe();
  GetScene().CreateObject("Hidden")->SetActive(false);
  GameObject* canvas = GetScene().CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* title = GetScene().CreateObject("Title", canvas);
  title->AddComponent<RectTransform>()->SetAnchorsAndSize({0.5f, 0.5f}, {200, 100});
  title->AddComponent<Text>()->Content("<b>Hello</b>");
  GetEngine().Prefs().SetInt("GameSound", 1);
  GetEngine().Prefs().SetString("lang", "ko");
  auto file = DataDir() / "state.json";
  Run("tap 10 10\nframes 1\ndump " + file.string() + "\n");
  std::ifstream in(file);
  auto dump = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(dump.is_discarded());
  // The screens are the active root objects: the inactive Hidden is left out, and Title is missing
  // because it is a child of Canvas.
  EXPECT_EQ(dump["screens"], nlohmann::json::array({"Probe", "Canvas"}));
  ASSERT_EQ(dump["ui"].size(), 1u);
  EXPECT_EQ(dump["ui"][0]["path"], "Canvas/Title");
  // The dump gives the text without its markup tags.
  EXPECT_EQ(dump["ui"][0]["text"], "Hello");
  // Position, then size: a 200 x 100 box centred on 720 x 1280 starts at 360 - 100 = 260 and 640 -
  // 50 = 590.
  EXPECT_EQ(dump["ui"][0]["rect"], nlohmann::json::array({260, 590, 200, 100}));
  EXPECT_EQ(dump["sections"]["probe"]["touches"], 1);
  EXPECT_EQ(dump["prefs"]["GameSound"], 1);
  EXPECT_EQ(dump["prefs"]["lang"], "ko");
  EXPECT_EQ(dump["device"]["platform"], "desktop");
  EXPECT_TRUE(dump["sounds"].is_array());

  Log::SetEcho(false);
  EXPECT_FALSE(StateDump::Write(GetEngine(), "/no/such/folder/state.json"));
  Log::SetEcho(true);
}

namespace {

// The game scene driven by scripts, as `--script` drives the program.
class ScriptGameTest : public testing_support::GameFixture {
 public:
  // The script passed in must end with a newline, or the dump command would join its last line,
  // and it must not quit, or the dump would not be reached. Unreadable JSON comes back as a
  // discarded value instead of an exception.
  nlohmann::json RunAndDump(const std::string& script) {
    auto file = DataDir() / "state.json";
    ScriptDriver driver = ScriptDriver::FromText(script + "dump " + file.string() + "\n", "test");
    for (int frames = 0; driver.BeforeFrame(GetEngine()) && frames < 10000; ++frames) GetEngine().Frame(kDt);
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
  }
};

}  // namespace

// A rectangle read from a dump, tapped as it stands, hits what it belongs
// to in every window: dumps speak the reference space the commands take.
TEST_F(ScriptGameTest, ADumpedRectangleIsTappedAsItStands) {
  // The reference size itself, a smaller window of the same shape, and one wider than it is high.
  for (Vec2 window : {Vec2(720, 1280), Vec2(450, 800), Vec2(1280, 800)}) {
    SCOPED_TRACE(std::to_string(window.x) + " x " + std::to_string(window.y));
    dynamic_cast<NullPlatform&>(GetEngine().GetPlatform()).SetScreenSize(window);
    PlayStage("France", 1);
    nlohmann::json before = RunAndDump("frames 1\n");
    nlohmann::json block;
    // Each match overwrites the one before, so the last unplaced cell is used. With none left,
    // block stays null and the assertion below stops the test.
    for (const auto& cell : before["sections"]["board"]["cells"])
      if (!cell["placed"]) block = cell;
    ASSERT_TRUE(block.is_object());
    const auto& r = block["rect"];
    float x = r[0].get<float>() + r[2].get<float>() / 2, y = r[1].get<float>() + r[3].get<float>() / 2;
    // The right edge must stay within the reference width of 720, with half a unit for rounding,
    // even in the window 1280 pixels wide.
    EXPECT_LT(r[0].get<float>() + r[2].get<float>(), 720.5f);
    nlohmann::json after = RunAndDump("tap " + std::to_string(x) + " " + std::to_string(y) + "\nframes 2\n");
    // Every cell is compared, so the tap must select the chosen block and no other.
    for (const auto& cell : after["sections"]["board"]["cells"])
      EXPECT_EQ(cell["selected"].get<bool>(), cell["name"] == block["name"]) << cell["name"];
    // The UI's rectangles too: the score sits at the top whatever the window.
    for (const auto& element : after["ui"]) {
      if (element["path"] != "Canvas/GameView/ScoreText") continue;
      EXPECT_NEAR(element["rect"][1].get<float>(), 30, 1) << element;
    }
  }
}
