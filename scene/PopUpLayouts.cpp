/*
 * Builds the pop-ups in code, switched off, on one shared canvas, and ties them to the board, the
 * game view and the view controller. PopUpFrame makes the common backdrop and panel; a builder
 * then lays out labels and buttons on the panel and binds the buttons to handlers on the pop-up's
 * component. Build calls the builders and then fills in the references between the objects, so a
 * pop-up is complete only once Build returns. Positions given with kCentre count from the parent's
 * centre, with y growing upwards.
 */
#include "scene/PopUpLayouts.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scene/SceneArt.h"
#include "scene/SceneUi.h"
#include "settings/BuildSettings.h"
#include "shell/CanvasScaleFix.h"
#include "shell/ContinuePopUp.h"
#include "shell/DifficultyChoicePopUp.h"
#include "shell/DifficultyModeSelectPopUp.h"
#include "shell/ExitPopUp.h"
#include "shell/ImportPopUp.h"
#include "shell/OptionPopUp.h"
#include "shell/PausePopUp.h"
#include "shell/PhotoDrop.h"
#include "shell/RemovePhotoPopUp.h"
#include "shell/ReviewPopUp.h"
#include "shell/TutorialPopUp.h"
#include "shell/UISafeArea.h"
#include "shell/ViewController.h"
#include "text/GlobalTextScriptUI.h"
#include "text/LangManager.h"
#include "web/RankingPanel.h"

using namespace engine;

