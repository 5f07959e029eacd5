#include "scene/StageListScreen.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "stagelist/StageCell.h"
#include "stagelist/StageView.h"
#include "scene/SceneArt.h"
#include "scene/SceneUi.h"
#include "text/GlobalTextScriptUI.h"
#include "text/LangManager.h"

using namespace engine;

namespace {

constexpr Vec2 kCellSize{320, 256};
constexpr Vec2 kPhotoSize{304, 228};
// The top bar: back button, region title and score.
constexpr float kTopBarHeight = 150;

}  // namespace

GameObject* StageListScreen::BuildCell(Scene& scene) {
  GameObject* root = scene.CreateObject("StageCell");
  root->SetActive(false);
  auto* rect = root->AddComponent<RectTransform>();
  rect->SizeDelta(kCellSize);
  auto* cell = root->AddComponent<StageCell>();
  // A white mount round the photograph, which takes the taps.
  auto* mount = root->AddComponent<Image>();
  mount->Color({1, 1, 1, 0.85f});
  root->AddComponent<Button>()->AddListener([cell] { cell->OnClickStageCell(); });

  cell->sPicture = SceneUi::Picture(scene, "Picture", root, "", {0.5f, 0.5f}, {0, 0}, kPhotoSize);
  cell->sPicture->PreserveAspect(true);
  cell->sPicture->RaycastTarget(false);
  // Locked photographs show in grey; open and cleared ones in colour.
  cell->sPicture->Look(Texture::Look::Grey);
  cell->Materials = {Texture::Look::Color, Texture::Look::Color};

  auto marking = [&](const char* name, const char* picture) {
    Image* image = SceneUi::Picture(scene, name, root, picture, {0.5f, 0.5f}, {0, 0}, {96, 96});
    image->RaycastTarget(false);
    image->GetGameObject().SetActive(false);
    return &image->GetGameObject();
  };
  cell->sNormalMarking = marking("NormalMarking", "UI/stage_lock");
  cell->sAdMarking = marking("AdMarking", "UI/stage_ad");

  // The result: a stamp in its frame at the top right, stars along the bottom.
  GameObject* frame = SceneUi::Fill(scene, "Frame", root);
  frame->SetActive(false);
  cell->sFrame = frame;
  cell->sFrameImage = SceneUi::Picture(scene, "FrameImage", frame, "", {1, 1}, {8, 8}, {112, 112});
  cell->sFrameImage->RaycastTarget(false);
  cell->sStampFrameImage = SceneArt::Picture("UI/stamp_frame");
  for (int i = 0; i < 3; ++i) {
    Vec2 at{static_cast<float>(i - 1) * 58, 10};
    SceneUi::Picture(scene, "StarSlot" + std::to_string(i), frame, "UI/star_empty", {0.5f, 0}, at, {54, 54})
        ->RaycastTarget(false);
    Image* star = SceneUi::Picture(scene, "Star" + std::to_string(i), frame, "UI/star_filled", {0.5f, 0}, at, {54, 54});
    star->RaycastTarget(false);
    star->GetGameObject().SetActive(false);
    cell->sStars[static_cast<size_t>(i)] = &star->GetGameObject();
  }
  Image* stamp = SceneUi::Picture(scene, "Stamp", root, "UI/stamp", {1, 1}, {0, 0}, {96, 96});
  stamp->RaycastTarget(false);
  stamp->GetGameObject().SetActive(false);
  cell->sStampImageObject = &stamp->GetGameObject();

  // The photograph's credit across its top, on a dark band, once cleared:
  // left of the stamp's frame and above the stars, tall enough for the five
  // lines the longest subjects and authors take.
  GameObject* credit = SceneUi::Box(scene, "Credit", root, {0.5f, 1}, {-48, -12}, {208, 112});
  credit->AddComponent<Image>()->Color({0.04f, 0.16f, 0.28f, 0.7f});
  credit->GetComponent<Image>()->RaycastTarget(false);
  cell->sCredit = SceneUi::Label(scene, "CreditText", credit, {0.5f, 0.5f}, {0, 0}, {200, 106}, 18);
  cell->sCredit->Color({1, 1, 1, 1});
  cell->sCredit->Wrap(true);
  credit->SetActive(false);
  cell->sCreditObject = credit;
  root->SetActive(true);
  return root;
}

StageView* StageListScreen::Build(Scene& scene, GameObject* canvas) {
  GameObject* root = SceneUi::Screen(scene, "StageView", canvas);
  root->SetActive(false);
  auto* view = root->AddComponent<StageView>();
  view->sStageCell = [](Scene& s) { return BuildCell(s); };

  SceneUi::PictureButton(scene, "PrevButton", root, "UI/btn_back", {0, 1}, {20, -24}, {104, 104},
                         [view] { view->OnClickPrevButton(); });
  SceneUi::Picture(scene, "TitlePlate", root, "UI/plate_region_title", {0.5f, 1}, {0, -20}, {400, 100})
      ->RaycastTarget(false);
  view->sStageName = SceneUi::Label(scene, "StageName", root, {0.5f, 1}, {0, -30}, {360, 70}, 34);
  view->sStageName->GetGameObject().AddComponent<GlobalTextScriptUI>();
  view->sScoreText =
      SceneUi::Label(scene, "ScoreText", root, {1, 1}, {-24, -44}, {130, 64}, 32, TextDraw::Align::End);

  GameObject* viewport = SceneUi::Fill(scene, "Stages", root);
  auto* viewportRect = viewport->GetComponent<RectTransform>();
  viewportRect->SizeDelta({0, -kTopBarHeight - 20});
  viewportRect->AnchoredPosition({0, -kTopBarHeight / 2 - 10});
  viewport->AddComponent<RectMask>();
  // Clear, but it takes the pointer: a drag or the wheel between cells scrolls the list too.
  viewport->AddComponent<Image>()->Color({1, 1, 1, 0});
  auto* scroll = viewport->AddComponent<ScrollRect>();
  GameObject* content = SceneUi::Box(scene, "Contents", viewport, {0.5f, 1}, {0, 0}, {720, 0});
  auto* contentRect = content->GetComponent<RectTransform>();
  // Hung from the top of the viewport by its bottom edge (see MakeStageCellList).
  contentRect->Pivot({0.5f, 0});
  scroll->Content(contentRect);
  view->sContents = contentRect;

  GameObject* notice = SceneUi::Box(scene, "Notice", root, {0.5f, 0.5f}, {0, 0}, {600, 200});
  notice->AddComponent<Image>()->Color({0.04f, 0.22f, 0.33f, 0.92f});
  Text* message = SceneUi::Label(scene, "NoticeText", notice, {0.5f, 0.5f}, {0, 0}, {560, 180}, 32);
  message->Color({1, 1, 1, 1});
  message->GetGameObject().AddComponent<GlobalTextScriptUI>()->TextID = LangText::StageUnavailable;
  notice->SetActive(false);
  view->sNotice = notice;
  return view;
}
