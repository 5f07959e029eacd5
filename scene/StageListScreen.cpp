#include "scene/StageListScreen.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/AspectPlacement.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scene/SceneArt.h"
#include "scene/SceneUi.h"
#include "stagelist/StageCell.h"
#include "stagelist/StageView.h"
#include "text/GlobalTextScriptUI.h"
#include "text/LangManager.h"

using namespace engine;

namespace {

constexpr Vec2 kCentre = SceneUi::kCentre;
constexpr Vec2 kCellSize{320, 256};
constexpr Vec2 kPhotoSize{304, 228};
// The top bar: back button, region title and score.
constexpr float kTopBarHeight = 150;
// The cell's markings let the taps through to the cell.
constexpr PictureLook kMark{.raycast = false};

}  // namespace

GameObject* StageListScreen::BuildCell(Scene& scene) {
  GameObject* root = scene.CreateObject("StageCell");
  root->SetActive(false);
  auto* rect = root->AddComponent<RectTransform>();
  rect->SizeDelta(kCellSize);
  auto* cell = root->AddComponent<StageCell>();
  // A white mount round the photograph, which takes the taps.
  auto* mount = root->AddComponent<Image>();
  mount->Color(SceneArt::kMist);
  root->AddComponent<Button>()->AddListener([cell] { cell->OnClickStageCell(); });

  cell->sPicture = SceneUi::Picture(scene, "Picture", root, "", kCentre, {0, 0}, kPhotoSize,
                                    {.raycast = false, .preserveAspect = true});
  // Locked photographs show in grey; open and cleared ones in colour.
  cell->sPicture->Look(Texture::Look::Grey);
  cell->Materials = {Texture::Look::Color, Texture::Look::Color};

  auto marking = [&](const char* name, const char* picture) {
    Image* image = SceneUi::Picture(scene, name, root, picture, kCentre, {0, 0}, {96, 96}, kMark);
    image->GetGameObject().SetActive(false);
    return &image->GetGameObject();
  };
  cell->sNormalMarking = marking("NormalMarking", "UI/stage_lock");
  cell->sAdMarking = marking("AdMarking", "UI/stage_ad");

  // The result: a stamp in its frame at the top right, stars along the bottom.
  GameObject* frame = SceneUi::Fill(scene, "Frame", root);
  frame->SetActive(false);
  cell->sFrame = frame;
  cell->sFrameImage = SceneUi::Picture(scene, "FrameImage", frame, "", {1, 1}, {8, 8}, {112, 112}, kMark);
  cell->sStampFrameImage = SceneArt::Picture("UI/stamp_frame");
  for (int i = 0; i < 3; ++i) {
    Vec2 at{static_cast<float>(i - 1) * 58, 10};
    SceneUi::Picture(scene, "StarSlot" + std::to_string(i), frame, "UI/star_empty", {0.5f, 0}, at, {54, 54}, kMark);
    Image* star =
        SceneUi::Picture(scene, "Star" + std::to_string(i), frame, "UI/star_filled", {0.5f, 0}, at, {54, 54}, kMark);
    star->GetGameObject().SetActive(false);
    cell->sStars[static_cast<size_t>(i)] = &star->GetGameObject();
  }
  // The stage's number in the bottom left corner, clear of the stars.
  Image* number = SceneUi::Picture(scene, "Number", root, "", {0, 0}, {12, 12}, {56, 46}, kMark, Vec2{0, 0});
  number->Color(SceneArt::kCreditBand);
  cell->sStageNumber = SceneUi::Label(scene, "NumberText", &number->GetGameObject(), kCentre, {0, 0}, {52, 42}, 28,
                                      {.color = Color::White()});
  cell->sStageNumber->Wrap(false);

  Image* stamp = SceneUi::Picture(scene, "Stamp", root, "UI/stamp", {1, 1}, {0, 0}, {96, 96}, kMark);
  stamp->GetGameObject().SetActive(false);
  cell->sStampImageObject = &stamp->GetGameObject();

  // The photograph's credit across its top, on a dark band, once cleared:
  // left of the stamp's frame and above the stars, tall enough for the five
  // lines the longest subjects and authors take.
  Image* band = SceneUi::Picture(scene, "Credit", root, "", {0.5f, 1}, {-48, -12}, {208, 112}, kMark);
  band->Color(SceneArt::kCreditBand);
  GameObject* credit = &band->GetGameObject();
  cell->sCredit =
      SceneUi::Label(scene, "CreditText", credit, kCentre, {0, 0}, {200, 106}, 18, {.color = Color::White()});
  cell->sCredit->Wrap(true);
  credit->SetActive(false);
  cell->sCreditObject = credit;

  // On the player's own photos only: the corner left of the stars.
  Button* remove = SceneUi::PictureButton(
      scene, "RemoveButton", root, "UI/btn_close", {0, 0}, {10, 10}, {64, 64}, [cell] { cell->OnClickRemoveButton(); },
      {.preserveAspect = true}, Vec2{0, 0});
  remove->GetGameObject().SetActive(false);
  cell->sRemoveButtonObject = &remove->GetGameObject();
  root->SetActive(true);
  return root;
}

