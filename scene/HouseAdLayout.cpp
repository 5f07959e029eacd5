#include "scene/HouseAdLayout.h"

#include "ads/VeltoADManager.h"
#include "engine/core/GameObject.h"
#include "engine/sdk/SdlGifPlayer.h"
#include "engine/sdk/VideoPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scene/SceneUi.h"
#include "settings/BuildSettings.h"
#include "text/LangManager.h"

using namespace engine;

namespace {

// The card's frame and its badge.
constexpr Color kFrame{1.0f, 0.62f, 0.25f, 1};

}  // namespace

VeltoADManager* HouseAdLayout::Build(Scene& scene, GameObject* parent, Vec2 anchor, Vec2 position) {
  GameObject* house = SceneUi::Box(scene, "HouseAd", parent, anchor, position, kSize);
  house->AddComponent<SdlGifPlayer>();
  AddVideoPlayer(*house);

  // A card in an orange frame; the whole card is the button.
  GameObject* panel = SceneUi::Fill(scene, "Panel", house);
  panel->AddComponent<Image>()->Color(kFrame);
  Image* paper = SceneUi::Picture(scene, "Paper", panel, "", SceneUi::kCentre, {0, 0}, kSize - Vec2{8, 8});
  paper->RaycastTarget(false);
  GameObject* card = &paper->GetGameObject();
  Image* picture = SceneUi::Picture(scene, "Picture", card, "", {0.5f, 1}, {0, -42}, {212, 150});
  picture->PreserveAspect(true);
  picture->RaycastTarget(false);
  Text* title = SceneUi::Label(scene, "Title", card, {0.5f, 0}, {0, 6}, {kSize.x - 24, 50}, 18);
  title->Wrap(true);
  // Marked as what it is, in the player's language.
  Image* badge = SceneUi::Picture(scene, "Badge", card, "", {0, 1}, {8, -6}, {60, 30}, {.raycast = false}, Vec2{0, 1});
  badge->Color(kFrame);
  SceneUi::TextLabel(scene, "BadgeText", &badge->GetGameObject(), SceneUi::kCentre, {0, 0}, {56, 28}, 20,
                     LangText::AdBadge, {.color = Color::White()});
  auto* ad = house->AddComponent<VeltoADManager>();
  ad->gameCode = BuildSettings::HouseAdGameCode;
  ad->appKey = BuildSettings::HouseAdAppKey;
  ad->Panel = panel;
  ad->TitleForUI = title;
  ad->GifTargetForUI = picture;
  panel->AddComponent<Button>()->AddListener([ad] { ad->ButtonRun(); });
  // Over the card, so that its tap is the close button's alone.
  SceneUi::PictureButton(scene, "CloseButton", card, "UI/btn_close", {1, 1}, {-2, -2}, {42, 42}, [ad] { ad->Close(); });
  return ad;
}
