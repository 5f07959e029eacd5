// A fresh engine on the null backends for every test: a temporary data
// folder, a fixed seed and a fixed frame length, with the game's statics reset
// before the engine is made and after it is gone.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/net/Json.h"
#include "tests/support/StaticsFixture.h"

namespace testing_support {

class EngineFixture : public StaticsFixture {
 public:
  static constexpr float kDt = 1.0f / 60.0f;

  void SetUp() override;
  void TearDown() override;
  // A new engine over the same data folder, as when the program runs again.
  void RestartEngine();

  engine::Engine& GetEngine() { return *engine_; }
  engine::Scene& GetScene() { return engine_->GetScene(); }
  // Runs frames of kDt (or dt) until at least this much game time has passed.
  void Step(double seconds, float dt = kDt);
  void Frames(int count, float dt = kDt);
  // Runs frames until the predicate holds; false when maxFrames pass first.
  bool StepUntil(int maxFrames, const std::function<bool()>& predicate, float dt = kDt);
  const std::filesystem::path& DataDir() const { return dataDir_; }
  // The packaged assets (tests run from the build tree).
  static std::filesystem::path AssetsDir();
  // The tests' own fixture files (tests/data), e.g. small stage tables.
  static std::filesystem::path TestDataDir();
  // Every analytics line written so far, once the writer has caught up.
  std::vector<engine::Json> AnalyticsLines();

  // Options for a subclass that wants other backends before SetUp builds the engine.
  virtual void Configure(engine::EngineOptions& /*options*/) {}

 private:
  void MakeEngine();

  std::filesystem::path dataDir_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testing_support
