#include "scene/HouseAdLayout.h"

#include "ads/VeltoADManager.h"
#include "engine/core/Color.h"
#include "engine/core/Scene.h"
#include "engine/sdk/FfmpegVideoPlayer.h"
#include "engine/sdk/SdlGifPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "settings/BuildSettings.h"

using namespace engine;

VeltoADManager* HouseAdLayout::Build(Scene& scene, GameObject* parent, Vec2 anchor, Vec2 position) {
  GameObject* house = scene.CreateObject("HouseAd", parent);
  auto* rect = house->AddComponent<RectTransform>();
  rect->SetAnchorsAndSize(anchor, kSize);
  rect->Pivot(anchor);
  rect->AnchoredPosition(position);
  house->AddComponent<SdlGifPlayer>();
  house->AddComponent<FfmpegVideoPlayer>();

  GameObject* panel = scene.CreateObject("Panel", house);
  panel->AddComponent<RectTransform>()->Stretch();
  // A soft card behind the picture and its title.
  panel->AddComponent<Image>()->Color({1, 1, 1, 0.82f});
  GameObject* picture = scene.CreateObject("Picture", panel);
  auto* pictureRect = picture->AddComponent<RectTransform>();
  pictureRect->SetAnchorsAndSize({0.5f, 1}, {240, 180});
  pictureRect->Pivot({0.5f, 1});
  pictureRect->AnchoredPosition({0, -10});
  auto* image = picture->AddComponent<Image>();
  image->PreserveAspect(true);
  image->RaycastTarget(false);
  GameObject* caption = scene.CreateObject("Title", panel);
  auto* captionRect = caption->AddComponent<RectTransform>();
  captionRect->SetAnchorsAndSize({0.5f, 0}, {kSize.x - 16, 52});
  captionRect->Pivot({0.5f, 0});
  captionRect->AnchoredPosition({0, 6});
  auto* title = caption->AddComponent<Text>();
  title->FontSize(20);
  title->Bold(true);
  title->Wrap(true);
  title->Color({0.04f, 0.22f, 0.33f, 1});

  auto* ad = house->AddComponent<VeltoADManager>();
  ad->gameCode = BuildSettings::HouseAdGameCode;
  ad->appKey = BuildSettings::HouseAdAppKey;
  ad->Panel = panel;
  ad->TitleForUI = title;
  ad->GifTargetForUI = image;
  panel->AddComponent<Button>()->AddListener([ad] { ad->ButtonRun(); });
  return ad;
}