namespace {

// The panel picture's size; its lighter top band holds the title.
constexpr Vec2 kPanel{600, 640};
// Measured from the panel's centre: the 56-unit title box spans 222 to 278, while the panel's top
// is at 320 and the dashed frame at 282, so 4 units stay free.
constexpr float kTitleY = 250;
// Inside the dashed frame (38 units below the panel's top), so that a
// title in larger letters shrinks to fit rather than runs over it.
constexpr Vec2 kTitleBox{500, 56};
// Texts across the panel stay inside its dashed frame (520 units across).
constexpr float kTextWidth = 500;
constexpr int kPopUpSortingOrder = 10;

constexpr Vec2 kCentre = SceneUi::kCentre;
// Pictures on a panel keep their aspect.
constexpr PictureLook kFitted{.preserveAspect = true};
// Raycast is off so that a picture laid over a button or a touch area lets the touch through to
// what lies beneath, as with the flag on the language button.
constexpr PictureLook kFittedDecor{.raycast = false, .preserveAspect = true};
// Titles and questions are bold; the rest of a panel's words are not.
constexpr TextLook kPlain{.bold = false};
constexpr TextLook kSoft{.color = SceneArt::kSoftInk, .bold = false};
constexpr PlateLook kPlate = SceneUi::kPopUpPlate;

// A closed pop-up: a dimmed backdrop over the whole screen, which keeps
// touches from the buttons behind it, and its panel inside the safe area.
struct Frame {
  GameObject* root;
  GameObject* panel;
};

// Switches the root off before anything is added, so the component a builder puts on it and the
// references Build sets later reach an object that is still inactive. The backdrop stays outside
// the safe area and the panel is centred within it. A Frame owns neither object.
Frame PopUpFrame(Scene& scene, GameObject* canvas, const std::string& name, Vec2 size = kPanel) {
  GameObject* root = SceneUi::Fill(scene, name, canvas);
  root->SetActive(false);
  root->AddComponent<Image>()->Color(SceneArt::kDim);
  GameObject* safe = SceneUi::Fill(scene, "SafeArea", root);
  safe->AddComponent<UISafeArea>();
  Image* panel = SceneUi::Picture(scene, "Panel", safe, "UI/panel_popup", kCentre, {0, 0}, size);
  return {root, &panel->GetGameObject()};
}

// A pop-up's title in the top band of its panel.
void PopUpTitle(Scene& scene, GameObject* panel, int32_t textId, float y = kTitleY) {
  SceneUi::TextLabel(scene, "Title", panel, kCentre, {0, y}, kTitleBox, 44, textId);
}

// The on and off pictures of a switch, in the order the pop-ups index them.
std::vector<std::shared_ptr<Sprite>> OnOff(const char* on, const char* off) {
  return {SceneArt::Picture(on), SceneArt::Picture(off)};
}

// The sound and music switches, one row each from `top` down: the name on
// the left, the switch on the right. The option and pause pop-ups share them.
template <class PopUp>
void SoundRows(Scene& scene, GameObject* panel, PopUp& popUp, float top) {
  // The name covers -260 to 20, just inside the dashed frame, and the switch 94 to 206. The music
  // row sits 130 lower: a top of 320 puts it at 190, a top of 130 at 0.
  SceneUi::TextLabel(scene, "SoundLabel", panel, kCentre, {-120, top}, {280, 70}, 36, LangText::Sound, kPlain);
  // PopUp can be any type with these fields and handlers. The click handler keeps a bare pointer
  // to the component, which must live as long as the button.
  popUp.sSoundButton = SceneUi::PictureButton(
      scene, "SoundButton", panel, "UI/btn_sound_on", kCentre, {150, top}, {112, 112},
      [p = &popUp] { p->OnClickSoundButton(); }, kFitted);
  popUp.sSoundButtonImages = OnOff("UI/btn_sound_on", "UI/btn_sound_off");
  SceneUi::TextLabel(scene, "MusicLabel", panel, kCentre, {-120, top - 130}, {280, 70}, 36, LangText::Music, kPlain);
  popUp.sMusicButton = SceneUi::PictureButton(
      scene, "MusicButton", panel, "UI/btn_music_on", kCentre, {150, top - 130}, {112, 112},
      [p = &popUp] { p->OnClickMusicButton(); }, kFitted);
  popUp.sMusicButtonImages = OnOff("UI/btn_music_on", "UI/btn_music_off");
}

// A phone without a back key closes a pop-up from its corner too.
GameObject* CornerCloseButton(Scene& scene, GameObject* panel, std::function<void()> onClick) {
  // Placed for the standard 600 by 640 panel: it reaches 304 across and 324 up, 4 units over the
  // corner at 300, 320. A panel of another size must move it, and the returned object lets the
  // caller do so.
  return &SceneUi::PictureButton(scene, "CloseButton", panel, "UI/btn_close", kCentre, {262, 282}, {84, 84},
                                 std::move(onClick), kFitted)
              ->GetGameObject();
}

// A question's answers at the panel's foot: Yes on the left, No on the right.
template <class PopUp>
void YesNoRow(Scene& scene, GameObject* panel, PopUp* popUp, int32_t yes = LangText::Yes, int32_t no = LangText::No) {
  // The plates cover -255 to -15 and 15 to 255, inside the dashed frame with 30 units between
  // them. The words can vary, but the handlers stay OnClickYesButton and OnClickNoButton.
  SceneUi::PlateButton(
      scene, "YesButton", panel, "UI/plate_yes", kCentre, {-135, -200}, {240, 96}, yes,
      [popUp] { popUp->OnClickYesButton(); }, kPlate);
  SceneUi::PlateButton(
      scene, "NoButton", panel, "UI/plate_no", kCentre, {135, -200}, {240, 96}, no,
      [popUp] { popUp->OnClickNoButton(); }, kPlate);
}

}  // namespace

