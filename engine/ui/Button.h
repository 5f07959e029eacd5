// A button: its listeners run when a press that began on it is released
// over it. While pressed (and the pointer is over it) its face, every graphic
// on its object and on the objects below it (a photograph, an icon's caption,
// a plate's word), is darkened from the frame of the touch on, and restored on
// release; a button inside it keeps its own. A button that is not
// interactable still takes the pointer's events, so they do not fall through
// to what is behind it, but it neither reacts nor runs its listeners.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Color.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class Button : public PointerHandler {
 public:
  // The press feedback: the graphic's colour times this.
  static constexpr engine::Color kPressedTint{0.78f, 0.78f, 0.78f, 1};

  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  bool Interactable() const { return interactable_; }
  void Interactable(bool on);
  // Held down with the pointer over it (the feedback is showing).
  bool IsPressed() const { return pressed_ && over_; }
  // Runs the listeners as a click does (keys, the scripted driver).
  void Click();
  // The key that presses it while it can take the focus (H for the hint);
  // the focus ring shows the letter beside it.
  std::optional<KeyCode> HotKey() const { return hotKey_; }
  void HotKey(KeyCode key) { hotKey_ = key; }

  bool Handles(PointerEvent kind) const override {
    return kind == PointerEvent::Down || kind == PointerEvent::Up || kind == PointerEvent::Click ||
           kind == PointerEvent::Enter || kind == PointerEvent::Exit;
  }
  void OnPointerDown(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;
  void OnPointerClick(const PointerEventData& data) override;
  void OnPointerEnter(const PointerEventData& data) override;
  void OnPointerExit(const PointerEventData& data) override;

 protected:
  void OnDisable() override;

 private:
  void ShowState();

  std::vector<std::function<void()>> listeners_;
  std::optional<KeyCode> hotKey_;
  bool interactable_ = true;
  bool pressed_ = false;
  bool over_ = false;
};

}  // namespace engine
