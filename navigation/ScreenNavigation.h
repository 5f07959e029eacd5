// What a screen asks of the others: which screen shows, the score on every
// screen, the stage list's states. The screen controller answers; the
// screens below it hold this, so that none includes another's headers.
#pragma once

#include <cstdint>
#include <string>

class ScreenNavigation {
 public:
  virtual ~ScreenNavigation() = default;

  virtual void ShowCategoryView(bool onoff) = 0;
  virtual void ShowStageView(bool onoff) = 0;
  virtual void ShowGameView(bool onoff) = 0;
  virtual void ShowAllClear() = 0;
  virtual void MakeStageCellList(const std::string& categoryname, int totalstagecount) = 0;
  virtual void SetScoreText(int score) = 0;
  virtual int GetCurrentCategoryStageState(int stageNum) const = 0;
  virtual int GetCurrentCategoryTotalStageCount() const = 0;
  virtual bool isShowOptionPopUp() const = 0;
  virtual void SetZoomInOutOff() = 0;
  // Tells the player, over the stage list, that a photograph cannot be shown.
  virtual void ShowPictureMissing() = 0;
  // Asks the player for a review.
  virtual void OpenReviewPopUp() = 0;
  // A stage of the player's own photos: asks how to play it (its own grid
  // or one of the player's choosing), then opens it.
  virtual void AskDifficulty(int32_t column, int32_t row, const std::string& categoryname, int32_t stageNum) = 0;
  // Asks before a photo leaves the album with its record.
  virtual void AskRemovePhoto(int32_t stageNum) = 0;
};