OptionPopUp* PopUpLayouts::BuildOptionPopUp(Scene& scene, GameObject* canvas) {
  // Taller than the other panels by the rows of larger text and of carrying
  // the progress; its title band and frame grow with it (the picture is
  // stretched). Rows from the top: sound, music, language, larger text,
  // export and import, their message, OK.
  constexpr float kGrow = 420;
  // 1060 / 640 = 1.65625, which moves the title from 250 to about 414, the same share of the
  // height as on a standard panel.
  constexpr float kStretch = (kPanel.y + kGrow) / kPanel.y;
  Frame frame = PopUpFrame(scene, canvas, "OptionPopUp", {kPanel.x, kPanel.y + kGrow});
  auto* popUp = frame.root->AddComponent<OptionPopUp>();
  GameObject* panel = frame.panel;
  PopUpTitle(scene, panel, LangText::OptionsTitle, kTitleY * kStretch);

  SoundRows(scene, panel, *popUp, 320);
  // A row's name on the left, clear of its switch on the right.
  auto rowLabel = [&](const char* name, float y, int32_t textId) {
    // Covers -260 to -10, and the 250-wide switches at 120 start at -5. With 5 units between them,
    // a label widened to the right would soon run under its switch.
    SceneUi::TextLabel(scene, name, panel, kCentre, {-135, y}, {250, 70}, 36, textId, kPlain);
  };
  constexpr float kLanguageY = 70;
  rowLabel("LanguageLabel", kLanguageY, LangText::Language);
  Button* language = SceneUi::PictureButton(scene, "LanguageButton", panel, "UI/plate_button", kCentre,
                                            {120, kLanguageY}, {250, 96}, [popUp] { popUp->OnClickLanguageButton(); });
  // A child of the button, so -78 counts from the plate's centre: the flag covers -110 to -46 and
  // the text at 30 begins at -45.
  popUp->sLanguageButtonImage = SceneUi::Picture(scene, "Flag", &language->GetGameObject(), "UI/btn_lang_ko", kCentre,
                                                 {-78, 4}, {64, 64}, kFittedDecor);
  popUp->sLanguageButtonImages = {SceneArt::Picture("UI/btn_lang_ko"), SceneArt::Picture("UI/btn_lang_en")};
  // The language's own name, the same in every language.
  popUp->sLanguageButtonText = SceneUi::Label(scene, "Label", &language->GetGameObject(), kCentre, {30, 4}, {150, 70},
                                              30, {.color = Color::White()});

  // Larger text: the plate turns green and says so while it is on.
  constexpr float kLargeTextY = -45;
  rowLabel("LargeTextLabel", kLargeTextY, LangText::LargeText);
  popUp->sLargeTextButton = SceneUi::PlateButton(
      scene, "LargeTextButton", panel, "UI/plate_button", kCentre, {120, kLargeTextY}, {250, 96}, LangText::SwitchOff,
      [popUp] { popUp->OnClickLargeTextButton(); }, kPlate);
  popUp->sLargeTextButtonImages = OnOff("UI/plate_yes", "UI/plate_button");
  // The frame is already switched off, so the search is told to take in inactive objects. The text
  // script is kept rather than the text itself, since the words are set by text id.
  popUp->sLargeTextButtonLabel =
      popUp->sLargeTextButton->GetGameObject().GetComponentInChildren<GlobalTextScriptUI>(true);

  // Carrying the progress to another machine, and what came of it.
  SceneUi::PlateButton(
      scene, "ExportButton", panel, "UI/plate_button", kCentre, {-127, -165}, {236, 100}, LangText::ExportProgress,
      [popUp] { popUp->OnClickExportButton(); }, kPlate);
  SceneUi::PlateButton(
      scene, "ImportButton", panel, "UI/plate_button", kCentre, {127, -165}, {236, 100}, LangText::ImportProgress,
      [popUp] { popUp->OnClickImportButton(); }, kPlate);
  popUp->sCarryMessage = SceneUi::Label(scene, "CarryMessage", panel, kCentre, {0, -262}, {kTextWidth, 70}, 22, kSoft);

  // Inside the panel's dashed frame, as every button on a panel.
  SceneUi::PlateButton(
      scene, "OkButton", panel, "UI/plate_yes", kCentre, {0, -365}, {240, 96}, LangText::OK,
      [popUp] { popUp->OnClickOkButton(); }, kPlate);
  // For builds that try a first start again; never shown in play.
  popUp->objInitBtn = &SceneUi::PlateButton(
                           scene, "InitDataButton", frame.root, "UI/plate_no", kCentre, {0, -480}, {260, 96},
                           LangText::ResetData, [popUp] { popUp->OnClickInitDataButton(); }, kPlate)
                           ->GetGameObject();
  // Closes through the same handler as OK, so leaving by the corner does whatever OK does.
  popUp->objIOS = CornerCloseButton(scene, panel, [popUp] { popUp->OnClickOkButton(); });
  // The helper places the button for the standard panel. This one is centred too, so half of the
  // 420 extra units go up: 282 + 210 = 492, again 4 units over the corner, now at 530.
  popUp->objIOS->GetComponent<RectTransform>()->AnchoredPosition({262, 282 + kGrow / 2});
  return popUp;
}

