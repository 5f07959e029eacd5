// The world ranking, opened from the map screen's controls: the total
// ranking's first rows (rank, name as the ranking shortens it, score) with
// the player's own row marked (its colour, bold, and "You" for the name),
// and the player's row in the last line when they rank further down.
// Opening it sends the player's total score (joining first when this run has
// not) and then asks for the ranking; while that is under way, or when the
// service cannot be reached, a line says so.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

class GlobalTextScriptUI;
class RankerRecord;

class RankingPanel : public engine::Component {
 public:
  // One line of the list, wired in the scene.
  struct Row {
    engine::GameObject* objRoot = nullptr;
    engine::Image* sBackground = nullptr;
    engine::Text* sRank = nullptr;
    engine::Text* sName = nullptr;
    engine::Text* sScore = nullptr;
  };
  std::vector<Row> sRows;
  // Loading, unreachable or empty; hidden while rows show.
  GlobalTextScriptUI* sMessage = nullptr;

  engine::Color RowColor{1, 1, 1, 0.55f};
  engine::Color OwnRowColor{1, 0.86f, 0.35f, 0.95f};

  void Open();
  void Close();
  // Sends the score and asks for the ranking again.
  void Refresh();

  // 48210 -> "48,210".
  static std::string FormatScore(int64_t score);

 private:
  void ShowRows();
  void ShowMessage(int32_t textId);
  void FillRow(const Row& row, const RankerRecord& record);

  // Answers to an earlier Refresh are dropped.
  int _request = 0;
};
