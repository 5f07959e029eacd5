#include "scene/HouseAdLayout.h"

#include "ads/VeltoADManager.h"
#include "engine/core/GameObject.h"
#include "engine/sdk/VideoPlayer.h"
#include "engine/sdk/SdlGifPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scene/SceneUi.h"
#include "settings/BuildSettings.h"

using namespace engine;

VeltoADManager* HouseAdLayout::Build(Scene& scene, GameObject* parent, Vec2 anchor, Vec2 position) {
  GameObject* house = SceneUi::Box(scene, "HouseAd", parent, anchor, position, kSize);
  house->AddComponent<SdlGifPlayer>();
  AddVideoPlayer(*house);

  // A soft card behind the picture and its title; the whole card is the button.
  GameObject* panel = SceneUi::Fill(scene, "Panel", house);
  panel->AddComponent<Image>()->Color({1, 1, 1, 0.82f});
  Image* picture = SceneUi::Picture(scene, "Picture", panel, "", {0.5f, 1}, {0, -8}, {200, 150});
  picture->PreserveAspect(true);
  picture->RaycastTarget(false);
  Text* title = SceneUi::Label(scene, "Title", panel, {0.5f, 0}, {0, 4}, {kSize.x - 12, 48}, 18);
  title->Wrap(true);

  auto* ad = house->AddComponent<VeltoADManager>();
  ad->gameCode = BuildSettings::HouseAdGameCode;
  ad->appKey = BuildSettings::HouseAdAppKey;
  ad->Panel = panel;
  ad->TitleForUI = title;
  ad->GifTargetForUI = picture;
  panel->AddComponent<Button>()->AddListener([ad] { ad->ButtonRun(); });
  return ad;
}
