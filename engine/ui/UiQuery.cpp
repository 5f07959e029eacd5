/*
 * Walks the scene's object tree from its roots and copies the buttons and texts it finds into
 * plain records, a parent before its children. An inactive object, or one being destroyed, ends
 * its branch.
 */
#include "engine/ui/UiQuery.h"

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

Rect ScreenRectOf(const GameObject& object) {
  const RectTransform* rect = object.GetComponent<RectTransform>();
  return rect ? rect->ScreenRect() : Rect();
}

void Collect(const GameObject& object, std::vector<UiElement>& out) {
  if (!object.ActiveInHierarchy() || object.IsDestroying()) return;
  if (const Button* button = object.GetComponent<Button>(); button && button->IsActiveAndEnabled()) {
    const Text* label = object.GetComponentInChildren<Text>();
    out.push_back({UiElement::Kind::Button, object.Name(), object.Path(), ScreenRectOf(object),
                   label ? label->PlainText() : std::string(), button->Interactable()});
  }
  if (const Text* text = object.GetComponent<Text>(); text && text->IsActiveAndEnabled())
    out.push_back({UiElement::Kind::Text, object.Name(), object.Path(), ScreenRectOf(object), text->PlainText(), true});
  // A disabled button or text does not end the branch, so its children are still visited. An
  // enabled label below a button is therefore listed again as a Text element of its own.
  for (size_t i = 0; i < object.ChildCount(); ++i) Collect(*object.Child(i), out);
}

}  // namespace

std::vector<UiElement> UiQuery::Elements(const Scene& scene) {
  std::vector<UiElement> out;
  for (size_t i = 0; i < scene.RootCount(); ++i) Collect(*scene.Root(i), out);
  return out;
}

}  // namespace engine
