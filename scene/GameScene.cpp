#include "scene/GameScene.h"

#include <array>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "progress/GameDefine.h"
#include "progress/RegionClearStageData.h"
#include "progress/SmartPrefs.h"
#include "puzzle/Board.h"
#include "puzzle/GameView.h"
#include "puzzle/MiniBoard.h"
#include "puzzle/PictureBoard.h"
#include "puzzle/PlayTime.h"
#include "puzzle/SoundManager.h"
#include "scene/BlockTemplate.h"
#include "scene/BoardEffects.h"
#include "scene/MapScreen.h"
#include "scene/MiniBlockTemplate.h"
#include "scene/PopUpLayouts.h"
#include "shell/OptionPopUp.h"
#include "scene/WorldMapContent.h"
#include "shell/CanvasScaleFix.h"
#include "shell/CustomGlobalTextScriptUI.h"
#include "shell/GlobalTextScriptUI.h"
#include "shell/LangManager.h"
#include "shell/ViewController.h"
#include "worldmap/CategoryView.h"

using namespace engine;

namespace {

// The eleven sounds by number, as SoundManager plays them.
constexpr std::array<const char*, SoundManager::kSoundCount> kSoundClips = {
    "Sounds/00_button_click", "Sounds/01_block_tap",      "Sounds/02_swap_success", "Sounds/03_swap_fail",
    "Sounds/04_stage_clear",  "Sounds/05_region_click",   "Sounds/06_stamp",        "Sounds/07_open_passport",
    "Sounds/08_close_passport", "Sounds/09_passport_stamp", "Sounds/10_bgm"};
constexpr float kMusicVolume = 0.6f;

void BuildSoundManager(Scene& scene) {
  GameObject* root = scene.CreateObject("SoundManager");
  auto* manager = root->AddComponent<SoundManager>();
  for (size_t i = 0; i < kSoundClips.size(); ++i) {
    GameObject* child = scene.CreateObject("Sound" + std::to_string(i), root);
    auto* source = child->AddComponent<AudioSource>();
    source->Clip(kSoundClips[i]);
    if (i == SoundManager::Bgm) source->Volume(kMusicVolume);
    manager->SoundList.push_back(source);
  }
}

// A soft sky behind the board, drawn below everything in the world.
void BuildBackground(Scene& scene) {
  GameObject* background = scene.CreateObject("Background");
  auto* renderer = background->AddComponent<SpriteRenderer>();
  renderer->Sprite(Sprite::Whole(Texture::VerticalGradient("background", 0x8fd3f4ff, 0xfdf6e3ff, 256)));
  renderer->SortingOrder(-1000);
  // 2 x 256 pixels stretched over more than any portrait screen shows.
  background->GetTransform().LocalScale({8.0f / 0.02f, 16.0f / 2.56f, 1});
  background->GetTransform().Position({0, 0, 10});
}

Text* AddLabel(Scene& scene, GameObject* parent, const char* name, Vec2 anchor, Vec2 position, TextDraw::Align align) {
  GameObject* object = scene.CreateObject(name, parent);
  auto* rect = object->AddComponent<RectTransform>();
  rect->SetAnchorsAndSize(anchor, {320, 64});
  rect->Pivot(anchor);
  rect->AnchoredPosition(position);
  auto* text = object->AddComponent<Text>();
  text->FontSize(36);
  text->Bold(true);
  text->Color({0.04f, 0.22f, 0.33f, 1});
  text->HorizontalAlign(align);
  return text;
}

Timeline StageClearTimeline() {
  Timeline clear(2.6f);
  clear.LocalScale("", {{0, {1, 1, 1}}, {0.2f, {1.03f, 1.03f, 1}, Ease::OutQuad}, {0.45f, {1, 1, 1}, Ease::InOutQuad}})
      .Event(0.2f, "PlayStageClearSound")
      .Event(1.0f, "Play_Stamp_Sound")
      .Event(2.6f, "ClearPresentationEnd");
  return clear;
}

// The regions in map order, as the map picture's file lists them.
std::vector<std::string> MapRegions(Engine& engine) {
  std::vector<std::string> names;
  if (auto map = WorldMapContent::Load(engine.GetResources()))
    for (const auto& region : map->regions) names.push_back(region.name);
  if (names.empty()) Log::Error("Map/regions.json lists no region; there is nothing to play");
  return names;
}

// The first stage from `from` (1-based) that is open and not yet cleared;
// none (0) when every stage from there on is cleared or waits for a video.
int NextOpenStage(const std::string& region, int from) {
  int total = RegionClearStageData::GetCategoryStageTotalCount(region);
  for (int stage = from; stage <= total; ++stage)
    if (static_cast<StageCellState>(RegionClearStageData::GetRegionStageState(region, stage)) == StageCellState::UNLOCK)
      return stage;
  return 0;
}

// The region's next open stage from `from` on, or none (0), also when the
// region's record cannot be made (its stage table cannot be read).
int NextPlayableStage(const std::string& region, int from) {
  try {
    return NextOpenStage(region, from);
  } catch (const std::exception& e) {
    Log::Error("the region " + region + " cannot be played: " + e.what());
    return 0;
  }
}

// Builds the stage's board. A stage whose record or photograph cannot be
// read leaves the board empty and the player is told so, instead of a grey
// or broken puzzle.
void Play(Board& board, const std::string& region, int stage) {
  bool built = false;
  try {
    Vec2 grid = RegionClearStageData::GetRegionStageColumnRowCount(region, stage);
    built = board.MakeBoard(static_cast<int>(grid.x), static_cast<int>(grid.y), region, stage - 1);
  } catch (const std::exception& e) {
    Log::Error("stage " + std::to_string(stage) + " of " + region + " cannot be played: " + e.what());
  }
  if (!built && board.sGameView) board.sGameView->ShowNotice(LangText::StageUnavailable);
}

}  // namespace

