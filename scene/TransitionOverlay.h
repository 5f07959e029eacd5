// The screen transition overlay: a canvas of its own between the screens
// and the pop-ups, built closed, with the animation that covers the screen,
// lets BackgroundTransition act while nothing shows through, and uncovers it.
// Activating it plays the way into a stage; the game screen sets the
// triggers "ReplayTransition" and "PlayNextTransition".
#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

class BackgroundTransition;
class Board;
class GameView;

class TransitionOverlay {
 public:
  static constexpr float kCovered = 0.3f;
  static constexpr float kLength = 0.75f;

  static BackgroundTransition* Build(engine::Scene& scene, engine::GameObject* stageView, GameView* gameView,
                                     Board* board);
};
