#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

// The face of a button is every graphic on its object and below it, up to
// a button of its own (which shows its own press).
void TintFace(GameObject& object, Color tint, bool top) {
  if (!top && object.GetComponent<Button>()) return;
  if (Graphic* graphic = object.GetComponent<Graphic>()) graphic->StateTint(tint);
  for (size_t i = 0; i < object.ChildCount(); ++i) TintFace(*object.Child(i), tint, false);
}

}  // namespace

void Button::Interactable(bool on) {
  interactable_ = on;
  if (!on) pressed_ = false;
  ShowState();
}

void Button::Click() {
  if (!interactable_ || !IsActiveAndEnabled()) return;
  // A copy: a listener may clear the listeners or destroy the button.
  std::vector<std::function<void()>> listeners = listeners_;
  for (auto& listener : listeners) listener();
}

void Button::OnPointerDown(const PointerEventData&) {
  pressed_ = interactable_;
  ShowState();
}

void Button::OnPointerUp(const PointerEventData&) {
  pressed_ = false;
  ShowState();
}

void Button::OnPointerClick(const PointerEventData&) { Click(); }

void Button::OnPointerEnter(const PointerEventData&) {
  over_ = true;
  ShowState();
}

void Button::OnPointerExit(const PointerEventData&) {
  over_ = false;
  ShowState();
}

void Button::OnDisable() {
  pressed_ = over_ = false;
  ShowState();
}

void Button::ShowState() { TintFace(GetGameObject(), IsPressed() ? kPressedTint : engine::Color::White(), true); }

}  // namespace engine
