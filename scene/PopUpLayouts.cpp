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
#include "shell/CanvasScaleFix.h"
#include "shell/DifficultyChoicePopUp.h"
#include "shell/DifficultyModeSelectPopUp.h"
#include "shell/ExitPopUp.h"
#include "text/GlobalTextScriptUI.h"
#include "text/LangManager.h"
#include "shell/OptionPopUp.h"
#include "shell/PausePopUp.h"
#include "shell/ReviewPopUp.h"
#include "shell/TutorialPopUp.h"
#include "shell/UISafeArea.h"
#include "shell/ViewController.h"
#include "web/RankingPanel.h"

using namespace engine;

namespace {

constexpr Color kInk{0.04f, 0.22f, 0.33f, 1};
constexpr Color kSoftInk{0.27f, 0.38f, 0.49f, 1};
constexpr Color kDim{0.02f, 0.1f, 0.18f, 0.6f};
// The panel picture's size; its lighter top band holds the title.
constexpr Vec2 kPanel{600, 640};
constexpr float kTitleY = 255;
// Texts across the panel stay inside its dashed frame (520 units across).
constexpr float kTextWidth = 500;
constexpr int kPopUpSortingOrder = 10;

// A box centred at a point of its parent (canvas units from the parent's
// centre, y up).
GameObject* Box(Scene& scene, GameObject* parent, const std::string& name, Vec2 center, Vec2 size) {
  GameObject* object = scene.CreateObject(name, parent);
  auto* rect = object->AddComponent<RectTransform>();
  rect->SetAnchorsAndSize({0.5f, 0.5f}, size);
  rect->AnchoredPosition(center);
  return object;
}

// A text from the tables; it follows the language.
Text* Caption(Scene& scene, GameObject* parent, const std::string& name, Vec2 center, Vec2 size, int32_t textId,
              float fontSize, bool bold = false, Color color = kInk) {
  GameObject* object = Box(scene, parent, name, center, size);
  auto* text = object->AddComponent<Text>();
  text->FontSize(fontSize);
  text->Bold(bold);
  text->Color(color);
  object->AddComponent<GlobalTextScriptUI>()->TextID = textId;
  return text;
}

Image* Picture(Scene& scene, GameObject* parent, const std::string& name, const char* picture, Vec2 center,
               Vec2 size) {
  auto* image = Box(scene, parent, name, center, size)->AddComponent<Image>();
  image->Sprite(SceneArt::Picture(picture));
  image->PreserveAspect(true);
  return image;
}

Button* PictureButton(Scene& scene, GameObject* parent, const std::string& name, const char* picture, Vec2 center,
                      Vec2 size, std::function<void()> onClick) {
  Image* image = Picture(scene, parent, name, picture, center, size);
  auto* button = image->GetGameObject().AddComponent<Button>();
  button->AddListener(std::move(onClick));
  return button;
}

// A plate with a word on its face (the plate pictures keep a shadow strip
// along their bottom edge, so the word sits a little high).
Button* PlateButton(Scene& scene, GameObject* parent, const std::string& name, const char* picture, Vec2 center,
                    Vec2 size, int32_t textId, std::function<void()> onClick) {
  Button* button = PictureButton(scene, parent, name, picture, center, size, std::move(onClick));
  button->GetComponent<Image>()->PreserveAspect(false);
  Caption(scene, &button->GetGameObject(), "Label", {0, 4}, {size.x - 28, size.y - 16}, textId, 32, true,
          Color::White());
  return button;
}

// A closed pop-up: a dimmed backdrop over the whole screen, which keeps
// touches from the buttons behind it, and its panel inside the safe area.
struct Frame {
  GameObject* root;
  GameObject* panel;
};

Frame PopUpFrame(Scene& scene, GameObject* canvas, const std::string& name) {
  GameObject* root = scene.CreateObject(name, canvas);
  root->SetActive(false);
  root->AddComponent<RectTransform>()->Stretch();
  root->AddComponent<Image>()->Color(kDim);
  GameObject* safe = scene.CreateObject("SafeArea", root);
  safe->AddComponent<RectTransform>()->Stretch();
  safe->AddComponent<UISafeArea>();
  Image* panel = Picture(scene, safe, "Panel", "UI/panel_popup", {0, 0}, kPanel);
  panel->PreserveAspect(false);
  return {root, &panel->GetGameObject()};
}

// The on and off pictures of a switch, in the order the pop-ups index them.
std::vector<std::shared_ptr<Sprite>> OnOff(const char* on, const char* off) {
  return {SceneArt::Picture(on), SceneArt::Picture(off)};
}

// The sound and music switches, one row each from `top` down: the name on
// the left, the switch on the right. The option and pause pop-ups share them.
template <class PopUp>
void SoundRows(Scene& scene, GameObject* panel, PopUp& popUp, float top) {
  Caption(scene, panel, "SoundLabel", {-120, top}, {280, 70}, LangText::Sound, 36);
  popUp.sSoundButton = PictureButton(scene, panel, "SoundButton", "UI/btn_sound_on", {150, top}, {112, 112},
                                     [p = &popUp] { p->OnClickSoundButton(); });
  popUp.sSoundButtonImages = OnOff("UI/btn_sound_on", "UI/btn_sound_off");
  Caption(scene, panel, "MusicLabel", {-120, top - 130}, {280, 70}, LangText::Music, 36);
  popUp.sMusicButton = PictureButton(scene, panel, "MusicButton", "UI/btn_music_on", {150, top - 130}, {112, 112},
                                     [p = &popUp] { p->OnClickMusicButton(); });
  popUp.sMusicButtonImages = OnOff("UI/btn_music_on", "UI/btn_music_off");
}

// A phone without a back key closes a pop-up from its corner too.
GameObject* CornerCloseButton(Scene& scene, GameObject* panel, std::function<void()> onClick) {
  return &PictureButton(scene, panel, "CloseButton", "UI/btn_close", {262, 282}, {84, 84}, std::move(onClick))
              ->GetGameObject();
}

}  // namespace

