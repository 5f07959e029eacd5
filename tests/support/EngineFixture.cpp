/*
 * Builds and drives one engine per test over a folder of its own. SetUp prepares the folder and
 * then makes the engine, a restart replaces the engine but keeps the folder, and TearDown removes
 * both. Game time passes only when a test asks for frames.
 */
#include "tests/support/EngineFixture.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include "engine/sdk/AnalyticsLog.h"
#include "engine/sdk/SdkServices.h"

namespace testing_support {

std::filesystem::path EngineFixture::AssetsDir() {
  if (const char* env = std::getenv("GLOBELLE_ASSETS")) return env;
  // Three steps up from this source file: support, tests, then the root that holds assets.
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets";
}

std::filesystem::path EngineFixture::TestDataDir() {
  if (const char* env = std::getenv("GLOBELLE_TEST_DATA")) return env;
  return std::filesystem::path(__FILE__).parent_path().parent_path() / "data";
}

std::vector<engine::Json> EngineFixture::AnalyticsLines() {
  // Without the flush, lines still waiting in the writer would be absent from the file read below.
  GetEngine().Sdk().Analytics().Flush();
  std::vector<engine::Json> lines;
  std::ifstream in(DataDir() / engine::AnalyticsLog::kFileName);
  for (std::string text; std::getline(in, text);) lines.push_back(engine::Json::parse(text));
  return lines;
}

void EngineFixture::SetUp() {
  StaticsFixture::SetUp();
  auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::random_device seed;
  // The random suffix keeps parallel or repeated runs of one test out of each other's folder.
  dataDir_ = std::filesystem::temp_directory_path() / ("globelle-test-" + std::string(info->test_suite_name()) + "-" +
                                                       info->name() + "-" + std::to_string(seed()));
  std::filesystem::create_directories(dataDir_);
  // An export chosen on screen (by a test or the monkey) goes into the test's
  // own folder, never into the home folder of whoever runs the tests.
  std::filesystem::create_directories(dataDir_ / "Documents");
  setenv("XDG_DOCUMENTS_DIR", (dataDir_ / "Documents").c_str(), 1);
  MakeEngine();
}

void EngineFixture::RestartEngine() {
  // The old engine is destroyed first; assigning the new one directly would have two alive over
  // the same folder for a moment.
  engine_.reset();
  MakeEngine();
}

void EngineFixture::MakeEngine() {
  engine::EngineOptions options;
  options.assets = AssetsDir();
  options.dataDir = dataDir_;
  options.seed = 12345;
  // Runs after the defaults are set, so a subclass can override any of them.
  Configure(options);
  engine_ = std::make_unique<engine::Engine>(std::move(options));
}

void EngineFixture::TearDown() {
  engine_.reset();
  std::error_code ignored;
  // The error code form does not throw, so a failed removal does not fail the test.
  std::filesystem::remove_all(dataDir_, ignored);
  StaticsFixture::TearDown();
}

void EngineFixture::Step(double seconds, float dt) {
  // The small allowance stops a rounding error in the summed frame times from costing one extra
  // frame.
  double end = engine_->GetTime().Now() + seconds - 1e-9;
  while (engine_->GetTime().Now() < end) engine_->Frame(dt);
}

void EngineFixture::Frames(int count, float dt) {
  for (int i = 0; i < count; ++i) engine_->Frame(dt);
}

bool EngineFixture::StepUntil(int maxFrames, const std::function<bool()>& predicate, float dt) {
  for (int i = 0; i < maxFrames; ++i) {
    if (predicate()) return true;
    engine_->Frame(dt);
  }
  // Checks once more, since the last frame may have made the predicate true.
  return predicate();
}

}  // namespace testing_support
