/*
 * Builds the overlay that hides the change from one screen to another. Its animator holds three
 * timelines of the same shape: fade in, hold while covered, fade out. Events at the covered moment
 * call the BackgroundTransition, which does the switching, and a last event closes the overlay.
 * Timelines, events and child objects are tied together by name strings only, so a name changed in
 * one place must change in the others.
 */
#include "scene/TransitionOverlay.h"

#include <cstdint>
#include "engine/anim/Animator.h"

#include "engine/core/Color.h"
#include "engine/core/Scene.h"
#include "engine/resources/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "scene/SceneArt.h"
#include "shell/BackgroundTransition.h"
#include "shell/CanvasScaleFix.h"

using namespace engine;

namespace {

// Above the screens, below the pop-ups.
constexpr int kTransitionSortingOrder = 5;
// The cover picture's sea, top to bottom, behind it for the sides a wide window shows.
constexpr uint32_t kSeaTop = 0x6cc4f0ff, kSeaBottom = 0x1c6ea4ff;
// When the fade out begins. It must lie between kCovered and kLength, since the keys below are
// listed in order of time; the stretch from kCovered to here is the time the covered events have
// to take effect unseen.
constexpr float kUncovered = 0.45f;

// Covers the screen, runs the timeline's own events once nothing shows
// through, then uncovers it and closes the overlay.
Timeline Cover(std::initializer_list<const char*> coveredEvents) {
  // The empty path drives the animator's own object, the sea, and "Cover" its child of that name.
  // Both need an alpha channel because fading the parent's image changes only that image's colour.
  // The picture also grows from 0.85 to full size as it covers, and on to 1.1 as it leaves.
  Timeline timeline(TransitionOverlay::kLength);
  timeline
      .Channel("", SceneArt::ImageAlpha,
               {{0, 0},
                {TransitionOverlay::kCovered, 1, Ease::OutQuad},
                {kUncovered, 1},
                {TransitionOverlay::kLength, 0, Ease::InQuad}})
      .Channel("Cover", SceneArt::ImageAlpha,
               {{0, 0},
                {TransitionOverlay::kCovered, 1, Ease::OutQuad},
                {kUncovered, 1},
                {TransitionOverlay::kLength, 0, Ease::InQuad}})
      .LocalScale("Cover", {{0, {0.85f, 0.85f, 1}},
                            {TransitionOverlay::kCovered, {1, 1, 1}, Ease::OutBack},
                            {kUncovered, {1, 1, 1}},
                            {TransitionOverlay::kLength, {1.1f, 1.1f, 1}, Ease::InQuad}});
  // For StageOpenTransition this puts UnShowStageView and ShowGameView both at kCovered, when the
  // alpha has just reached 1.
  for (const char* event : coveredEvents) timeline.Event(TransitionOverlay::kCovered, event);
  // Placed where the alpha is back at 0, so closing the overlay causes no visible jump.
  timeline.Event(TransitionOverlay::kLength, "UnShow");
  return timeline;
}

}  // namespace

// The canvas stays active and only the background under it starts inactive. The stage view, game
// view and board are handed on as plain pointers.
BackgroundTransition* TransitionOverlay::Build(Scene& scene, GameObject* stageView, GameView* gameView, Board* board) {
  GameObject* canvas = scene.CreateObject("TransitionCanvas");
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<Canvas>()->SortingOrder(kTransitionSortingOrder);
  canvas->AddComponent<CanvasScaleFix>();

  GameObject* root = scene.CreateObject("TransitionBackground", canvas);
  root->SetActive(false);
  root->AddComponent<RectTransform>()->Stretch();
  // Keeps every touch from the screens while it plays.
  root->AddComponent<Image>()->Sprite(
      Sprite::Whole(Texture::VerticalGradient("transition_sea", kSeaTop, kSeaBottom, 256)));
  GameObject* cover = scene.CreateObject("Cover", root);
  cover->AddComponent<RectTransform>()->Stretch();
  auto* picture = cover->AddComponent<Image>();
  picture->Sprite(SceneArt::Picture("UI/transition_cover"));
  picture->PreserveAspect(true);
  // The sea behind it fills the screen and takes the touches, while this picture keeps its aspect
  // and may not reach the sides.
  picture->RaycastTarget(false);

  auto* transition = root->AddComponent<BackgroundTransition>();
  transition->sStageView = stageView;
  transition->sGameView = gameView;
  transition->sBoard = board;

  auto* animator = root->AddComponent<Animator>();
  // Each event named here or in Cover needs a handler of exactly the same name among the On calls
  // below.
  animator->AddTimeline("StageOpenTransition", Cover({"UnShowStageView", "ShowGameView"}));
  animator->AddTimeline("ReplayTransition", Cover({"ReplayStage"}));
  animator->AddTimeline("PlayNextTransition", Cover({"PlayNextStage"}));
  animator->EntryState("StageOpenTransition");
  // The handlers hold a plain pointer to the transition, which sits on the same object as the
  // animator.
  animator->On("UnShowStageView", [transition] { transition->UnShowStageView(); });
  animator->On("ShowGameView", [transition] { transition->ShowGameView(); });
  animator->On("ReplayStage", [transition] { transition->ReplayStage(); });
  animator->On("PlayNextStage", [transition] { transition->PlayNextStage(); });
  animator->On("UnShow", [transition] { transition->UnShow(); });
  return transition;
}