OptionPopUp* PopUpLayouts::BuildOptionPopUp(Scene& scene, GameObject* canvas) {
  Frame frame = PopUpFrame(scene, canvas, "OptionPopUp");
  auto* popUp = frame.root->AddComponent<OptionPopUp>();
  GameObject* panel = frame.panel;
  Caption(scene, panel, "Title", {0, kTitleY}, {500, 70}, LangText::OptionsTitle, 44, true);

  SoundRows(scene, panel, *popUp, 150);
  Caption(scene, panel, "LanguageLabel", {-120, -90}, {280, 70}, LangText::Language, 36);
  Button* language = PictureButton(scene, panel, "LanguageButton", "UI/plate_button", {120, -90}, {250, 96},
                                   [popUp] { popUp->OnClickLanguageButton(); });
  language->GetComponent<Image>()->PreserveAspect(false);
  popUp->sLanguageButtonImage = Picture(scene, &language->GetGameObject(), "Flag", "UI/btn_lang_ko", {-78, 4}, {64, 64});
  popUp->sLanguageButtonImage->RaycastTarget(false);
  popUp->sLanguageButtonImages = {SceneArt::Picture("UI/btn_lang_ko"), SceneArt::Picture("UI/btn_lang_en")};
  // The language's own name, the same in every language.
  GameObject* name = Box(scene, &language->GetGameObject(), "Label", {30, 4}, {150, 70});
  popUp->sLanguageButtonText = name->AddComponent<Text>();
  popUp->sLanguageButtonText->FontSize(30);
  popUp->sLanguageButtonText->Bold(true);

  // Inside the panel's dashed frame, as every button on a panel.
  PlateButton(scene, panel, "OkButton", "UI/plate_yes", {0, -200}, {240, 96}, LangText::OK,
              [popUp] { popUp->OnClickOkButton(); });
  // For builds that try a first start again; never shown in play.
  popUp->objInitBtn = &PlateButton(scene, frame.root, "InitDataButton", "UI/plate_no", {0, -400}, {260, 96},
                                   LangText::ResetData, [popUp] { popUp->OnClickInitDataButton(); })
                           ->GetGameObject();
  popUp->objIOS = CornerCloseButton(scene, panel, [popUp] { popUp->OnClickOkButton(); });
  return popUp;
}

PausePopUp* PopUpLayouts::BuildPausePopUp(Scene& scene, GameObject* canvas) {
  Frame frame = PopUpFrame(scene, canvas, "PausePopUp");
  auto* popUp = frame.root->AddComponent<PausePopUp>();
  GameObject* panel = frame.panel;
  Caption(scene, panel, "Title", {0, kTitleY}, {500, 70}, LangText::PauseTitle, 44, true);
  SoundRows(scene, panel, *popUp, 130);
  PlateButton(scene, panel, "OkButton", "UI/plate_yes", {-135, -200}, {240, 96}, LangText::Continue,
              [popUp] { popUp->OnClickOkButton(); });
  PlateButton(scene, panel, "HomeButton", "UI/plate_button", {135, -200}, {240, 96}, LangText::WorldMap,
              [popUp] { popUp->OnClickHomeButton(); });
  popUp->objIOS = CornerCloseButton(scene, panel, [popUp] { popUp->OnClickOkButton(); });
  return popUp;
}

