/*
 * Loads sprites by name, measures the usable area of a UI picture, and sets up or fades the
 * scene's pictures. Picture notes each name in one static set that lasts as long as the process.
 * InsideFrame goes through Picture too, so measuring an image that has a sprite adds the panel's
 * name to that set.
 */
#include "scene/SceneArt.h"

#include "engine/Engine.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "puzzle/PictureCell.h"

std::set<std::string>& SceneArt::AskedForList() {
  static std::set<std::string> names;
  return names;
}

// The name is noted before the load, so one that fails to load is listed too.
std::shared_ptr<engine::Sprite> SceneArt::Picture(std::string_view name) {
  AskedForList().emplace(name);
  return engine::Engine::Current().GetResources().LoadSprite(name);
}

engine::Rect SceneArt::InsideFrame(const engine::Image& image) {
  auto* rect = image.GetComponent<engine::RectTransform>();
  if (!rect) return {};
  engine::Rect box = rect->ScreenRect();
  const engine::Sprite* sprite = image.Sprite().get();
  // The panel is known by its sprite object, so this relies on repeated loads of a name returning
  // the same one. A 600 x 640 box at 0, 0 gives x 40, y 38, width 520, height 540.
  if (sprite && sprite == Picture("UI/panel_popup").get()) {
    return {box.x + box.width * kPanelFrame.left, box.y + box.height * kPanelFrame.top,
            box.width * (1 - kPanelFrame.left - kPanelFrame.right),
            box.height * (1 - kPanelFrame.top - kPanelFrame.bottom)};
  }
  return image.Fitted(box);
}

void SceneArt::AddMaskedPicture(engine::Scene& scene, engine::GameObject* root, PictureCell& cell) {
  cell.sPicture = scene.CreateObject("Picture", root)->AddComponent<engine::SpriteRenderer>();
  cell.sPictureMask = scene.CreateObject("PictureMask", root)->AddComponent<engine::SpriteMask>();
  cell.sPicture->Mask(cell.sPictureMask);
}

// Only the alpha changes; an object without a SpriteRenderer is left alone.
void SceneArt::SpriteAlpha(engine::GameObject& object, float alpha) {
  if (auto* renderer = object.GetComponent<engine::SpriteRenderer>()) {
    engine::Color c = renderer->Color();
    c.a = alpha;
    renderer->Color(c);
  }
}

void SceneArt::ImageAlpha(engine::GameObject& object, float alpha) {
  if (auto* image = object.GetComponent<engine::Image>()) {
    engine::Color c = image->Color();
    c.a = alpha;
    image->Color(c);
  }
}
