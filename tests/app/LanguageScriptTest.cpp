// The game program as a player starts it, driven by a script: which
// language it speaks on a device, and what it stores about that.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameStatics.h"

namespace {

class LanguageScriptTest : public ::testing::Test {
 public:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("globelle-script-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // Runs the headless game on the script's lines, then the dump it wrote.
  nlohmann::json Play(const std::string& lang, const std::string& script) {
    testing_support::ResetGameStatics();
    std::ofstream(dir / "script.txt") << script << "dump " << (dir / "dump.json").string() << "\nquit\n";
    std::string error;
    auto line = CommandLine::Parse({"--headless", "--data-dir", (dir / "data").string(), "--assets",
                                    testing_support::EngineFixture::AssetsDir().string(), "--seed", "7", "--lang",
                                    lang, "--script", (dir / "script.txt").string()},
                                   error);
    EXPECT_TRUE(line) << error;
    if (line) EXPECT_EQ(GameApp(*line).Run(), 0);
    testing_support::ResetGameStatics();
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

TEST_F(LanguageScriptTest, AGermanDeviceWithNoStoredChoiceGetsEnglishAndWritesNothing) {
  nlohmann::json dump = Play("de", "frames 3\n");
  ASSERT_TRUE(dump.is_object());
  EXPECT_TRUE(Shows(dump, "North America")) << dump["ui"].dump();
  EXPECT_FALSE(dump["prefs"].contains("lang")) << dump["prefs"].dump();

  // The same player on a Korean device: Korean, still nothing stored.
  dump = Play("ko", "frames 3\n");
  EXPECT_TRUE(Shows(dump, "북아메리카"));
  EXPECT_FALSE(dump["prefs"].contains("lang"));
}
