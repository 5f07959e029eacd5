#include "scene/GameScreen.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "puzzle/Board.h"
#include "puzzle/ColorUseCount.h"
#include "puzzle/GameView.h"
#include "puzzle/GridUseCount.h"
#include "puzzle/HintUseCount.h"
#include "puzzle/UndoUseCount.h"
#include "scene/SceneArt.h"
#include "scene/SceneUi.h"
#include "shell/ViewController.h"
#include "text/CustomGlobalTextScriptUI.h"
#include "text/LangManager.h"

using namespace engine;

namespace {

constexpr Vec2 kCentre = SceneUi::kCentre;
// The badges and the clear panel's pictures let taps through.
constexpr PictureLook kBadge{.raycast = false};
constexpr Vec2 kItemSize{100, 100};
// The reference picture's height above the screen's centre, in canvas units.
constexpr float kPictureHeight = 330;
// The clear panel's buttons, from its bottom edge.
constexpr Vec2 kPanelButton{88, 88};
constexpr float kPanelButtonY = 42;

// An item button with its count badge and its video badge. An item that
// serves a whole board (grid, colour) also has an in-use mark, hidden until
// it is used: a ring round the button, beneath the badges, and a check badge
// on the corner opposite the count, so that it reads without its colour.
template <class Counter>
Button* ItemButton(Scene& scene, const char* name, GameObject* parent, const char* picture, Vec2 position,
                   std::function<void()> onClick, bool servesBoard = false) {
  Button* button =
      SceneUi::PictureButton(scene, name, parent, picture, kCentre, position, kItemSize, std::move(onClick));
  GameObject* object = &button->GetGameObject();
  object->SetActive(false);
  auto* counter = object->AddComponent<Counter>();
  if (servesBoard) {
    counter->sInUse = SceneUi::Fill(scene, "InUse", object);
    SceneUi::Picture(scene, "Ring", counter->sInUse, "UI/badge_ring_in_use", kCentre, {0, 0}, {120, 120}, kBadge);
    SceneUi::Picture(scene, "Check", counter->sInUse, "UI/badge_in_use", {0, 1}, {-10, 10}, {48, 48}, kBadge);
    counter->sInUse->SetActive(false);
  }
  Image* count = SceneUi::Picture(scene, "Count", object, "UI/badge_count", {1, 1}, {10, 10}, {48, 48}, kBadge);
  counter->sCount = &count->GetGameObject();
  counter->sCountText =
      SceneUi::Label(scene, "CountText", counter->sCount, kCentre, {0, 0}, {48, 48}, 24, {.color = Color::White()});
  Image* video = SceneUi::Picture(scene, "Ad", object, "UI/badge_video", {1, 1}, {12, 12}, {54, 54}, kBadge);
  counter->sAd = &video->GetGameObject();
  object->SetActive(true);
  return button;
}

void BuildClearPanel(Scene& scene, GameObject* root, GameView& view, Board& board) {
  // Its paper reaches above the reference picture it covers, whose top edge
  // would otherwise show as a line over the panel (a dark one on night photographs).
  GameObject* panel =
      &SceneUi::Picture(scene, "ClearUI", root, "UI/panel_popup", kCentre, {0, kPictureHeight - 3}, {700, 394})
           ->GetGameObject();
  panel->SetActive(false);
  // Above the stars, left of the stamp.
  SceneUi::TextLabel(scene, "ClearTitle", panel, {0.5f, 1}, {-80, -20}, {380, 56}, 40, LangText::StageClear);
  board.sClearMessage = SceneUi::Picture(scene, "ClearMessage", panel, "", {0.5f, 1}, {-90, -78}, {300, 110}, kBadge);
  for (int stars = 3; stars >= 1; --stars)
    board.sClearMessages[static_cast<size_t>(3 - stars)] = SceneArt::Picture("UI/clear_stars_" + std::to_string(stars));
  board.sFrameImage = SceneUi::Picture(scene, "StampFrame", panel, "", {0.5f, 1}, {180, -66}, {130, 130}, kBadge);
  board.sStampFrameImage = SceneArt::Picture("UI/stamp_frame");
  SceneUi::Picture(scene, "Stamp", panel, "UI/stamp", {0.5f, 1}, {180, -66}, {120, 120}, kBadge);
  // Two lines between the buttons and the stars, inside the panel's frame:
  // subjects with their place and an author's full name run long.
  view.sPhotoCredit = SceneUi::Label(scene, "PhotoCredit", panel, {0.5f, 0}, {0, 134}, {600, 54}, 20);
  view.sPhotoCredit->Wrap(true);

  // The buttons sit on the paper above the panel's dashed frame.
  GameView* v = &view;
  SceneUi::PictureButton(scene, "ReplayButton", panel, "UI/btn_replay", {0.5f, 0}, {-180, kPanelButtonY}, kPanelButton,
                         [v] { v->ReplayStage(); });
  SceneUi::PictureButton(scene, "ShareButton", panel, "UI/btn_share", {0.5f, 0}, {0, kPanelButtonY}, kPanelButton,
                         [v] { v->OnClickShareButton(); });
  SceneUi::PictureButton(scene, "NextButton", panel, "UI/btn_next", {0.5f, 0}, {180, kPanelButtonY}, kPanelButton,
                         [v] { v->PlayNextStage(); });

  // The stamp lands on the panel as it shows.
  auto* animator = panel->AddComponent<Animator>();
  Timeline show(0.45f);
  show.LocalScale("", {{0, {0.8f, 0.8f, 1}}, {0.2f, {1, 1, 1}, Ease::OutBack}})
      .LocalScale("Stamp", {{0, {0, 0, 1}}, {0.2f, {2.4f, 2.4f, 1}}, {0.45f, {1, 1, 1}, Ease::InQuad}});
  animator->AddTimeline("Show", std::move(show));
  animator->EntryState("Show");
  view.sClearUI = panel;
}

}  // namespace