// The returned pop-up is not ready for use until Build has set its view controller and board.
PausePopUp* PopUpLayouts::BuildPausePopUp(Scene& scene, GameObject* canvas) {
  Frame frame = PopUpFrame(scene, canvas, "PausePopUp");
  auto* popUp = frame.root->AddComponent<PausePopUp>();
  GameObject* panel = frame.panel;
  PopUpTitle(scene, panel, LangText::PauseTitle);
  SoundRows(scene, panel, *popUp, 130);
  SceneUi::PlateButton(
      scene, "OkButton", panel, "UI/plate_yes", kCentre, {-135, -200}, {240, 96}, LangText::Continue,
      [popUp] { popUp->OnClickOkButton(); }, kPlate);
  SceneUi::PlateButton(
      scene, "HomeButton", panel, "UI/plate_button", kCentre, {135, -200}, {240, 96}, LangText::WorldMap,
      [popUp] { popUp->OnClickHomeButton(); }, kPlate);
  popUp->objIOS = CornerCloseButton(scene, panel, [popUp] { popUp->OnClickOkButton(); });
  return popUp;
}

ExitPopUp* PopUpLayouts::BuildExitPopUp(Scene& scene, GameObject* canvas) {
  Frame frame = PopUpFrame(scene, canvas, "ExitPopUp");
  auto* popUp = frame.root->AddComponent<ExitPopUp>();
  GameObject* panel = frame.panel;
  SceneUi::TextLabel(scene, "Question", panel, kCentre, {0, 200}, {kTextWidth, 140}, 38, LangText::ExitQuestion);
  SceneUi::TextLabel(scene, "MoreGames", panel, kCentre, {0, 92}, {kTextWidth, 50}, 30, LangText::MoreGames, kSoft);
  // Each game's button with its name under it (on two lines where it
  // must), the name off the picture as the game screen's captions are.
  for (int i = 0; i < ExitPopUp::kOtherGameCount; ++i) {
    // A step of 130 from -195 centres a row of four: -195, -65, 65, 195. With another
    // kOtherGameCount the row sits off centre unless the start changes too. The box has no picture
    // of its own; the icon and the name are its children.
    GameObject* game = SceneUi::Box(scene, "OtherGameButton" + std::to_string(i + 1), panel, kCentre,
                                    {-195.0f + 130 * i, 10}, {100, 100});
    SceneUi::Picture(scene, "Icon", game, "UI/btn_store", kCentre, {0, 0}, {100, 100}, kFitted);
    // Hung by its top from 4 units below the button's bottom edge, so the box extends downwards.
    // At 126 wide in steps of 130, neighbouring names stay 4 units apart.
    Text* name = SceneUi::Label(scene, "Name", game, {0.5f, 0}, {0, -4}, {126, 56}, 22, {}, Vec2{0.5f, 1});
    name->Wrap(true);
    name->Content(BuildSettings::StoreOtherGameName[i]);
    // Lets a touch on the name count as one on the button, as the name lies outside the 100-unit
    // picture.
    name->RaycastTarget(true);
    // The index is captured by value: the listener runs after the loop has ended, when a reference
    // to i would be dangling.
    game->AddComponent<Button>()->AddListener([popUp, i] { popUp->OnClickOtherGameButton(i); });
  }
  // Ten units lower than YesNoRow would put them; the name boxes above end at -100 and these
  // plates begin at -162.
  SceneUi::PlateButton(
      scene, "YesButton", panel, "UI/plate_yes", kCentre, {-135, -210}, {240, 96}, LangText::Yes,
      [popUp] { popUp->OnClickYesButton(); }, kPlate);
  SceneUi::PlateButton(
      scene, "NoButton", panel, "UI/plate_no", kCentre, {135, -210}, {240, 96}, LangText::No,
      [popUp] { popUp->OnClickNoButton(); }, kPlate);
  return popUp;
}

