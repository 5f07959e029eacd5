#include "scene/GameScene.h"

#include <array>
#include <string>

#include "ads/GlobalAdManager.h"
#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "puzzle/Board.h"
#include "puzzle/GameView.h"
#include "puzzle/MiniBoard.h"
#include "puzzle/PictureBoard.h"
#include "puzzle/PlayTime.h"
#include "records/GameDefine.h"
#include "scene/AdWaitLayout.h"
#include "scene/BlockTemplate.h"
#include "scene/BoardEffects.h"
#include "scene/GameScreen.h"
#include "scene/HouseAdLayout.h"
#include "scene/MapScreen.h"
#include "scene/MiniBlockTemplate.h"
#include "scene/PopUpLayouts.h"
#include "scene/SceneUi.h"
#include "scene/StageListScreen.h"
#include "scene/ToastLayout.h"
#include "scene/TransitionOverlay.h"
#include "shell/BackgroundTransition.h"
#include "shell/DifficultyModeSelectPopUp.h"
#include "shell/ExitPopUp.h"
#include "shell/OptionPopUp.h"
#include "shell/PausePopUp.h"
#include "shell/RemovePhotoPopUp.h"
#include "shell/ShadowThresholdCustomEffect.h"
#include "shell/TutorialPopUp.h"
#include "shell/ViewController.h"
#include "sound/SoundManager.h"
#include "stagelist/StageView.h"
#include "text/LangManager.h"
#include "web/RankingPanel.h"
#include "worldmap/CategoryView.h"

using namespace engine;

namespace {

// The eleven sounds by number, as SoundManager plays them.
constexpr std::array<const char*, SoundManager::kSoundCount> kSoundClips = {
    "Sounds/00_button_click",   "Sounds/01_block_tap",      "Sounds/02_swap_success", "Sounds/03_swap_fail",
    "Sounds/04_stage_clear",    "Sounds/05_region_click",   "Sounds/06_stamp",        "Sounds/07_open_passport",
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
  // Its pixels stretched over 64 x 20 units, more than any screen shows: the tallest
  // phones and the widest desktop windows alike.
  background->GetTransform().LocalScale({64.0f / (Texture::kGradientWidth / 100.0f), 20.0f / 2.56f, 1});
  background->GetTransform().Position({0, 0, 10});
}

// The clear presentation of one to three stars: the photograph pulses,
// the fanfare plays, the clear panel comes up with its stamp, and the
// review counter counts the presentation.
Timeline StageClearTimeline() {
  Timeline clear(1.8f);
  clear.LocalScale("", {{0, {1, 1, 1}}, {0.2f, {1.03f, 1.03f, 1}, Ease::OutQuad}, {0.45f, {1, 1, 1}, Ease::InOutQuad}})
      .Event(0.2f, "PlayStageClearSound")
      .Event(0.9f, "ShowGameViewClearUI")
      .Event(1.3f, "Play_Stamp_Sound")
      .Event(1.8f, "OpenReviewPopUp");
  return clear;
}

Board* BuildBoard(Scene& scene, GameObject* pictureBoard) {
  GameObject* boardObject = scene.CreateObject("Board");
  boardObject->SetActive(false);
  auto* board = boardObject->AddComponent<Board>();
  auto* miniBoard = boardObject->AddComponent<MiniBoard>();
  miniBoard->sPictureBoard = pictureBoard;
  miniBoard->sBlockTemplate = MiniBlockTemplate::Build;
  board->sMiniBoard = miniBoard;
  board->sPlayTime = boardObject->AddComponent<PlayTime>();
  board->sAnimator = boardObject->AddComponent<Animator>();
  Timeline idle(0);
  idle.Event(0, "UnShowGameViewClearUI");
  board->sAnimator->AddTimeline("StageIdle", std::move(idle));
  board->sAnimator->AddTimeline("StageClear1", StageClearTimeline());
  board->sAnimator->AddTimeline("StageClear2", StageClearTimeline());
  board->sAnimator->AddTimeline("StageClear3", StageClearTimeline());
  board->sAnimator->On("PlayStageClearSound", [board] { board->PlayStageClearSound(); });
  board->sAnimator->On("Play_Stamp_Sound", [board] { board->Play_Stamp_Sound(); });
  board->sAnimator->On("ShowGameViewClearUI", [board] { board->ShowGameViewClearUI(); });
  board->sAnimator->On("UnShowGameViewClearUI", [board] { board->UnShowGameViewClearUI(); });
  board->sAnimator->On("OpenReviewPopUp", [board] { board->OpenReviewPopUp(); });
  board->sBlockTemplate = BlockTemplate::Build;
  board->sMatch2Effect = BoardEffects::BuildMatch2Effect(scene);
  board->sNoMatchEffect = BoardEffects::BuildMissMatchEffect(scene);
  return board;
}

}  // namespace

