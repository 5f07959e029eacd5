#include "scene/GameScreen.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/AspectPlacement.h"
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
// The clear panel: taller than the reference picture it covers, so that the
// buttons' captions sit above its dashed frame; its top edge stays where it was.
constexpr Vec2 kPanelSize{700, 480};
constexpr float kPanelY = kPictureHeight + 196 - kPanelSize.y / 2;
// Its buttons, from its bottom edge, with their captions under them.
constexpr Vec2 kPanelButton{88, 88};
constexpr float kPanelButtonY = 82;
constexpr float kPanelCaption = 24;
// The top row's buttons, their spacing and their captions, which end above
// the clear panel's top edge.
constexpr Vec2 kTopButton{88, 88};
constexpr float kTopY = -8;
constexpr float kTopStep = 116;
constexpr float kTopCaption = 18;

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
      // The badge pokes out of the button's corner; the number keeps to the part over the button.
      SceneUi::Label(scene, "CountText", counter->sCount, kCentre, {0, -3}, {48, 42}, 24, {.color = Color::White()});
  Image* video = SceneUi::Picture(scene, "Ad", object, "UI/badge_video", {1, 1}, {12, 12}, {54, 54}, kBadge);
  counter->sAd = &video->GetGameObject();
  object->SetActive(true);
  return button;
}

void BuildClearPanel(Scene& scene, GameObject* root, GameView& view, Board& board) {
  // Its paper reaches above the reference picture it covers, whose top edge
  // would otherwise show as a line over the panel (a dark one on night photographs).
  GameObject* panel =
      &SceneUi::Picture(scene, "ClearUI", root, "UI/panel_popup", kCentre, {0, kPanelY}, kPanelSize)->GetGameObject();
  panel->SetActive(false);
  // Above the stars, left of the stamp, inside the panel's dashed frame.
  SceneUi::TextLabel(scene, "ClearTitle", panel, {0.5f, 1}, {-80, -30}, {380, 52}, 40, LangText::StageClear);
  board.sClearMessage = SceneUi::Picture(scene, "ClearMessage", panel, "", {0.5f, 1}, {-90, -84}, {300, 110}, kBadge);
  for (int stars = 3; stars >= 1; --stars)
    board.sClearMessages[static_cast<size_t>(3 - stars)] = SceneArt::Picture("UI/clear_stars_" + std::to_string(stars));
  board.sFrameImage = SceneUi::Picture(scene, "StampFrame", panel, "", {0.5f, 1}, {180, -72}, {130, 130}, kBadge);
  board.sStampFrameImage = SceneArt::Picture("UI/stamp_frame");
  SceneUi::Picture(scene, "Stamp", panel, "UI/stamp", {0.5f, 1}, {180, -72}, {120, 120}, kBadge);
  // Two lines between the buttons and the stars, inside the panel's frame:
  // subjects with their place and an author's full name run long.
  view.sPhotoCredit = SceneUi::Label(scene, "PhotoCredit", panel, {0.5f, 0}, {0, 206}, {600, 54}, 20);
  view.sPhotoCredit->Wrap(true);

  // The buttons sit on the paper above the panel's dashed frame, each
  // saying what it does. Next leads back to the stage list (or, once the
  // region is done, to the map): its icon and caption say which.
  GameView* v = &view;
  auto button = [&](const char* name, const char* picture, float x, int32_t caption, std::function<void()> onClick) {
    return &SceneUi::IconButton(scene, name, panel, picture, {0.5f, 0}, {x, kPanelButtonY}, kPanelButton, caption,
                                kPanelCaption, 170, std::move(onClick))
                ->GetGameObject();
  };
  button("ReplayButton", "UI/btn_replay", -180, LangText::ReplayCaption, [v] { v->ReplayStage(); });
  button("ShareButton", "UI/btn_share", 0, LangText::Share, [v] { v->OnClickShareButton(); });
  GameObject* next = button("NextButton", "UI/btn_list", 180, LangText::StageListCaption, [v] { v->PlayNextStage(); });
  view.sNextIcon = next->FindChild("Icon")->GetComponent<Image>();
  view.sNextCaption = next->FindChild("Caption")->GetComponent<Text>();
  view.sToStageListPicture = SceneArt::Picture("UI/btn_list");
  view.sToMapPicture = SceneArt::Picture("UI/btn_home");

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
  // In a landscape window the screen is a column at the right edge, beside
  // the board (which lays itself out in the rest, Board::BoardArea).
  root->AddComponent<AspectPlacement>()->Keep({{1, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {Board::kSideColumn, 0}});
  auto* view = root->AddComponent<GameView>();
  view->sViewController = &controller;
  view->sBoard = &board;

  // The top row, each button with its caption: back leads to the stage
  // list, home to the map.
  auto topButton = [&](const char* name, const char* picture, Vec2 anchor, float x, int32_t caption,
                       std::function<void()> onClick) {
    return SceneUi::IconButton(scene, name, root, picture, anchor, {x, kTopY}, kTopButton, caption, kTopCaption,
                               kTopStep, std::move(onClick));
  };
  topButton("PrevButton", "UI/btn_back", {0, 1}, 16, LangText::StageListCaption, [view] { view->OnClickPrevButton(); });
  topButton("HomeButton", "UI/btn_home", {0, 1}, 16 + kTopStep, LangText::WorldMap,
            [view] { view->OnClickHomeButton(); });
  // The total score after a star, as on the map's bar.
  SceneUi::Picture(scene, "ScoreStar", root, "UI/star_filled", {0.5f, 1}, {-76, -62}, {48, 48}, {.raycast = false},
                   SceneUi::kCentre);
  view->sScoreText = SceneUi::Label(scene, "ScoreText", root, {0.5f, 1}, {-46, -62}, {160, 64}, 38,
                                    {.align = TextDraw::Align::Start}, Vec2{0, 0.5f});
  ViewController* c = &controller;
  view->sPauseButton =
      topButton("PauseButton", "UI/btn_pause", {1, 1}, -16, LangText::PauseCaption, [c] { c->ShowPausePopUp(); });
  view->sPauseButton->HotKey(engine::KeyCode::P);
  // A stage too hard to finish can be passed by watching a video (its
  // badge says so); it shows with the items, while the stage is in play.
  view->sSkipButton = topButton("SkipButton", "UI/btn_skip", {1, 1}, -16 - kTopStep, LangText::Skip,
                                [view] { view->OnClickAdSkipPlayButton(); });
  SceneUi::Picture(scene, "Ad", &view->sSkipButton->GetGameObject(), "UI/badge_video", {1, 1}, {10, 10}, {44, 44},
                   kBadge);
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
