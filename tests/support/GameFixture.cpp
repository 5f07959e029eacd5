/*
 * Puts the real game scene on the test engine and gives tests a player's hands and eyes: taps and
 * clicks become injected pointer events, and the board and the audio history are read back. Input
 * is only queued by these helpers, and takes effect as frames run. PlayStage is the short way to a
 * dealt board, which the block helpers need.
 */
#include "tests/support/GameFixture.h"

#include <algorithm>

#include "engine/core/Statics.h"
#include "engine/device/Platform.h"
#include "engine/input/Camera.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "puzzle/Board.h"
#include "puzzle/GameView.h"
#include "records/GameDefine.h"
#include "records/RegionClearStageData.h"
#include "scene/GameScene.h"
#include "shell/ViewController.h"

namespace testing_support {

void GameFixture::SetUp() {
  EngineFixture::SetUp();
  GameScene::Build(GetEngine());
  Frames(1);
}

void GameFixture::Restart() {
  // What the program does when it quits: the stored settings reach the disk.
  GetEngine().NotifyQuit();
  GetEngine().Prefs().Save();
  // The statics outlive the engine, so they are cleared by hand, after the save, to make the next
  // start depend on the stored data alone.
  engine::Statics::ResetAll();
  RestartEngine();
  GameScene::Build(GetEngine());
  Frames(1);
}

void GameFixture::Tap(float x, float y) {
  engine::Vec2 screen = GetEngine().GetPlatform().ScreenSize();
  // Scales each axis by itself: on a 1080 x 1920 screen, the point 360, 640 becomes 540, 960.
  engine::Vec2 point{x / 720.0f * screen.x, y / 1280.0f * screen.y};
  GetEngine().GetInput().InjectDown(0, point);
  GetEngine().GetInput().InjectUp(0, point);
}

void GameFixture::TapWorld(engine::Vec3 world) {
  engine::Vec3 screen = GetEngine().MainCamera().WorldToScreenPoint(world);
  engine::Vec2 size = GetEngine().GetPlatform().ScreenSize();
  // Undoes in advance the scaling that Tap applies, so the event lands on the projected pixel.
  Tap(screen.x * 720.0f / size.x, screen.y * 1280.0f / size.y);
}

void GameFixture::Click(const std::string& objectName) {
  engine::GameObject* object = GetScene().Find(objectName);
  // A failed assertion here leaves only this helper; the calling test goes on.
  ASSERT_NE(object, nullptr) << "no active object named " << objectName;
  auto* rect = object->GetComponent<engine::RectTransform>();
  ASSERT_NE(rect, nullptr) << objectName << " is not a UI object";
  engine::Vec2 centre = rect->ScreenRect().Center();
  GetEngine().GetInput().InjectDown(0, centre);
  // The frame in between lets the press be handled before the release arrives.
  Frames(1);
  GetEngine().GetInput().InjectUp(0, centre);
  Frames(1);
}

Board& GameFixture::GetBoard() { return *GetScene().FindObjectOfType<Board>(true); }

std::vector<Block*> GameFixture::Blocks() {
  std::vector<Block*> all;
  Board& board = GetBoard();
  // The second index runs fastest: (0,0), (0,1) and so on, then (1,0). With no board dealt the
  // counts are 0 and the list is empty.
  for (int i = 0; i < board.ColumnCount(); ++i)
    for (int j = 0; j < board.RowCount(); ++j) all.push_back(board.BlockAt(i, j));
  return all;
}

std::pair<Block*, Block*> GameFixture::MissPair() {
  for (Block* a : Blocks())
    for (Block* b : Blocks()) {
      if (a == b || a->IsPositionMatch() || b->IsPositionMatch()) continue;
      // After an exchange a stands in b's current cell, so a comes home exactly when that cell is
      // its initial one.
      bool aHome = a->InitColumn() == b->CurrentColumn() && a->InitRow() == b->CurrentRow();
      bool bHome = b->InitColumn() == a->CurrentColumn() && b->InitRow() == a->CurrentRow();
      if (!aHome && !bHome) return {a, b};
    }
  // No such pair exists when, for example, only two blocks are left and each sits in the other's
  // home.
  return {nullptr, nullptr};
}

void GameFixture::PlayStage(const std::string& region, int stage) {
  GameDefine::TUTORIALOPEN(false);
  auto* controller = GetScene().FindObjectOfType<ViewController>();
  controller->ShowCategoryView(false);
  controller->ShowStageView(true);
  controller->MakeStageCellList(region, RegionClearStageData::GetCategoryStageTotalCount(region));
  engine::Vec2 grid = RegionClearStageData::GetRegionStageColumnRowCount(region, stage);
  // The grid lookup takes the 1-based stage, while the board takes a 0-based index: stage 1 is
  // passed as 0.
  ASSERT_TRUE(GetBoard().MakeBoard(static_cast<int>(grid.x), static_cast<int>(grid.y), region, stage - 1));
  GetScene().FindObjectOfType<GameView>(true)->ShowGameView();
  controller->ShowStageView(false);
  Frames(2);
}

engine::NullAudioBackend& GameFixture::Audio() { return dynamic_cast<engine::NullAudioBackend&>(GetEngine().Audio()); }

std::vector<std::string> GameFixture::PlayedClips() const {
  std::vector<std::string> clips;
  // The cast on the reference throws if a subclass has configured another audio backend.
  auto& audio = dynamic_cast<engine::NullAudioBackend&>(const_cast<GameFixture*>(this)->GetEngine().Audio());
  for (const auto& record : audio.History()) clips.push_back(record.clip);
  return clips;
}

size_t GameFixture::PlayCount(const std::string& clip) const {
  auto clips = PlayedClips();
  return static_cast<size_t>(std::count(clips.begin(), clips.end(), clip));
}

}  // namespace testing_support