ReviewPopUp* PopUpLayouts::BuildReviewPopUp(Scene& scene, GameObject* canvas) {
  Frame frame = PopUpFrame(scene, canvas, "ReviewPopUp");
  auto* popUp = frame.root->AddComponent<ReviewPopUp>();
  GameObject* panel = frame.panel;
  SceneUi::TextLabel(scene, "Question", panel, kCentre, {0, 185}, {kTextWidth, 170}, 38, LangText::ReviewQuestion);
  // Stars at -120, 0 and 120, the middle one 20 units higher. They are decoration: no listener is
  // attached and touches pass through them.
  for (int i = 0; i < 3; ++i)
    SceneUi::Picture(scene, "Star" + std::to_string(i + 1), panel, "UI/star_filled", kCentre,
                     {-120.0f + 120 * i, i == 1 ? 30.0f : 10.0f}, {100, 100}, kFittedDecor);
  SceneUi::PlateButton(
      scene, "WriteReviewButton", panel, "UI/plate_yes", kCentre, {-135, -200}, {240, 96}, LangText::RateNow,
      [popUp] { popUp->OnClickWriteReviewButton(); }, kPlate);
  SceneUi::PlateButton(
      scene, "LaterButton", panel, "UI/plate_no", kCentre, {135, -200}, {240, 96}, LangText::Later,
      [popUp] { popUp->OnClickLatterButton(); }, kPlate);
  return popUp;
}

TutorialPopUp* PopUpLayouts::BuildTutorialPopUp(Scene& scene, GameObject* canvas) {
  Frame frame = PopUpFrame(scene, canvas, "TutorialPopUp");
  auto* popUp = frame.root->AddComponent<TutorialPopUp>();
  GameObject* panel = frame.panel;
  PopUpTitle(scene, panel, LangText::TutorialTitle);
  // Pairs each page's picture with its words. If kPageCount shrinks, the extra entries stop the
  // build; if it grows, the new pages get a null picture until entries are added here.
  const struct {
    const char* picture;
    int32_t text;
  } pages[TutorialPopUp::kPageCount] = {{"UI/tutorial_1", LangText::TutorialPage1},
                                        {"UI/tutorial_2", LangText::TutorialPage2},
                                        {"UI/tutorial_3", LangText::TutorialPage3}};
  for (int i = 0; i < TutorialPopUp::kPageCount; ++i) {
    // Each page is as large as the panel and lies in the same place as the others. None is hidden
    // here, so showing one at a time is left to the pop-up.
    GameObject* page = SceneUi::Box(scene, "Page" + std::to_string(i + 1), panel, kCentre, {0, 0}, kPanel);
    SceneUi::Picture(scene, "Picture", page, pages[i].picture, kCentre, {0, 60}, {480, 300}, kFittedDecor);
    SceneUi::TextLabel(scene, "Text", page, kCentre, {0, -152}, {kTextWidth, 100}, 32, pages[i].text, kPlain);
    popUp->sTutorials.push_back(page);
  }
  SceneUi::TextLabel(scene, "TapToContinue", panel, kCentre, {0, -238}, {480, 40}, 26, LangText::TapToContinue, kSoft);
  // A touch anywhere turns the page.
  frame.root->AddComponent<PointerEvents>()->down = [popUp](const PointerEventData&) {
    popUp->OnPointerDownTutorial();
  };
  return popUp;
}

