// The game screen's UI around the board: the top row (back, home, score,
// skip, pause), the swap count, the item buttons with their badges, the
// colour button beside the reference picture and the clear panel.
#pragma once

namespace engine {
class Canvas;
class GameObject;
class Scene;
}  // namespace engine

class Board;
class GameView;
class ViewController;

class GameScreen {
 public:
  // Built inactive; a stage cell shows it. The parts that the world layer
  // lines up with (items, clear panel) are placed from the screen's centre
  // in world units times 100, so they stay beside the reference picture on
  // every screen.
  static GameView* Build(engine::Scene& scene, engine::Canvas& canvas, Board& board, ViewController& controller,
                         engine::GameObject* pictureBoard, engine::GameObject* pictureFrame);
};
