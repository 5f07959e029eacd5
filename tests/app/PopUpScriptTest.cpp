// The game program as a player starts it, driven by a script: the
// language it speaks and keeps, and the pop-ups over the game screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "engine/core/Statics.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/MapScript.h"

namespace {

class PopUpScriptTest : public ::testing::Test {
 public:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("globelle-script-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // Runs the headless game on the script's lines, then the dump it wrote.
  nlohmann::json Play(const std::string& lang, const std::string& script) {
    engine::Statics::ResetAll();
    // A run that ends before its dump must not read as the last one's.
    std::filesystem::remove(dir / "dump.json");
    std::ofstream(dir / "script.txt") << script << "dump " << (dir / "dump.json").string() << "\nquit\n";
    std::string error;
    auto line = CommandLine::Parse({"--headless", "--data-dir", (dir / "data").string(), "--assets",
                                    testing_support::EngineFixture::AssetsDir().string(), "--seed", "7", "--lang", lang,
                                    "--script", (dir / "script.txt").string()},
                                   error);
    EXPECT_TRUE(line) << error;
    if (line) {
      EXPECT_EQ(GameApp(*line).Run(), 0);
    }
    engine::Statics::ResetAll();
    return nlohmann::json::parse(std::ifstream(dir / "dump.json"), nullptr, false);
  }
  static std::vector<std::string> Texts(const nlohmann::json& dump) {
    std::vector<std::string> texts;
    for (const auto& e : dump["ui"])
      if (e["kind"] == "text") texts.push_back(e["text"]);
    return texts;
  }
  static bool Shows(const nlohmann::json& dump, const std::string& text) {
    auto texts = Texts(dump);
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }

  std::filesystem::path dir;
};

}  // namespace

TEST_F(PopUpScriptTest, AGermanDeviceWithNoStoredChoiceGetsEnglishAndWritesNothing) {
  // The regions' names show on the map, from the start tap on.
  const std::string start =
      "frames 2\ntap " + testing_support::MapScript::CentreOf(Play("de", "frames 2\n"), "StartButton") + "\nframes 3\n";
  nlohmann::json dump = Play("de", start);
  ASSERT_TRUE(dump.is_object());
  EXPECT_TRUE(Shows(dump, "North America")) << dump["ui"].dump();
  EXPECT_FALSE(dump["prefs"].contains("lang")) << dump["prefs"].dump();

  // The same player on a Korean device: Korean, still nothing stored.
  dump = Play("ko", start);
  EXPECT_TRUE(Shows(dump, "북아메리카"));
  EXPECT_FALSE(dump["prefs"].contains("lang"));
}

namespace {

using testing_support::MapScript;

}  // namespace

TEST_F(PopUpScriptTest, TheOptionsLanguageButtonRelabelsEveryTextAndTheChoiceSurvivesARestart) {
  // The options are on the map's score bar, from the start tap on.
  const std::string start =
      "frames 2\ntap " + MapScript::CentreOf(Play("en", "frames 2\n"), "StartButton") + "\nwait 0.6\n";
  nlohmann::json dump = Play("en", start);
  const std::string option = MapScript::CentreOf(dump, "OptionButton");
  dump = Play("en", start + "tap " + option + "\nframes 3\n");
  EXPECT_TRUE(Shows(dump, "Options"));
  const std::string language = MapScript::CentreOf(dump, "LanguageButton");

  // One press from the English texts: everything Korean at once, the
  // button naming the language the game is now in.
  dump = Play("en", start + "tap " + option + "\nframes 3\ntap " + language + "\nframes 3\n");
  EXPECT_TRUE(Shows(dump, "옵션"));
  EXPECT_TRUE(Shows(dump, "북아메리카")) << "the map under the pop-up too";
  EXPECT_TRUE(Shows(dump, "Korean")) << "the button names the game's language";
  EXPECT_FALSE(Shows(dump, "North America"));
  EXPECT_EQ(dump["prefs"]["lang"], 0);
  EXPECT_EQ(dump["prefs"]["CountryCode"], 0);

  // An English device, started again: the stored choice wins.
  dump = Play("en", start);
  EXPECT_TRUE(Shows(dump, "북아메리카"));
  EXPECT_FALSE(Shows(dump, "North America"));
}

TEST_F(PopUpScriptTest, TheStandInAdsSpeakThePlayersLanguageAndTheDumpNamesThemBySlot) {
  struct Case {
    const char* lang;
    std::vector<std::string> words;  // the banner's label, the panel's title and kind
  };
  for (const Case& c : {Case{"en", {"Banner ad", "Advertisement", "Rewarded video"}},
                        Case{"ko", {"배너 광고", "광고", "보상형 동영상"}}}) {
    SCOPED_TRACE(c.lang);
    nlohmann::json dump = Play(c.lang, "frames 2\nwait 2\nad rewarded\nwait 1.5\n");
    for (const std::string& word : c.words) EXPECT_TRUE(Shows(dump, word)) << word;
    EXPECT_FALSE(Shows(dump, "Advertisement \u00b7 banner"));
    EXPECT_EQ(dump["ads"]["showing"], "network.rewardedVideo");
    EXPECT_EQ(dump["ads"]["banners"], nlohmann::json::array({"mobile.banner"}));
  }
}

TEST_F(PopUpScriptTest, TheBackKeyPausesTheBoardAndOkGivesItBack) {
  // Into the first stage; the back key first puts the first start's tutorial away.
  // Every run from a first start, as the way in asks a first journey's question.
  auto fresh = [&](const std::string& script) {
    std::filesystem::remove_all(dir / "data");
    return Play("en", script);
  };
  const std::string enter = MapScript::EnterRegion(fresh, "NorthAmerica");
  const std::string open = enter + "tap " +
                           MapScript::CentreOf(fresh(enter), "Pictures/northamerica/NorthAmerica_001") +
                           "\nwait 1\nkey back\nframes 2\n";
  nlohmann::json dump = fresh(open + "key back\nframes 3\n");
  EXPECT_TRUE(Shows(dump, "Paused"));
  EXPECT_EQ(dump["sections"]["board"]["enabled"], false);
  const std::string ok = MapScript::CentreOf(dump, "OkButton");

  dump = fresh(open + "key back\nframes 3\ntap " + ok + "\nframes 3\n");
  EXPECT_FALSE(Shows(dump, "Paused"));
  EXPECT_EQ(dump["sections"]["board"]["enabled"], true);
}

TEST_F(PopUpScriptTest, ThreeTouchesTurnTheFirstStartsTutorialAndGiveTheBoardBack) {
  auto fresh = [&](const std::string& script) {
    std::filesystem::remove_all(dir / "data");
    return Play("en", script);
  };
  const std::string enter = MapScript::EnterRegion(fresh, "NorthAmerica");
  const std::string open =
      enter + "tap " + MapScript::CentreOf(fresh(enter), "Pictures/northamerica/NorthAmerica_001") + "\nwait 1\n";
  // The tutorial shows once only, so one run dumps after every touch.
  auto step = [&](int touch) { return (dir / ("touch" + std::to_string(touch) + ".json")).string(); };
  std::string script = open;
  for (int touch = 0; touch < 3; ++touch)
    script += "dump " + step(touch) + "\ntap 360 " + std::to_string(300 + 300 * touch) + "\nframes 3\n";
  nlohmann::json last = fresh(script);

  const char* pages[] = {"Tap a block, then tap another block to swap them.",
                         "Put every block back in its place to restore the photograph.",
                         "Clear every stage of a region to get its stamp in your passport!"};
  for (int touch = 0; touch < 3; ++touch) {
    SCOPED_TRACE(touch);
    nlohmann::json dump = nlohmann::json::parse(std::ifstream(step(touch)), nullptr, false);
    EXPECT_EQ(dump["sections"]["views"]["tutorialPopUp"], true);
    EXPECT_EQ(dump["sections"]["board"]["enabled"], false);
    for (int page = 0; page < 3; ++page) EXPECT_EQ(Shows(dump, pages[page]), page == touch) << page;
  }
  EXPECT_EQ(last["sections"]["views"]["tutorialPopUp"], false);
  EXPECT_EQ(last["sections"]["board"]["enabled"], true);
  EXPECT_EQ(last["sections"]["board"]["swapCount"], 0) << "the touches that turned the pages picked no block";
}

TEST_F(PopUpScriptTest, APinchOverTheQuitQuestionLeavesItUp) {
  const std::string start =
      "frames 2\ntap " + MapScript::CentreOf(Play("en", "frames 2\n"), "StartButton") + "\nwait 0.6\n";
  nlohmann::json dump = Play("en", start + "key back\nframes 3\n");
  ASSERT_EQ(dump["sections"]["views"]["exitPopUp"], true);
  const std::string no = MapScript::CentreOf(dump, "NoButton");
  // Its fingers start 100 px either side of the centre: the left one on "Yes".
  for (const char* delta : {" 40", " -40"}) {
    dump = Play("en", start + "key back\nframes 3\npinch " + no + delta + "\nframes 30\n");
    ASSERT_TRUE(dump.is_object()) << "the game quit" << delta;
    EXPECT_EQ(dump["sections"]["views"]["exitPopUp"], true) << delta;
  }
}
