// One stage of the stage list: the stage's photograph, its state (locked,
// open, open after a video, cleared) and, once cleared, its stars. A tap
// opens the stage on the game screen; an ad stage first plays a rewarded
// video.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/resources/Texture.h"
#include "navigation/StageBoard.h"
#include "navigation/StageScreen.h"
#include "records/RegionStagePlayData.h"

namespace engine {
class Image;
class Text;
struct Sprite;
}  // namespace engine

class StageView;

class StageCell : public engine::Component {
 public:
  // Wired by the cell template.
  engine::Image* sPicture = nullptr;
  engine::GameObject* sNormalMarking = nullptr;
  engine::GameObject* sAdMarking = nullptr;
  engine::GameObject* sStampImageObject = nullptr;
  engine::GameObject* sFrame = nullptr;
  engine::Image* sFrameImage = nullptr;
  std::shared_ptr<engine::Sprite> sStampFrameImage;
  std::array<engine::GameObject*, 3> sStars{};
  // Who made the photograph: its text, and the object shown with it once the stage is cleared.
  engine::GameObject* sCreditObject = nullptr;
  engine::Text* sCredit = nullptr;
  // Shown on the cells of the player's own photos: takes the photo out.
  engine::GameObject* sRemoveButtonObject = nullptr;
  // The stage's number, in a corner of the photograph.
  engine::Text* sStageNumber = nullptr;
  // The photograph's look: [0] cleared, [1] open; a locked one keeps the template's.
  std::vector<engine::Texture::Look> Materials;

  // Shows the named picture; one listed but not there yet (the browser's
  // photographs arrive after the title) shows once it has arrived.
  void InitStageCell(std::string pictureName);
  void Update() override;
  // The markings, the stamp and the photograph's look for a state.
  void SetState(int state);
  // The result frame and the stars for a stage's miss count.
  void SetFrame(int frameNum);
  // Opens the stage; one of the player's own photos asks how to play it first.
  void OnClickStageCell();
  void OnClickRemoveButton();
  // The end of the ad stage's video: it opens only when watched to the end.
  void OnCallbackOpenReward(bool _isOK);

  // Handed over by the stage list.
  const std::string& CurrentCategoryName() const { return _currentCategoryName; }
  void CurrentCategoryName(std::string value) { _currentCategoryName = std::move(value); }
  int StageNum() const { return _stageNum; }
  void StageNum(int value) { _stageNum = value; }
  int Column() const { return _column; }
  void Column(int value) { _column = value; }
  int Row() const { return _row; }
  void Row(int value) { _row = value; }
  int ExceptBlockCount() const { return _exceptBlockCount; }
  void ExceptBlockCount(int value) { _exceptBlockCount = value; }
  StageType Type() const { return _type; }
  void Type(StageType value) { _type = value; }
  int State() const { return _state; }
  StageBoard* board() const { return _board; }
  void board(StageBoard* value) { _board = value; }
  StageView* stageView() const { return _stageView; }
  void stageView(StageView* value) { _stageView = value; }
  StageScreen* gameView() const { return _gameView; }
  void gameView(StageScreen* value) { _gameView = value; }
  engine::GameObject* transitionBackground() const { return _transitionBackground; }
  void transitionBackground(engine::GameObject* value) { _transitionBackground = value; }
  engine::GameObject* difficultyModeSelectPopUp() const { return _difficultyModeSelectPopUp; }
  void difficultyModeSelectPopUp(engine::GameObject* value) { _difficultyModeSelectPopUp = value; }

  // Stars shown (1 to 3), 0 before a result frame.
  int StarCount() const;

 private:
  // Opens the stage on the game screen, or tells the player its photograph
  // cannot be shown and stays on the list.
  void OpenStage();

  std::string _currentCategoryName;
  int _stageNum = 0;
  int _column = 0;
  int _row = 0;
  int _exceptBlockCount = 0;
  StageType _type = StageType::NORMAL;
  int _state = static_cast<int>(StageCellState::LOCK);
  // The picture still on its way; empty once shown or missing for good.
  std::string _awaitedPicture;
  StageBoard* _board = nullptr;
  StageView* _stageView = nullptr;
  StageScreen* _gameView = nullptr;
  engine::GameObject* _transitionBackground = nullptr;
  engine::GameObject* _difficultyModeSelectPopUp = nullptr;
};
