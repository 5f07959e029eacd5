/*
 * Reads and writes an item count through GameDefine, and places the object's rect on the canvas,
 * either from the mini board's frame or by an offset that grows with the screen height.
 */
#include "puzzle/ColorUseCount.h"

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "records/GameDefine.h"

int32_t ColorUseCount::StoredCount() const { return GameDefine::COLORITEM(); }

void ColorUseCount::StoreCount(int32_t value) { GameDefine::COLORITEM(value); }

void ColorUseCount::PlaceBesidePicture() {
  auto* rect = GetComponent<engine::RectTransform>();
  auto* frame = sMiniBoard ? sMiniBoard->GetComponent<engine::SpriteRenderer>() : nullptr;
  if (!rect || !frame || !frame->Sprite() || !sPictureBoard || !sCanvas) return;
  engine::Vec2 size = frame->Sprite()->WorldSize();
  engine::Vec3 scale = sMiniBoard->GetTransform().LocalScale();
  // Level with the frame, which stands in the item row: in a wide window
  // the reference picture itself lies lower, under the items.
  engine::Vec3 frameAt = sMiniBoard->GetTransform().Position();
  // With the frame at x 0 and 3 units wide, x becomes 2, half a unit beyond half its width.
  engine::Vec3 anchor{(size.x * scale.x + frameAt.x) * 0.5f + 0.5f, frameAt.y,
                      sPictureBoard->GetTransform().Position().z};
  engine::Vec3 viewport = GetEngine().MainCamera().WorldToViewportPoint(anchor);
  engine::Vec2 canvas = sCanvas->Size();
  // Taking off half the canvas measures from its middle: viewport 0.75 on a canvas 720 wide gives
  // 180.
  rect->AnchoredPosition({viewport.x * canvas.x - canvas.x / 2, viewport.y * canvas.y - canvas.y / 2});
}

void ColorUseCount::CalibrateButtonPosition() {
  float height = GetEngine().MainCamera().ScreenSize().y;
  if (height <= BASESCREENHEIGHT) return;
  auto* rect = GetComponent<engine::RectTransform>();
  if (!rect) return;
  engine::Vec2 position = rect->AnchoredPosition();
  // Added to the present position, so a second call shifts it again; 100 over the base height adds
  // 10.9.
  rect->AnchoredPosition({position.x, position.y + (height - BASESCREENHEIGHT) * 0.109f});
}