ExitPopUp* PopUpLayouts::BuildExitPopUp(Scene& scene, GameObject* canvas) {
  Frame frame = PopUpFrame(scene, canvas, "ExitPopUp");
  auto* popUp = frame.root->AddComponent<ExitPopUp>();
  GameObject* panel = frame.panel;
  Caption(scene, panel, "Question", {0, 200}, {kTextWidth, 140}, LangText::ExitQuestion, 38, true);
  Caption(scene, panel, "MoreGames", {0, 92}, {kTextWidth, 50}, LangText::MoreGames, 30, false, kSoftInk);
  for (int i = 0; i < ExitPopUp::kOtherGameCount; ++i)
    PictureButton(scene, panel, "OtherGameButton" + std::to_string(i + 1), "UI/btn_store", {-195.0f + 130 * i, -5},
                  {110, 110}, [popUp, i] { popUp->OnClickOtherGameButton(i); });
  PlateButton(scene, panel, "YesButton", "UI/plate_yes", {-135, -210}, {240, 96}, LangText::Yes,
              [popUp] { popUp->OnClickYesButton(); });
  PlateButton(scene, panel, "NoButton", "UI/plate_no", {135, -210}, {240, 96}, LangText::No,
              [popUp] { popUp->OnClickNoButton(); });
  return popUp;
}

ReviewPopUp* PopUpLayouts::BuildReviewPopUp(Scene& scene, GameObject* canvas) {
  Frame frame = PopUpFrame(scene, canvas, "ReviewPopUp");
  auto* popUp = frame.root->AddComponent<ReviewPopUp>();
  GameObject* panel = frame.panel;
  Caption(scene, panel, "Question", {0, 185}, {kTextWidth, 170}, LangText::ReviewQuestion, 38, true);
  for (int i = 0; i < 3; ++i)
    Picture(scene, panel, "Star" + std::to_string(i + 1), "UI/star_filled", {-120.0f + 120 * i, i == 1 ? 30.0f : 10.0f},
            {100, 100})
        ->RaycastTarget(false);
  PlateButton(scene, panel, "WriteReviewButton", "UI/plate_yes", {-135, -200}, {240, 96}, LangText::RateNow,
              [popUp] { popUp->OnClickWriteReviewButton(); });
  PlateButton(scene, panel, "LaterButton", "UI/plate_no", {135, -200}, {240, 96}, LangText::Later,
              [popUp] { popUp->OnClickLatterButton(); });
  return popUp;
}

TutorialPopUp* PopUpLayouts::BuildTutorialPopUp(Scene& scene, GameObject* canvas) {
  Frame frame = PopUpFrame(scene, canvas, "TutorialPopUp");
  auto* popUp = frame.root->AddComponent<TutorialPopUp>();
  GameObject* panel = frame.panel;
  Caption(scene, panel, "Title", {0, kTitleY}, {500, 70}, LangText::TutorialTitle, 44, true);
  const struct {
    const char* picture;
    int32_t text;
  } pages[TutorialPopUp::kPageCount] = {{"UI/tutorial_1", LangText::TutorialPage1},
                                        {"UI/tutorial_2", LangText::TutorialPage2},
                                        {"UI/tutorial_3", LangText::TutorialPage3}};
  for (int i = 0; i < TutorialPopUp::kPageCount; ++i) {
    GameObject* page = Box(scene, panel, "Page" + std::to_string(i + 1), {0, 0}, kPanel);
    Picture(scene, page, "Picture", pages[i].picture, {0, 60}, {480, 300})->RaycastTarget(false);
    Caption(scene, page, "Text", {0, -152}, {kTextWidth, 100}, pages[i].text, 32);
    popUp->sTutorials.push_back(page);
  }
  Caption(scene, panel, "TapToContinue", {0, -238}, {480, 40}, LangText::TapToContinue, 26, false, kSoftInk);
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
  Caption(scene, panel, "Title", {0, kTitleY}, {500, 70}, LangText::DifficultyTitle, 44, true);
  Caption(scene, panel, "Question", {0, 60}, {kTextWidth, 200}, LangText::OwnGridQuestion, 38, true);
  PlateButton(scene, panel, "YesButton", "UI/plate_yes", {-135, -200}, {240, 96}, LangText::Yes,
              [popUp] { popUp->OnClickYesButton(); });
  PlateButton(scene, panel, "NoButton", "UI/plate_no", {135, -200}, {240, 96}, LangText::No,
              [popUp] { popUp->OnClickNoButton(); });
  return popUp;
}

