// The pop-ups of the game scene, laid out in code on a canvas of their own
// above the screens. Each pop-up is built closed; its buttons are bound to
// its operations, and every text on it comes from the text tables.
#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

class Board;
class DifficultyChoicePopUp;
class DifficultyModeSelectPopUp;
class ExitPopUp;
class GameView;
class OptionPopUp;
class PausePopUp;
class PhotoDrop;
class RankingPanel;
class RemovePhotoPopUp;
class ReviewPopUp;
class TutorialPopUp;
class ViewController;

struct PopUps {
  OptionPopUp* option = nullptr;
  PausePopUp* pause = nullptr;
  ExitPopUp* exit = nullptr;
  ReviewPopUp* review = nullptr;
  TutorialPopUp* tutorial = nullptr;
  DifficultyChoicePopUp* difficultyChoice = nullptr;
  DifficultyModeSelectPopUp* difficultyModeSelect = nullptr;
  RankingPanel* ranking = nullptr;
  RemovePhotoPopUp* removePhoto = nullptr;
  // On the controller's object, which is always active; its message is a pop-up.
  PhotoDrop* photoDrop = nullptr;
};

class PopUpLayouts {
 public:
  // Every pop-up under one canvas that draws over the screens and takes the
  // pointer first, wired into the screen controller that opens and closes them. `transition` is the overlay the
  // difficulty pop-ups show.
  static PopUps Build(engine::Scene& scene, Board* board, ViewController* viewController, GameView* gameView,
                      engine::GameObject* transition);

  static OptionPopUp* BuildOptionPopUp(engine::Scene& scene, engine::GameObject* canvas);
  static PausePopUp* BuildPausePopUp(engine::Scene& scene, engine::GameObject* canvas);
  static ExitPopUp* BuildExitPopUp(engine::Scene& scene, engine::GameObject* canvas);
  static ReviewPopUp* BuildReviewPopUp(engine::Scene& scene, engine::GameObject* canvas);
  static TutorialPopUp* BuildTutorialPopUp(engine::Scene& scene, engine::GameObject* canvas);
  static DifficultyChoicePopUp* BuildDifficultyChoicePopUp(engine::Scene& scene, engine::GameObject* canvas);
  static DifficultyModeSelectPopUp* BuildDifficultyModeSelectPopUp(engine::Scene& scene, engine::GameObject* canvas);
  static RemovePhotoPopUp* BuildRemovePhotoPopUp(engine::Scene& scene, engine::GameObject* canvas);
  // The message that answers pictures given to the game.
  static PhotoDrop* BuildPhotoMessagePopUp(engine::Scene& scene, engine::GameObject* canvas,
                                           ViewController* viewController);
  // The world ranking, closed; the map screen's controls open it.
  static RankingPanel* BuildRankingPanel(engine::Scene& scene, engine::GameObject* canvas);
};
