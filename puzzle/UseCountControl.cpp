/*
 * Keeps a button's badge in step with a stored count: a change goes through ItemCount, which
 * stores it, writes the text and picks the badge.
 */
#include "puzzle/UseCountControl.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

void UseCountControl::Awake() {
  int32_t stored = StoredCount();
  // Zero or below only picks the badge; the count text is not written and nothing is stored.
  if (stored <= 0) {
    ChangeState(1);
  } else {
    ChangeState(0);
    ItemCount(stored);
  }
}

void UseCountControl::ChangeState(int state) {
  if (state != 0 && state != 1) return;
  _state = state;
  if (sCount) sCount->SetActive(state == 0);
  if (sAd) sAd->SetActive(state == 1);
}

void UseCountControl::InUse(bool inUse) {
  _inUse = inUse;
  if (sInUse) sInUse->SetActive(inUse);
}

int32_t UseCountControl::ItemCount() {
  _itemCount = StoredCount();
  return _itemCount;
}

void UseCountControl::ItemCount(int32_t value) {
  StoreCount(value);
  if (sCountText) sCountText->Content(std::to_string(value));
  ChangeState(value <= 0 ? 1 : 0);
  _itemCount = value;
}
