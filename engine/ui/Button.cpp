#include "engine/ui/Button.h"

#include "engine/ui/Graphic.h"

namespace engine {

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

void Button::ShowState() {
  if (Graphic* graphic = GetComponent<Graphic>())
    graphic->StateTint(IsPressed() ? kPressedTint : engine::Color::White());
}

}  // namespace engine
