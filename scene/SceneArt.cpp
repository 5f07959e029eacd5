#include "scene/SceneArt.h"

#include "engine/Engine.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "puzzle/PictureCell.h"

std::set<std::string>& SceneArt::AskedForList() {
  static std::set<std::string> names;
  return names;
}

std::shared_ptr<engine::Sprite> SceneArt::Picture(std::string_view name) {
  AskedForList().emplace(name);
  return engine::Engine::Current().GetResources().LoadSprite(name);
}

void SceneArt::AddMaskedPicture(engine::Scene& scene, engine::GameObject* root, PictureCell& cell) {
  cell.sPicture = scene.CreateObject("Picture", root)->AddComponent<engine::SpriteRenderer>();
  cell.sPictureMask = scene.CreateObject("PictureMask", root)->AddComponent<engine::SpriteMask>();
  cell.sPicture->Mask(cell.sPictureMask);
}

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
