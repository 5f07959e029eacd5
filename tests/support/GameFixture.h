// The real game scene on the null backends: the packaged assets, a fresh
// data folder, a fixed seed and a fixed frame length, and the game's static
// state reset before and after. Taps are given in the 720 x 1280 reference
// space, as the scripted driver takes them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/audio/NullAudioBackend.h"
#include "tests/support/EngineFixture.h"

class Block;
class Board;

namespace testing_support {

class GameFixture : public EngineFixture {
 public:
  void SetUp() override;
  // The game started again over the data it stored: a later start.
  void Restart();

  // A finger down and up at a reference-space point; the up lands in the
  // next frame, so Step at least one frame after it.
  void Tap(float x, float y);
  // A tap at a world point (through the main camera).
  void TapWorld(engine::Vec3 world);
  // Presses and releases the active button of that name, one frame each.
  void Click(const std::string& objectName);
  engine::GameObject* Find(const std::string& path) { return GetScene().Find(path); }

  Board& GetBoard();
  // The board's blocks in reading order of their cells.
  std::vector<Block*> Blocks();
  // Two blocks away from home whose exchange brings neither home.
  std::pair<Block*, Block*> MissPair();
  // A stage (1-based) of a region on the game screen, opened from that
  // region's stage list as a stage cell opens it, the tutorial seen before.
  void PlayStage(const std::string& region, int stage);
  engine::NullAudioBackend& Audio();
  // Clips played since the fixture started (their resource names), in order.
  std::vector<std::string> PlayedClips() const;
  size_t PlayCount(const std::string& clip) const;
};

}  // namespace testing_support
