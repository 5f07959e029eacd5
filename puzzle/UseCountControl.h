// The counter of one item on its button: a badge with the count while the
// player has some, a video badge once they are used up. The count itself is
// a stored setting, so it lasts across stages and launches; each item's
// counter names its own setting.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {
class Text;
}

class UseCountControl : public engine::Component {
 public:
  // Wired by the button's layout.
  engine::GameObject* sCount = nullptr;
  engine::Text* sCountText = nullptr;
  engine::GameObject* sAd = nullptr;
  // The mark of an item in use on this board (grid and colour, which serve
  // a whole board); none on the others.
  engine::GameObject* sInUse = nullptr;

  // 1 shows the video badge, 0 the count badge; other values do nothing.
  void ChangeState(int state);
  int GetState() const { return _state; }
  // Shows or hides the in-use mark.
  void InUse(bool inUse);
  bool IsInUse() const { return _inUse; }

  // The stored count.
  int32_t ItemCount();
  // Stores the count and shows it, or the video badge when none is left.
  void ItemCount(int32_t value);

 protected:
  // The badge follows the stored count from the start.
  void Awake() override;
  virtual int32_t StoredCount() const = 0;
  virtual void StoreCount(int32_t value) = 0;

 private:
  int32_t _itemCount = 0;
  int _state = 0;
  bool _inUse = false;
};
