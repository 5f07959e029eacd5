// A cell of a list of categories (regions listed by name rather than shown
// on the map): the category's picture, name and cleared count; a tap opens
// its stage list.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "navigation/ScreenNavigation.h"

namespace engine {
class Image;
class Text;
struct Sprite;
}  // namespace engine

class CategoryCell : public engine::Component {
 public:
  // Wired by the scene.
  engine::Image* sPicture = nullptr;
  std::shared_ptr<engine::Sprite> sImage;
  engine::Text* sStageName = nullptr;
  engine::Text* sStageCount = nullptr;
  int sTotalStageCount = 0;
  std::string sCellName;
  ScreenNavigation* sViewController = nullptr;

  void OnClickCategoryCell();

  // "{0}/{1}", the cleared count in bold green once there is one.
  static std::string CountText(int cleared, int total);

 protected:
  void OnEnable() override;
};