DifficultyChoicePopUp* PopUpLayouts::BuildDifficultyChoicePopUp(Scene& scene, GameObject* canvas) {
  Frame frame = PopUpFrame(scene, canvas, "DifficultyChoicePopUp");
  auto* popUp = frame.root->AddComponent<DifficultyChoicePopUp>();
  GameObject* panel = frame.panel;
  PopUpTitle(scene, panel, LangText::DifficultyTitle);
  // No text id is given, so the words are left to the pop-up. The box is 200 high, and wrapping
  // lets a long question take several lines.
  popUp->sQuestion = SceneUi::Label(scene, "Question", panel, kCentre, {0, 60}, {kTextWidth, 200}, 38);
  popUp->sQuestion->Wrap(true);
  YesNoRow(scene, panel, popUp);
  return popUp;
}

DifficultyModeSelectPopUp* PopUpLayouts::BuildDifficultyModeSelectPopUp(Scene& scene, GameObject* canvas) {
  Frame frame = PopUpFrame(scene, canvas, "DifficultyModeSelectPopUp");
  auto* popUp = frame.root->AddComponent<DifficultyModeSelectPopUp>();
  GameObject* panel = frame.panel;
  PopUpTitle(scene, panel, LangText::GridSizeTitle);
  SceneUi::PlateButton(
      scene, "4X4Button", panel, "UI/plate_button", kCentre, {-135, 60}, {240, 120}, LangText::Grid4x4,
      [popUp] { popUp->OnClick4X4Button(); }, kPlate);
  SceneUi::PlateButton(
      scene, "5X5Button", panel, "UI/plate_button", kCentre, {135, 60}, {240, 120}, LangText::Grid5x5,
      [popUp] { popUp->OnClick5X5Button(); }, kPlate);
  SceneUi::PlateButton(
      scene, "OkButton", panel, "UI/plate_yes", kCentre, {-135, -200}, {240, 96}, LangText::OK,
      [popUp] { popUp->OnClickOkButton(); }, kPlate);
  SceneUi::PlateButton(
      scene, "CancelButton", panel, "UI/plate_no", kCentre, {135, -200}, {240, 96}, LangText::Cancel,
      [popUp] { popUp->OnClickCancelButton(); }, kPlate);
  return popUp;
}

RemovePhotoPopUp* PopUpLayouts::BuildRemovePhotoPopUp(Scene& scene, GameObject* canvas) {
  Frame frame = PopUpFrame(scene, canvas, "RemovePhotoPopUp");
  auto* popUp = frame.root->AddComponent<RemovePhotoPopUp>();
  GameObject* panel = frame.panel;
  PopUpTitle(scene, panel, LangText::MyPhotosTitle);
  popUp->sQuestion = SceneUi::Label(scene, "Question", panel, kCentre, {0, 40}, {kTextWidth, 260}, 36);
  popUp->sQuestion->Wrap(true);
  YesNoRow(scene, panel, popUp, LangText::RemovePhoto, LangText::Cancel);
  return popUp;
}