DifficultyModeSelectPopUp* PopUpLayouts::BuildDifficultyModeSelectPopUp(Scene& scene, GameObject* canvas) {
  Frame frame = PopUpFrame(scene, canvas, "DifficultyModeSelectPopUp");
  auto* popUp = frame.root->AddComponent<DifficultyModeSelectPopUp>();
  GameObject* panel = frame.panel;
  Caption(scene, panel, "Title", {0, kTitleY}, {500, 70}, LangText::GridSizeTitle, 44, true);
  PlateButton(scene, panel, "4X4Button", "UI/plate_button", {-135, 60}, {240, 120}, LangText::Grid4x4,
              [popUp] { popUp->OnClick4X4Button(); });
  PlateButton(scene, panel, "5X5Button", "UI/plate_button", {135, 60}, {240, 120}, LangText::Grid5x5,
              [popUp] { popUp->OnClick5X5Button(); });
  PlateButton(scene, panel, "OkButton", "UI/plate_yes", {-135, -200}, {240, 96}, LangText::OK,
              [popUp] { popUp->OnClickOkButton(); });
  PlateButton(scene, panel, "CancelButton", "UI/plate_no", {135, -200}, {240, 96}, LangText::Cancel,
              [popUp] { popUp->OnClickCancelButton(); });
  return popUp;
}

RankingPanel* PopUpLayouts::BuildRankingPanel(Scene& scene, GameObject* canvas) {
  Frame frame = PopUpFrame(scene, canvas, "RankingPanel");
  auto* ranking = frame.root->AddComponent<RankingPanel>();
  GameObject* panel = frame.panel;
  Caption(scene, panel, "Title", {0, kTitleY}, {500, 70}, LangText::RankingTitle, 44, true);
  constexpr int kRows = 9;
  constexpr float kRowWidth = kTextWidth, kRowHeight = 38, kTop = 190, kStep = 42;
  for (int i = 0; i < kRows; ++i) {
    GameObject* line = Box(scene, panel, "Row" + std::to_string(i + 1), {0, kTop - kStep * i}, {kRowWidth, kRowHeight});
    RankingPanel::Row row;
    row.objRoot = line;
    row.sBackground = line->AddComponent<Image>();
    row.sBackground->Color(ranking->RowColor);
    auto label = [&](const char* name, float x, float width, Text::Align align) {
      auto* text = Box(scene, line, name, {x, 0}, {width, kRowHeight})->AddComponent<Text>();
      text->FontSize(28);
      text->Color(kInk);
      text->HorizontalAlign(align);
      return text;
    };
    row.sRank = label("Rank", -212, 64, Text::Align::Center);
    row.sName = label("Name", -40, 260, Text::Align::Start);
    row.sScore = label("Score", 170, 150, Text::Align::End);
    line->SetActive(false);
    ranking->sRows.push_back(row);
  }
  Text* message = Caption(scene, panel, "Message", {0, 0}, {kTextWidth, 200}, LangText::Loading, 32, false, kSoftInk);
  ranking->sMessage = message->GetComponent<GlobalTextScriptUI>();
  PlateButton(scene, panel, "CloseButton", "UI/plate_button", {0, -212}, {220, 84}, LangText::Close,
              [ranking] { ranking->Close(); });
  PictureButton(scene, panel, "CornerCloseButton", "UI/btn_close", {262, 282}, {84, 84}, [ranking] { ranking->Close(); });
  return ranking;
}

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
  popUps.difficultyChoice->sDifficultyModeSelectPopUp = popUps.difficultyModeSelect;
  popUps.difficultyChoice->sTransitionBackground = transition;
  popUps.difficultyChoice->sBoard = board;
  popUps.difficultyModeSelect->sTransitionBackground = transition;
  popUps.difficultyModeSelect->sBoard = board;
  popUps.difficultyModeSelect->sGameView = gameView;
  viewController->sOptionPopUp = popUps.option;
  viewController->sPausePopUp = popUps.pause;
  viewController->sExitPopUp = popUps.exit;
  viewController->sTutorialPopUp = popUps.tutorial;
  viewController->sPopUpCanvas = canvas;
  viewController->sBoard = board;
  popUps.ranking = BuildRankingPanel(scene, canvas);
  return popUps;
}