void GameScene::PlayFirstStage(Engine& engine) {
  std::vector<std::string> regions = MapRegions(engine);
  if (regions.empty()) return;
  if (RegionClearStageData::IsSaveClearRegionStageDatas()) {
    RegionClearStageData::LoadDatas();
  } else {
    for (const std::string& region : regions) {
      try {
        RegionClearStageData::SaveRegionInitData(region, false);
      } catch (const std::exception& e) {
        // The region stays without a record, closed to travel; the others play.
        Log::Error("the region " + region + " stays closed: " + e.what());
      }
    }
    RegionClearStageData::SaveDataToDisk();
  }
  Board* board = engine.GetScene().FindObjectOfType<Board>(true);
  if (!board) return;
  std::string region = regions.front();
  int stage = 0;
  for (const std::string& candidate : regions) {
    stage = NextPlayableStage(candidate, 1);
    if (stage > 0) {
      region = candidate;
      break;
    }
  }
  Play(*board, region, stage > 0 ? stage : 1);
  board->sAnimator->On("ClearPresentationEnd", [board] {
    int next = NextPlayableStage(board->CurrentCategoryName(), board->CurrentStageNum() + 2);
    if (next > 0) Play(*board, board->CurrentCategoryName(), next);
  });
}

void GameScene::Build(Engine& engine) {
  Scene& scene = engine.GetScene();
  BuildBackground(scene);
  BuildSoundManager(scene);

  GameObject* controllerObject = scene.CreateObject("ViewController");
  auto* viewController = controllerObject->AddComponent<ViewController>();

  GameObject* canvasObject = scene.CreateObject("Canvas");
  canvasObject->AddComponent<RectTransform>();
  canvasObject->AddComponent<Canvas>();
  canvasObject->AddComponent<CanvasScaleFix>();
  CategoryView* map = MapScreen::Build(scene, canvasObject, viewController);
  viewController->sCategoryView = map;
  GameObject* gameViewObject = scene.CreateObject("GameView", canvasObject);
  gameViewObject->AddComponent<RectTransform>()->Stretch();
  auto* gameView = gameViewObject->AddComponent<GameView>();
  gameView->sSwapCountText = AddLabel(scene, gameViewObject, "SwapCountText", {0, 1}, {28, -28}, TextDraw::Align::Start);
  gameView->sSwapCountText->GetGameObject().AddComponent<CustomGlobalTextScriptUI>()->TextID = LangText::SwapCount;
  gameView->sScoreText = AddLabel(scene, gameViewObject, "ScoreText", {1, 1}, {-28, -28}, TextDraw::Align::End);
  gameView->sNoticeText = AddLabel(scene, gameViewObject, "NoticeText", {0.5f, 0.5f}, {0, 0}, TextDraw::Align::Center);
  gameView->sNoticeText->GetGameObject().GetComponent<RectTransform>()->SizeDelta({640, 160});
  gameView->sNoticeText->GetGameObject().AddComponent<GlobalTextScriptUI>();
  gameView->sNoticeText->GetGameObject().SetActive(false);
  viewController->sGameView = gameView;

  GameObject* pictureBoardObject = scene.CreateObject("PictureBoard");
  pictureBoardObject->AddComponent<PictureBoard>();
  pictureBoardObject->GetTransform().Position({0, 3, 1});

  GameObject* boardObject = scene.CreateObject("Board");
  auto* board = boardObject->AddComponent<Board>();
  auto* miniBoard = boardObject->AddComponent<MiniBoard>();
  miniBoard->sPictureBoard = pictureBoardObject;
  miniBoard->sBlockTemplate = MiniBlockTemplate::Build;
  board->sMiniBoard = miniBoard;
  board->sPlayTime = boardObject->AddComponent<PlayTime>();
  board->sAnimator = boardObject->AddComponent<Animator>();
  board->sAnimator->AddTimeline("StageIdle", Timeline(0));
  board->sAnimator->AddTimeline("StageClear1", StageClearTimeline());
  board->sAnimator->AddTimeline("StageClear2", StageClearTimeline());
  board->sAnimator->AddTimeline("StageClear3", StageClearTimeline());
  board->sAnimator->On("PlayStageClearSound", [board] { board->PlayStageClearSound(); });
  board->sAnimator->On("Play_Stamp_Sound", [board] { board->Play_Stamp_Sound(); });
  board->sBlockTemplate = BlockTemplate::Build;
  board->sMatch2Effect = BoardEffects::BuildMatch2Effect(scene);
  board->sNoMatchEffect = BoardEffects::BuildMissMatchEffect(scene);
  board->sGameView = gameView;
  board->sViewController = viewController;

  PopUps popUps = PopUpLayouts::Build(scene, board, viewController, gameView, nullptr);
  if (popUps.option) viewController->sOptionPopUp = &popUps.option->GetGameObject();
  map->sPictureBoard = pictureBoardObject;
  map->sBoard = boardObject;

  // The start-up steps that exist so far: the store, the settings, sound, the texts.
  SmartPrefs::Init();
  GameDefine::Init();
  SoundManager::Init();
  LangManager::Init();
  MapScreen::Show(*map);
  viewController->SetScoreText(GameDefine::TotalScore);
}