GameView* GameScreen::Build(Scene& scene, Canvas& canvas, Board& board, ViewController& controller,
                            GameObject* pictureBoard, GameObject* pictureFrame) {
  GameObject* root = SceneUi::Screen(scene, "GameView", &canvas.GetGameObject());
  root->SetActive(false);
  auto* view = root->AddComponent<GameView>();
  view->sViewController = &controller;
  view->sBoard = &board;

  // The top row.
  SceneUi::PictureButton(scene, "PrevButton", root, "UI/btn_back", {0, 1}, {14, -14}, {96, 96},
                         [view] { view->OnClickPrevButton(); });
  SceneUi::PictureButton(scene, "HomeButton", root, "UI/btn_home", {0, 1}, {118, -14}, {96, 96},
                         [view] { view->OnClickHomeButton(); });
  view->sScoreText = SceneUi::Label(scene, "ScoreText", root, {0.5f, 1}, {0, -30}, {240, 64}, 38);
  ViewController* c = &controller;
  SceneUi::PictureButton(scene, "PauseButton", root, "UI/btn_pause", {1, 1}, {-14, -14}, {96, 96},
                         [c] { c->ShowPausePopUp(); })
      ->HotKey(engine::KeyCode::P);
  // A stage too hard to finish can be passed by watching a video; it shows
  // with the items, while the stage is in play.
  view->sSkipButton = SceneUi::PictureButton(scene, "SkipButton", root, "UI/btn_skip", {1, 1}, {-118, -14}, {96, 96},
                                             [view] { view->OnClickAdSkipPlayButton(); });
  view->sSkipButton->GetGameObject().SetActive(false);

  view->sSwapCountText =
      SceneUi::Label(scene, "SwapCountText", root, kCentre, {-236, kPictureHeight + 112}, {240, 50}, 28);
  view->sSwapCountText->GetGameObject().AddComponent<CustomGlobalTextScriptUI>()->TextID = LangText::SwapCount;

  // The item bar, left and right of the reference picture.
  GameObject* bar = SceneUi::Fill(scene, "BottomUI", root);
  bar->SetActive(false);
  view->sBottonUI = bar;
  view->sHintButton = ItemButton<HintUseCount>(scene, "HintButton", bar, "UI/btn_hint", {-292, kPictureHeight},
                                               [view] { view->OnClickHintButton(); });
  view->sUndoButton = ItemButton<UndoUseCount>(scene, "UndoButton", bar, "UI/btn_undo", {-180, kPictureHeight},
                                               [view] { view->OnClickUndoButton(); });
  view->sGridButton = ItemButton<GridUseCount>(
      scene, "GridButton", bar, "UI/btn_grid", {292, kPictureHeight}, [view] { view->OnClickGridButton(); }, true);
  // The colour button places itself beside the reference picture.
  view->sColorButton = ItemButton<ColorUseCount>(
      scene, "ColorButton", root, "UI/btn_colour", {180, kPictureHeight}, [view] { view->OnClickColorButton(); }, true);
  auto* colour = view->sColorButton->GetGameObject().GetComponent<ColorUseCount>();
  colour->sCanvas = &canvas;
  colour->sPictureBoard = pictureBoard;
  colour->sMiniBoard = pictureFrame;
  view->sColorButton->GetGameObject().SetActive(false);
  // The item keys, which the focus ring shows on the buttons.
  view->sHintButton->HotKey(engine::KeyCode::H);
  view->sUndoButton->HotKey(engine::KeyCode::U);
  view->sGridButton->HotKey(engine::KeyCode::G);
  view->sColorButton->HotKey(engine::KeyCode::C);

  BuildClearPanel(scene, root, *view, board);
  return view;
}
