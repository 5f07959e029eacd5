#include "scene/SceneUi.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scene/SceneArt.h"

using namespace engine;

GameObject* SceneUi::Box(Scene& scene, std::string name, GameObject* parent, Vec2 anchor, Vec2 position, Vec2 size) {
  GameObject* object = scene.CreateObject(std::move(name), parent);
  auto* rect = object->AddComponent<RectTransform>();
  rect->SetAnchorsAndSize(anchor, size);
  rect->Pivot(anchor);
  rect->AnchoredPosition(position);
  return object;
}

GameObject* SceneUi::Fill(Scene& scene, std::string name, GameObject* parent) {
  GameObject* object = scene.CreateObject(std::move(name), parent);
  object->AddComponent<RectTransform>()->Stretch();
  return object;
}

GameObject* SceneUi::Screen(Scene& scene, std::string name, GameObject* canvas) {
  GameObject* object = scene.CreateObject(std::move(name), canvas);
  auto* rect = object->AddComponent<RectTransform>();
  rect->AnchorMin({0.5f, 0});
  rect->AnchorMax({0.5f, 1});
  rect->SizeDelta({720, 0});
  rect->AnchoredPosition({0, 0});
  return object;
}

Image* SceneUi::Picture(Scene& scene, std::string name, GameObject* parent, std::string_view picture, Vec2 anchor,
                        Vec2 position, Vec2 size) {
  auto* image = Box(scene, std::move(name), parent, anchor, position, size)->AddComponent<Image>();
  if (!picture.empty()) image->Sprite(SceneArt::Picture(picture));
  return image;
}

Text* SceneUi::Label(Scene& scene, std::string name, GameObject* parent, Vec2 anchor, Vec2 position, Vec2 size,
                     float fontSize, TextDraw::Align align) {
  auto* text = Box(scene, std::move(name), parent, anchor, position, size)->AddComponent<Text>();
  text->FontSize(fontSize);
  text->Bold(true);
  text->Color(kInk);
  text->HorizontalAlign(align);
  return text;
}

Button* SceneUi::PictureButton(Scene& scene, std::string name, GameObject* parent, std::string_view picture,
                               Vec2 anchor, Vec2 position, Vec2 size, std::function<void()> onClick) {
  Image* image = Picture(scene, std::move(name), parent, picture, anchor, position, size);
  auto* button = image->GetGameObject().AddComponent<Button>();
  if (onClick) button->AddListener(std::move(onClick));
  return button;
}
