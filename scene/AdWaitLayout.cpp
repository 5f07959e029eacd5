/*
 * Builds the waiting veil once, as a canvas of its own with a dimmed backdrop, a darker plate in
 * the middle and a message on it, and hands back the hidden root for its owner to show.
 */
#include "scene/AdWaitLayout.h"

#include "ads/GlobalAdManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scene/SceneUi.h"
#include "shell/CanvasScaleFix.h"
#include "text/GlobalTextScriptUI.h"
#include "text/LangManager.h"

using namespace engine;

GameObject* AdWaitLayout::Build(Scene& scene) {
  GameObject* root = scene.CreateObject("AdWaitVeil");
  auto* canvas = root->AddComponent<Canvas>();
  canvas->ReferenceResolution({720, 1280});
  canvas->SortingOrder(GlobalAdManager::kWaitVeilSortingOrder);
  root->AddComponent<CanvasScaleFix>();
  // Light enough to keep the game in view, dark enough to say it waits.
  SceneUi::Fill(scene, "Backdrop", root)->AddComponent<Image>()->Color({0.02f, 0.07f, 0.12f, 0.45f});
  GameObject* plate = SceneUi::Box(scene, "Plate", root, {0.5f, 0.5f}, {0, 0}, {560, 110});
  auto* plateImage = plate->AddComponent<Image>();
  plateImage->Color({0.02f, 0.07f, 0.12f, 0.75f});
  // The plate lets taps through to the backdrop, which covers the whole screen and takes them.
  plateImage->RaycastTarget(false);
  Text* label = SceneUi::Label(scene, "Message", plate, {0.5f, 0.5f}, {0, 0}, {520, 90}, 34);
  label->Color(Color::White());
  // The message is set by text ID, not as fixed words.
  label->GetGameObject().AddComponent<GlobalTextScriptUI>()->TextID = LangText::AdLoading;
  root->SetActive(false);
  return root;
}