PhotoDrop* PopUpLayouts::BuildPhotoMessagePopUp(Scene& scene, GameObject* canvas, ViewController* viewController) {
  Frame frame = PopUpFrame(scene, canvas, "PhotoMessagePopUp");
  // The component goes on the view controller's object, so viewController must not be null. Hiding
  // the message therefore leaves PhotoDrop alone; on the frame's root it would be switched off as
  // well. A second call would add a second PhotoDrop.
  auto* drop = viewController->GetGameObject().AddComponent<PhotoDrop>();
  drop->sViewController = viewController;
  drop->sMessagePopUp = frame.root;
  GameObject* panel = frame.panel;
  PopUpTitle(scene, panel, LangText::MyPhotosTitle);
  drop->sMessage = SceneUi::Label(scene, "Message", panel, kCentre, {0, 40}, {kTextWidth, 300}, 30, kPlain);
  drop->sMessage->Wrap(true);
  // A plain pointer for the click handler to copy, since the handler outlives the local frame.
  GameObject* root = frame.root;
  SceneUi::PlateButton(
      scene, "OkButton", panel, "UI/plate_button", kCentre, {0, -200}, {240, 96}, LangText::OK,
      [root] { root->SetActive(false); }, kPlate);
  return drop;
}

RankingPanel* PopUpLayouts::BuildRankingPanel(Scene& scene, GameObject* canvas) {
  Frame frame = PopUpFrame(scene, canvas, "RankingPanel");
  auto* ranking = frame.root->AddComponent<RankingPanel>();
  GameObject* panel = frame.panel;
  PopUpTitle(scene, panel, LangText::RankingTitle);
  constexpr int kRows = 9;
  // Nine rows 42 apart run from 190 down to 190 - 42 * 8 = -146. The last one's lower edge is at
  // -165, 5 units above the close plate's top at -170, so a tenth row does not fit at this step.
  constexpr float kRowWidth = kTextWidth, kRowHeight = 38, kTop = 190, kStep = 42;
  for (int i = 0; i < kRows; ++i) {
    GameObject* line = SceneUi::Box(scene, "Row" + std::to_string(i + 1), panel, kCentre, {0, kTop - kStep * i},
                                    {kRowWidth, kRowHeight});
    RankingPanel::Row row;
    row.objRoot = line;
    row.sBackground = line->AddComponent<Image>();
    row.sBackground->Color(ranking->RowColor);
    auto label = [&](const char* name, float x, float width, Text::Align align) {
      return SceneUi::Label(scene, name, line, kCentre, {x, 0}, {width, kRowHeight}, 28,
                            {.align = align, .bold = false});
    };
    // The columns cover -244 to -180, -170 to 90 and 95 to 245, all inside the row's 250 units to
    // either side.
    row.sRank = label("Rank", -212, 64, Text::Align::Center);
    row.sName = label("Name", -40, 260, Text::Align::Start);
    row.sScore = label("Score", 170, 150, Text::Align::End);
    // Rows start hidden, so an opened panel shows only the message until they are switched on.
    line->SetActive(false);
    // Added last because push_back stores a copy: a field set on row afterwards would not reach
    // the panel.
    ranking->sRows.push_back(row);
  }
  Text* message =
      SceneUi::TextLabel(scene, "Message", panel, kCentre, {0, 0}, {kTextWidth, 200}, 32, LangText::Loading, kSoft);
  ranking->sMessage = message->GetComponent<GlobalTextScriptUI>();
  SceneUi::PlateButton(
      scene, "CloseButton", panel, "UI/plate_button", kCentre, {0, -212}, {220, 84}, LangText::Close,
      [ranking] { ranking->Close(); }, kPlate);
  SceneUi::PictureButton(
      scene, "CornerCloseButton", panel, "UI/btn_close", kCentre, {262, 282}, {84, 84}, [ranking] { ranking->Close(); },
      kFitted);
  return ranking;
}

ImportPopUp* PopUpLayouts::BuildImportPopUp(Scene& scene, GameObject* canvas) {
  Frame frame = PopUpFrame(scene, canvas, "ImportPopUp");
  auto* popUp = frame.root->AddComponent<ImportPopUp>();
  GameObject* panel = frame.panel;
  SceneUi::TextLabel(scene, "Question", panel, kCentre, {0, 100}, {kTextWidth, 240}, 38, LangText::ImportQuestion);
  YesNoRow(scene, panel, popUp);
  return popUp;
}

