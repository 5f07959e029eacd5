// A seed deals one board on every platform: the program, run on the fixed
// script of tests/data/seeded-deal/ with the flags beside it, deals the
// board written there. tools/check-web runs the same script with the same
// flags in the browser and checks the same deal.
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

TEST(SeededDealTest, TheFixedScriptDealsTheBoardItsSeedNames) {
  const auto data = testing_support::EngineFixture::TestDataDir() / "seeded-deal";
  const nlohmann::json expected = nlohmann::json::parse(std::ifstream(data / "deal.json"), nullptr, false);
  ASSERT_TRUE(expected.is_object()) << "cannot read " << (data / "deal.json");
  std::ifstream in(data / "script.txt");
  std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(script.empty());

  const auto dir = std::filesystem::temp_directory_path() / ("globelle-deal-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "script.txt") << script << "dump " << (dir / "dump.json").string() << "\nquit\n";
  std::vector<std::string> args = expected["flags"].get<std::vector<std::string>>();
  args.insert(args.end(), {"--headless", "--data-dir", (dir / "data").string(), "--assets",
                           testing_support::EngineFixture::AssetsDir().string(), "--script",
                           (dir / "script.txt").string()});
  std::string error;
  auto line = CommandLine::Parse(args, error);
  ASSERT_TRUE(line) << error;
  engine::Statics::ResetAll();
  EXPECT_EQ(GameApp(*line).Run(), 0);
  engine::Statics::ResetAll();
  const nlohmann::json dump = nlohmann::json::parse(std::ifstream(dir / "dump.json"), nullptr, false);
  std::filesystem::remove_all(dir);

  ASSERT_TRUE(dump.is_object() && dump["sections"].contains("board")) << "the script did not reach the board";
  const nlohmann::json& board = dump["sections"]["board"];
  EXPECT_EQ(board["region"], expected["region"]);
  EXPECT_EQ(board["stage"], expected["stage"]);
  nlohmann::json deal = nlohmann::json::object();
  for (const auto& cell : board["cells"]) deal[cell["name"].get<std::string>()] = cell["current"];
  EXPECT_EQ(deal, expected["deal"]) << "the seed dealt another board: " << deal.dump();
}
