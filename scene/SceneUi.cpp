/*
 * Builds UI objects in layers, each helper adding components to what a simpler one made. Box
 * places a rectangle; Picture and Label put an image or a text on it; the button helpers add a
 * Button and, where asked, a caption from the text tables. Fill and Screen stretch with their
 * parent instead, and List combines a Fill viewport with a Box for its scrolling contents. Nothing
 * is kept here between calls: the new objects belong to the scene's tree, and the caller gets a
 * pointer for further set-up.
 */
#include "scene/SceneUi.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "text/GlobalTextScriptUI.h"

using namespace engine;

// Without a pivot the anchor serves as one, so a corner anchor lines up matching corners: anchor
// {0, 1} with position {20, -24} puts the box's top left corner 20 right of and 24 below the
// parent's.
GameObject* SceneUi::Box(Scene& scene, std::string name, GameObject* parent, Vec2 anchor, Vec2 position, Vec2 size,
                         std::optional<Vec2> pivot) {
  GameObject* object = scene.CreateObject(std::move(name), parent);
  auto* rect = object->AddComponent<RectTransform>();
  rect->SetAnchorsAndSize(anchor, size);
  rect->Pivot(pivot.value_or(anchor));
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
  // The anchors meet across and span the full height, so SizeDelta means an absolute width of 720
  // but a height of the parent's plus 0.
  rect->AnchorMin({0.5f, 0});
  rect->AnchorMax({0.5f, 1});
  rect->SizeDelta({720, 0});
  rect->AnchoredPosition({0, 0});
  return object;
}

Image* SceneUi::Picture(Scene& scene, std::string name, GameObject* parent, std::string_view picture, Vec2 anchor,
                        Vec2 position, Vec2 size, PictureLook look, std::optional<Vec2> pivot) {
  auto* image = Box(scene, std::move(name), parent, anchor, position, size, pivot)->AddComponent<Image>();
  // An empty name must not reach SceneArt::Picture, which would note it as a picture asked for.
  // The image then has no sprite, and callers give it a colour.
  if (!picture.empty()) image->Sprite(SceneArt::Picture(picture));
  image->RaycastTarget(look.raycast);
  image->PreserveAspect(look.preserveAspect);
  return image;
}

// The text itself is left unset: the caller writes it, or TextLabel ties it to a table entry.
Text* SceneUi::Label(Scene& scene, std::string name, GameObject* parent, Vec2 anchor, Vec2 position, Vec2 size,
                     float fontSize, TextLook look, std::optional<Vec2> pivot) {
  auto* text = Box(scene, std::move(name), parent, anchor, position, size, pivot)->AddComponent<Text>();
  text->FontSize(fontSize);
  text->Bold(look.bold);
  text->Color(look.color);
  text->HorizontalAlign(look.align);
  return text;
}

Text* SceneUi::TextLabel(Scene& scene, std::string name, GameObject* parent, Vec2 anchor, Vec2 position, Vec2 size,
                         float fontSize, int32_t textId, TextLook look, std::optional<Vec2> pivot) {
  Text* text = Label(scene, std::move(name), parent, anchor, position, size, fontSize, look, pivot);
  // The script sits on the same object as the Text, so callers can still set wrapping or
  // visibility through the returned label.
  text->GetGameObject().AddComponent<GlobalTextScriptUI>()->TextID = textId;
  return text;
}

Button* SceneUi::PictureButton(Scene& scene, std::string name, GameObject* parent, std::string_view picture,
                               Vec2 anchor, Vec2 position, Vec2 size, std::function<void()> onClick, PictureLook look,
                               std::optional<Vec2> pivot) {
  Image* image = Picture(scene, std::move(name), parent, picture, anchor, position, size, look, pivot);
  auto* button = image->GetGameObject().AddComponent<Button>();
  // An empty std::function throws when called, so it is never added as a listener.
  if (onClick) button->AddListener(std::move(onClick));
  return button;
}

// The box is only as large as the icon, and the caption hangs out below it. With a font size of 26
// the caption is 34 high, starts 4 above the icon's bottom edge and ends 30 below it, so a layout
// must leave that room.
Button* SceneUi::IconButton(Scene& scene, std::string name, GameObject* parent, std::string_view picture, Vec2 anchor,
                            Vec2 position, Vec2 size, int32_t textId, float fontSize, float captionWidth,
                            std::function<void()> onClick) {
  GameObject* box = Box(scene, std::move(name), parent, anchor, position, size);
  Picture(scene, "Icon", box, picture, kCentre, {0, 0}, size);
  // The word lies off the icon's picture, beneath it, not on it: its box
  // overlaps the shadow strip along the icon's bottom edge.
  TextLabel(scene, "Caption", box, {0.5f, 0}, {0, 4}, {captionWidth, fontSize + 8}, fontSize, textId, {}, Vec2{0.5f, 1})
      ->RaycastTarget(true);
  // The box has no image of its own; taps come through its children, the icon (a picture takes
  // them by default) and the caption.
  auto* button = box->AddComponent<Button>();
  if (onClick) button->AddListener(std::move(onClick));
  return button;
}

Button* SceneUi::PlateButton(Scene& scene, std::string name, GameObject* parent, std::string_view plate, Vec2 anchor,
                             Vec2 position, Vec2 size, int32_t textId, std::function<void()> onClick, PlateLook look,
                             std::optional<Vec2> pivot) {
  Button* button =
      PictureButton(scene, std::move(name), parent, plate, anchor, position, size, std::move(onClick), {}, pivot);
  // The inset is taken off the whole size, not off each side. A 300 x 100 plate with an inset of
  // {24, 16} gets a 276 x 84 label; raised by 4, it stays 4 from the top edge and 12 from the
  // bottom.
  TextLabel(scene, "Label", &button->GetGameObject(), kCentre, {0, 4}, size - look.inset, look.fontSize, textId,
            {.color = Color::White()});
  return button;
}

RectTransform* SceneUi::List(Scene& scene, std::string name, GameObject* parent, float top, float width) {
  GameObject* viewport = Fill(scene, std::move(name), parent);
  auto* viewportRect = viewport->GetComponent<RectTransform>();
  // On a stretched rectangle SizeDelta is added to the parent's size, so this cuts `top` off the
  // height; the move down by half of it puts the whole gap at the top. In a parent 1280 high with
  // top 170, the list is 1110 high, centred 85 below the middle, and its lower edge still meets
  // the parent's.
  viewportRect->SizeDelta({0, -top});
  viewportRect->AnchoredPosition({0, -top / 2});
  viewport->AddComponent<RectMask>();
  viewport->AddComponent<Image>()->Color(SceneArt::kClear);
  auto* scroll = viewport->AddComponent<ScrollRect>();
  RectTransform* contents =
      Box(scene, "Contents", viewport, {0.5f, 1}, {0, 0}, {width, 0}, Vec2{0.5f, 0})->GetComponent<RectTransform>();
  scroll->Content(contents);
  return contents;
}