ContinuePopUp* PopUpLayouts::BuildContinuePopUp(Scene& scene, GameObject* canvas) {
  Frame frame = PopUpFrame(scene, canvas, "ContinuePopUp");
  auto* popUp = frame.root->AddComponent<ContinuePopUp>();
  GameObject* panel = frame.panel;
  SceneUi::TextLabel(scene, "Question", panel, kCentre, {0, 150}, {kTextWidth, 200}, 38, LangText::ContinueQuestion);
  // Two lines where a long region's name needs them.
  popUp->sStageLabel = SceneUi::Label(scene, "Stage", panel, kCentre, {0, -30}, {kTextWidth, 96}, 36, kSoft);
  popUp->sStageLabel->Wrap(true);
  YesNoRow(scene, panel, popUp);
  return popUp;
}

// Calls each builder once and hands out the references. viewController is used here and must not
// be null; board, gameView and transition are only passed on. The result holds plain pointers to
// components of scene objects, so it owns nothing and is good only while those objects live.
PopUps PopUpLayouts::Build(Scene& scene, Board* board, ViewController* viewController, GameView* gameView,
                           GameObject* transition) {
  GameObject* canvas = scene.CreateObject("PopUpCanvas");
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<Canvas>()->SortingOrder(kPopUpSortingOrder);
  canvas->AddComponent<CanvasScaleFix>();
  PopUps popUps;
  popUps.option = BuildOptionPopUp(scene, canvas);
  popUps.pause = BuildPausePopUp(scene, canvas);
  popUps.pause->sViewController = viewController;
  popUps.pause->sBoard = board;
  popUps.exit = BuildExitPopUp(scene, canvas);
  popUps.review = BuildReviewPopUp(scene, canvas);
  popUps.tutorial = BuildTutorialPopUp(scene, canvas);
  popUps.tutorial->sBoard = board;
  popUps.difficultyChoice = BuildDifficultyChoicePopUp(scene, canvas);
  popUps.difficultyModeSelect = BuildDifficultyModeSelectPopUp(scene, canvas);
  // Needs both difficulty pop-ups to be built already. The choice pop-up reaches the size pop-up
  // through this pointer, and both get the same board, game view and transition object.
  popUps.difficultyChoice->sDifficultyModeSelectPopUp = popUps.difficultyModeSelect;
  popUps.difficultyChoice->sTransitionBackground = transition;
  popUps.difficultyChoice->sBoard = board;
  popUps.difficultyChoice->sGameView = gameView;
  popUps.difficultyModeSelect->sTransitionBackground = transition;
  popUps.difficultyModeSelect->sBoard = board;
  popUps.difficultyModeSelect->sGameView = gameView;
  // Only some of the pop-ups go to the view controller. Review and ranking do not, so the caller
  // has to take those from the result.
  viewController->sOptionPopUp = popUps.option;
  viewController->sPausePopUp = popUps.pause;
  viewController->sExitPopUp = popUps.exit;
  viewController->sTutorialPopUp = popUps.tutorial;
  viewController->sPopUpCanvas = canvas;
  viewController->sBoard = board;
  popUps.ranking = BuildRankingPanel(scene, canvas);
  popUps.removePhoto = BuildRemovePhotoPopUp(scene, canvas);
  popUps.photoDrop = BuildPhotoMessagePopUp(scene, canvas, viewController);
  viewController->sDifficultyChoicePopUp = popUps.difficultyChoice;
  viewController->sRemovePhotoPopUp = popUps.removePhoto;
  popUps.continueBoard = BuildContinuePopUp(scene, canvas);
  popUps.continueBoard->sBoard = board;
  popUps.continueBoard->sGameView = gameView;
  popUps.continueBoard->sViewController = viewController;
  viewController->sContinuePopUp = popUps.continueBoard;
  // The import pop-up is handed only to the option pop-up, which must be built before this line,
  // and is not a field of its own in the result.
  popUps.option->sImportPopUp = BuildImportPopUp(scene, canvas);
  return popUps;
}