StageView* StageListScreen::Build(Scene& scene, GameObject* canvas) {
  GameObject* root = SceneUi::Screen(scene, "StageView", canvas);
  root->SetActive(false);
  // A landscape window shows the list across its whole width, in more columns.
  root->AddComponent<AspectPlacement>()->Keep({{0, 0}, {1, 1}, kCentre, {0, 0}, {0, 0}});
  auto* view = root->AddComponent<StageView>();
  view->sStageCell = [](Scene& s) { return BuildCell(s); };

  SceneUi::PictureButton(scene, "PrevButton", root, "UI/btn_back", {0, 1}, {20, -24}, {104, 104},
                         [view] { view->OnClickPrevButton(); });
  SceneUi::Picture(scene, "TitlePlate", root, "UI/plate_region_title", {0.5f, 1}, {0, -20}, {400, 100}, kMark);
  // On the ribbon's plate, between its tails, on one line: a long name
  // is drawn smaller.
  view->sStageName = SceneUi::Label(scene, "StageName", root, {0.5f, 1}, {0, -30}, {290, 70}, 34);
  view->sStageName->Wrap(false);
  view->sStageName->ShrinkTo(22);
  view->sStageName->GetGameObject().AddComponent<GlobalTextScriptUI>();
  // The total score after a star, as on the map's bar.
  SceneUi::Picture(scene, "ScoreStar", root, "UI/star_filled", {1, 1}, {-140, -76}, {44, 44}, kMark, kCentre);
  view->sScoreText = SceneUi::Label(scene, "ScoreText", root, {1, 1}, {-114, -76}, {104, 64}, 32,
                                    {.align = TextDraw::Align::Start}, Vec2{0, 0.5f});
  // The region's progress under its title: stamps for stages cleared, stars earned.
  GameObject* progress = SceneUi::Fill(scene, "Progress", root);
  view->objProgress = progress;
  SceneUi::Picture(scene, "ClearedIcon", progress, "UI/stamp", {0.5f, 1}, {-150, -144}, {40, 40}, kMark, kCentre);
  view->sClearedText = SceneUi::Label(scene, "ClearedText", progress, {0.5f, 1}, {-124, -144}, {120, 44}, 28,
                                      {.align = TextDraw::Align::Start}, Vec2{0, 0.5f});
  SceneUi::Picture(scene, "StarsIcon", progress, "UI/star_filled", {0.5f, 1}, {20, -144}, {40, 40}, kMark, kCentre);
  view->sStarsText = SceneUi::Label(scene, "StarsText", progress, {0.5f, 1}, {46, -144}, {130, 44}, 28,
                                    {.align = TextDraw::Align::Start}, Vec2{0, 0.5f});

  // The cells, below the top bar (see MakeStageCellList).
  view->sContents = SceneUi::List(scene, "Stages", root, kTopBarHeight + 20, 720);

  Image* plate = SceneUi::Picture(scene, "Notice", root, "", kCentre, {0, 0}, {600, 200});
  plate->Color(SceneArt::kNotice);
  GameObject* notice = &plate->GetGameObject();
  SceneUi::TextLabel(scene, "NoticeText", notice, kCentre, {0, 0}, {560, 180}, 32, LangText::StageUnavailable,
                     {.color = Color::White()});
  notice->SetActive(false);
  view->sNotice = notice;

  Text* empty = SceneUi::TextLabel(scene, "EmptyAlbumHint", root, {0.5f, 1}, {0, -380}, {600, 200}, 34,
                                   LangText::MyPhotosEmpty, {.color = SceneArt::kInk, .bold = false});
  empty->Wrap(true);
  empty->GetGameObject().SetActive(false);
  view->sEmptyAlbumHint = &empty->GetGameObject();
  return view;
}
