#include "scene/ToastLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scene/SceneUi.h"
#include "shell/CanvasScaleFix.h"
#include "text/GlobalTextScriptUI.h"
#include "text/Toast.h"

using namespace engine;

Toast* ToastLayout::Build(Scene& scene) {
  GameObject* root = scene.CreateObject(Toast::kManagerName);
  auto* canvas = root->AddComponent<Canvas>();
  canvas->ReferenceResolution({720, 1280});
  canvas->SortingOrder(Toast::kSortingOrder);
  root->AddComponent<CanvasScaleFix>();
  auto* toast = root->AddComponent<Toast>();
  // Low on the screen, where the thumb just was, clear of the score and the
  // reference picture at the top; two lines fit for the longer Korean texts.
  GameObject* plate = SceneUi::Box(scene, "ToastPlate", root, {0.5f, 0}, {0, 170}, {640, 104});
  auto* plateImage = plate->AddComponent<Image>();
  plateImage->Color({0.02f, 0.07f, 0.12f, 0.82f});
  plateImage->RaycastTarget(false);
  Text* message =
      SceneUi::Label(scene, "ToastMessage", plate, SceneUi::kCentre, {0, 0}, {600, 92}, 30, {.color = Color::White()});
  message->Wrap(true);
  toast->sMessage = message->GetGameObject().AddComponent<GlobalTextScriptUI>();
  toast->sPlate = plate;
  plate->SetActive(false);
  return toast;
}
