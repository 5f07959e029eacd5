/*
 * Adds a small globe to the game scene: an earth, a parent for region markers, a travel pop-up and
 * the control that ties them together. SetUp must have run before AddRegion, which hangs each
 * region under the shared markers object and links it to the same earth and control. Tests then
 * aim with OnScreen and pass the result to Tap.
 */
#include "tests/support/GlobeFixture.h"

#include "engine/Engine.h"
#include "engine/input/Camera.h"
#include "engine/input/HitArea.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "shell/ViewController.h"
#include "worldmap/TravelPopUp.h"
#include "worldmap/globe/Region.h"
#include "worldmap/globe/RegionControl.h"

namespace testing_support {

void GlobeFixture::SetUp() {
  GameFixture::SetUp();
  engine::Scene& scene = GetScene();
  earth = scene.CreateObject("Earth");
  earth->Tag("Earth");
  earth->AddComponent<engine::HitArea>()->Radius(3);
  earth->GetTransform().Position({0, 0, 0});
  markers = scene.CreateObject("Markers", earth);
  engine::GameObject* popUp = scene.CreateObject("GlobeTravelPopUp");
  popUp->SetActive(false);
  auto* travel = popUp->AddComponent<TravelPopUp>();
  travel->sYesButton = scene.CreateObject("Yes", popUp)->AddComponent<engine::Button>();
  travel->sNoButton = scene.CreateObject("No", popUp)->AddComponent<engine::Button>();
  engine::GameObject* controlObject = scene.CreateObject("RegionControl");
  // The control is inactive while its fields are filled, and SetUp leaves it so; a test that needs
  // it running has to activate it.
  controlObject->SetActive(false);
  control = controlObject->AddComponent<RegionControl>();
  control->sRegionObjects = markers;
  control->sEarth = earth;
  control->sTravelOkPopUp = popUp;
  control->sTravelOkPopUpText = scene.CreateObject("Question", popUp)->AddComponent<engine::Text>();
}

Region* GlobeFixture::AddRegion(const std::string& name, engine::Vec3 world) {
  engine::GameObject* object = GetScene().CreateObject(name, markers);
  object->Tag("Region");
  object->GetTransform().Position(world);
  // A region placed 3 from the centre reaches out to 3.4, beyond the earth's own area of radius 3.
  object->AddComponent<engine::HitArea>()->Radius(0.4f);
  engine::GameObject* picture = GetScene().CreateObject("StateImage", object);
  picture->AddComponent<engine::SpriteRenderer>();
  auto* region = object->AddComponent<Region>();
  region->sRegionName = name;
  region->sEarth = earth;
  region->sRegionControl = control;
  region->sViewController = GetScene().FindObjectOfType<ViewController>();
  region->sStateImage = picture;
  // Each sprite is a separate empty object, so a test can tell by pointer which one is shown.
  for (int i = 0; i < 4; ++i) region->sStateImages.push_back(std::make_shared<engine::Sprite>());
  return region;
}

engine::Vec2 GlobeFixture::OnScreen(engine::Vec3 world) {
  return GetEngine().MainCamera().WorldToScreenPoint(world).XY();
}

// Takes screen pixels, as OnScreen returns them, and hides the inherited Tap in reference units.
// It also runs the frames that deliver the press and the release.
void GlobeFixture::Tap(engine::Vec2 screen) {
  GetEngine().GetInput().InjectDown(0, screen);
  GetEngine().GetInput().InjectUp(0, screen);
  Frames(2);
}

}  // namespace testing_support