void GameScene::Build(Engine& engine) {
  Scene& scene = engine.GetScene();
  BuildBackground(scene);
  BuildSoundManager(scene);

  // The camera's look: the darkest parts of the world lean toward the deep
  // blue of the game's ink, so black edges of photographs never look holed.
  auto* shadow = scene.CreateObject("MainCamera")->AddComponent<ShadowThresholdCustomEffect>();
  shadow->sShadowMaterial.threshold = 0.12f;
  shadow->sShadowMaterial.color = {0.04f, 0.16f, 0.28f, 0.35f};

  // The ad manager is started by the start-up sequence below; the scene
  // only gives it the veil it holds over the screens while an ad is coming.
  scene.CreateObject("GlobalAdManager")->AddComponent<GlobalAdManager>()->objWaitVeil = AdWaitLayout::Build(scene);
  // The short messages that answer an action, over every screen.
  ToastLayout::Build(scene);

  // The controller runs the start-up sequence when it becomes active, once
  // every screen is wired to it.
  GameObject* controllerObject = scene.CreateObject("ViewController");
  controllerObject->SetActive(false);
  auto* controller = controllerObject->AddComponent<ViewController>();

  GameObject* pictureBoard = scene.CreateObject("PictureBoard");
  pictureBoard->AddComponent<PictureBoard>();
  pictureBoard->GetTransform().Position({0, 3, 1});
  pictureBoard->SetActive(false);
  // The mount of the reference picture, which the colour button sits beside.
  GameObject* pictureFrame = scene.CreateObject("MiniBoardFrame");
  pictureFrame->AddComponent<SpriteRenderer>()->Sprite(
      Sprite::Whole(Texture::Solid("MiniBoardFrame", 250, 250, 0xffffff00)));
  pictureFrame->GetTransform().Position({0, 3.3f, 1});
  pictureFrame->GetTransform().LocalScale({0.9f, 0.9f, 1});
  Board* board = BuildBoard(scene, pictureBoard);

  GameObject* canvasObject = scene.CreateObject("Canvas");
  canvasObject->AddComponent<RectTransform>();
  auto* canvas = canvasObject->AddComponent<Canvas>();
  canvas->ScreenMatchMode(Canvas::MatchMode::Expand);
  CategoryView* map = MapScreen::Build(scene, canvasObject, controller);
  StageView* stageList = StageListScreen::Build(scene, canvasObject);
  GameView* gameView = GameScreen::Build(scene, *canvas, *board, *controller, pictureBoard, pictureFrame);
  BackgroundTransition* transition = TransitionOverlay::Build(scene, &stageList->GetGameObject(), gameView, board);
  GameObject* transitionObject = &transition->GetGameObject();
  gameView->_transitionBackground = transitionObject;
  gameView->_transitionAnimator = transitionObject->GetComponent<Animator>();

  controller->sCategoryView = map;
  controller->sStageView = stageList;
  controller->sGameView = gameView;
  controller->sBoard = board;
  map->sViewController = controller;
  map->sPictureBoard = pictureBoard;
  map->sBoard = &board->GetGameObject();
  stageList->sBoard = board;
  stageList->sGameView = gameView;
  stageList->sViewController = controller;
  stageList->sTransitionBackground = transitionObject;
  board->sGameView = gameView;
  board->sStageView = stageList;
  board->sViewController = controller;

  PopUps popUps = PopUpLayouts::Build(scene, board, controller, gameView, transitionObject);
  gameView->sTutorialPopUp = &popUps.tutorial->GetGameObject();
  controller->sReviewPopUp = popUps.review;
  stageList->sDifficultyModeSelectPopUp = &popUps.difficultyModeSelect->GetGameObject();
  popUps.removePhoto->sStageView = stageList;

  // On the map screen: one of our other games on the title, between the
  // logo and the start button, and the world ranking on the score bar,
  // beside the options.
  HouseAdLayout::Build(scene, &map->GetGameObject(), {0.5f, 0}, {0, 415});
  RankingPanel* ranking = popUps.ranking;
  SceneUi::PictureButton(
      scene, "RankingButton", scene.Find("Canvas/CategoryView/HudUI/HudBar"), "UI/btn_rank", {1, 1}, {-156, -64},
      {88, 88}, [ranking] { ranking->Open(); }, {}, SceneUi::kCentre);
  // The player's own photos, under the bar's right end: the bar's left end
  // holds the title once the map is started. Small enough to leave the
  // markers of a phone's first view (Germany, Europe) uncovered.
  SceneUi::PlateButton(
      scene, "MyPhotosButton", map->sHudUI, "UI/plate_button", {1, 1}, {-10, -136}, {172, 66}, LangText::MyPhotosTitle,
      [controller] {
        OptionPopUp::ClickSound();
        controller->ShowAlbum();
      },
      PlateLook{30, {16, 12}}, Vec2{1, 1});

  controllerObject->SetActive(true);
  MapScreen::Show(*map);
  controller->SetScoreText(GameDefine::TotalScore);
}
