// Every text of every screen and pop-up fits its box, in both languages, on
// a phone-shaped window and on wide desktop ones, with larger text off and
// on (a text may then shrink back toward its designed size): laid out with the game's
// own font the way the window draws it, no text may need more lines than its
// box holds or break a word between its letters, run out of a picture or
// panel it lies on (the pop-up panel's dashed frame included), or be covered
// by a picture drawn after it; no button with a word on it may cross its
// panel's frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/device/Device.h"
#include "engine/device/Platform.h"
#include "engine/input/Camera.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/SdlTextRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "puzzle/Block.h"
#include "puzzle/Board.h"
#include "puzzle/GameView.h"
#include "puzzle/MiniBlock.h"
#include "puzzle/MiniBoard.h"
#include "records/PhotoAlbum.h"
#include "records/PhotoCredits.h"
#include "records/RegionClearStageData.h"
#include "scene/SceneArt.h"
#include "shell/ContinuePopUp.h"
#include "shell/OptionPopUp.h"
#include "shell/TutorialPopUp.h"
#include "shell/ViewController.h"
#include "stagelist/StageCell.h"
#include "stagelist/StageView.h"
#include "tests/support/GameFixture.h"
#include "text/LangManager.h"
#include "text/Toast.h"
#include "worldmap/CategoryView.h"
#include "worldmap/MapRegion.h"

using namespace engine;

namespace {

// The null backend, keeping every text of the last frame as it was asked for.
class TextKeepingBackend : public NullRenderBackend {
 public:
  void BeginFrame(Color clear) override {
    building_.clear();
    NullRenderBackend::BeginFrame(clear);
  }
  void Draw(const TextDraw& text) override {
    building_.push_back(text);
    NullRenderBackend::Draw(text);
  }
  using NullRenderBackend::Draw;
  void EndFrame() override {
    texts_ = building_;
    NullRenderBackend::EndFrame();
  }
  const std::vector<TextDraw>& Texts() const { return texts_; }

 private:
  std::vector<TextDraw> building_, texts_;
};

struct Screen {
  int width, height;
  Device::Language language;
  bool largeText;
};

// How a case shows in the test's name and its failures.
void PrintTo(const Screen& screen, std::ostream* out) {
  *out << screen.width << " x " << screen.height << ", " << Device::LanguageName(screen.language)
       << (screen.largeText ? ", larger text" : "");
}

// A screen rectangle as its corners, for a fault's message.
std::string Corners(const Rect& r) {
  std::ostringstream out;
  out << int(r.x) << "," << int(r.y) << " - " << int(r.x + r.width) << "," << int(r.y + r.height);
  return out.str();
}

std::string Words(const TextDraw& text) {
  std::string words;
  for (const TextRun& run : text.runs) words += run.text;
  return words;
}

class ScreenLayoutsTest : public testing_support::GameFixture, public testing::WithParamInterface<Screen> {
 public:
  void Configure(EngineOptions& options) override {
    const Screen& screen = GetParam();
    Vec2 size{float(screen.width), float(screen.height)};
    auto backend = std::make_unique<TextKeepingBackend>();
    backend_ = backend.get();
    options.render = std::move(backend);
    options.platform = std::make_unique<NullPlatform>(size);
    auto device = std::make_unique<Device>();
    device->ScreenSize(size);
    device->SystemLanguage(screen.language);
    options.device = std::move(device);
  }

  void SetUp() override {
    GameFixture::SetUp();
    if (GetParam().largeText) OptionPopUp::LargeTextSwitch(true);
    ASSERT_TRUE(
        fonts_.LoadFonts(AssetsDir() / "Fonts/NanumSquareRoundR.ttf", AssetsDir() / "Fonts/NanumSquareRoundB.ttf"));
  }

  // Every text drawn in the last frame that does not fit its box.
  std::vector<std::string> Overflowing() {
    std::vector<std::string> faults;
    for (const TextDraw& text : backend_->Texts()) {
      TextLayout layout = fonts_.Layout(text);
      std::ostringstream fault;
      // A pixel of rounding either way is no overflow.
      if (layout.height > text.box.height + 1) fault << layout.lineCount << " lines, " << layout.height << " px high";
      if (layout.width > text.box.width + 1) fault << " " << layout.width << " px wide";
      for (const TextRun& run : text.runs) {
        std::istringstream words(run.text);
        for (std::string word; words >> word;) {
          TextDraw alone = text;
          alone.runs = {{word, run.color, run.bold}};
          alone.wrap = false;
          alone.fontSize = float(layout.fontPixels);
          alone.minFontSize = 0;
          if (fonts_.Layout(alone).width > text.box.width + 1) fault << " breaks \"" << word << "\"";
        }
      }
      if (!fault.str().empty())
        faults.push_back("\"" + Words(text) + "\" in " + std::to_string(int(text.box.width)) + " x " +
                         std::to_string(int(text.box.height)) + ":" + fault.str());
    }
    return faults;
  }

  // Every text of the last frame that runs out of a picture or panel it
  // lies on, or that a picture drawn after it covers (in its own screen and
  // layer: what another canvas or a backdrop lays over it, the banner, a
  // pop-up or the passport, hides it on purpose). Half a pixel of kerning either way is no fault.
  std::vector<std::string> Misplaced() {
    struct Node {
      GameObject* object;
      Rect box, clip;
      bool clipped;
    };
    std::vector<Node> nodes;
    std::vector<Canvas*> canvases;
    Canvas::CollectRoots(GetScene(), canvases);
    for (Canvas* canvas : canvases)
      canvas->Walk([&](const Canvas::Node& node) {
        if (!node.rect) return;
        auto* graphic = node.object.GetComponent<Graphic>();
        if (!graphic || !graphic->IsActiveAndEnabled() || graphic->DrawnColor().a <= 0) return;
        nodes.push_back({&node.object, node.rect->ScreenRect(), node.clip, node.clipped});
      });
    auto inside = [](const Rect& inner, const Rect& outer) {
      return inner.x >= outer.x - 1 && inner.y >= outer.y - 1 && inner.x + inner.width <= outer.x + outer.width + 1 &&
             inner.y + inner.height <= outer.y + outer.height + 1;
    };
    // The screen an object belongs to: its canvas's child on the way down.
    auto screenOf = [](const GameObject* object) {
      while (object->Parent() && !object->Parent()->GetComponent<Canvas>()) object = object->Parent();
      return object;
    };
    const Vec2 screen = GetEngine().MainCamera().ScreenSize();
    std::vector<std::string> faults;
    // Each framed picture or panel above an object, and the part of it inside its frame.
    auto framesAbove = [](const GameObject* object) {
      std::vector<std::pair<const GameObject*, Rect>> frames;
      for (const GameObject* up = object->Parent(); up; up = up->Parent()) {
        auto* image = up->GetComponent<Image>();
        if (image && image->IsActiveAndEnabled() && image->DrawnColor().a > 0)
          frames.emplace_back(up, SceneArt::InsideFrame(*image));
      }
      return frames;
    };
    for (size_t i = 0; i < nodes.size(); ++i) {
      // A button that carries a word (a plate) lies inside its panel's frame too.
      if (nodes[i].object->GetComponent<Button>() && nodes[i].object->GetComponentInChildren<Text>())
        for (const auto& [up, frame] : framesAbove(nodes[i].object))
          if (!inside(nodes[i].box, frame)) faults.push_back(nodes[i].object->Path() + " runs out of " + up->Path());
      auto* text = nodes[i].object->GetComponent<Text>();
      if (!text) continue;
      const TextDraw* drawn = nullptr;
      for (const TextDraw& candidate : backend_->Texts())
        if (candidate.box == nodes[i].box && Words(candidate) == text->PlainText()) drawn = &candidate;
      if (!drawn) continue;
      const TextLayout layout = fonts_.Layout(*drawn);
      auto aligned = [](TextDraw::Align align, float start, float room, float size) {
        return align == TextDraw::Align::Start ? start
               : align == TextDraw::Align::End ? start + room - size
                                               : start + (room - size) / 2;
      };
      const Rect& box = drawn->box;
      const Rect ink{aligned(drawn->horizontal, box.x, box.width, float(layout.width)),
                     aligned(drawn->vertical, box.y, box.height, float(layout.height)), float(layout.width),
                     float(layout.height)};
      Rect seen = Rect::Intersect(ink, Rect(0, 0, screen.x, screen.y));
      if (nodes[i].clipped) seen = Rect::Intersect(seen, nodes[i].clip);
      if (seen.Empty()) continue;
      const std::string name = "\"" + Words(*drawn) + "\" (" + nodes[i].object->Path() + ")";
      for (const auto& [up, frame] : framesAbove(nodes[i].object))
        if (!inside(ink, frame))
          faults.push_back(name + " runs out of " + up->Path() + " (" + Corners(ink) + " in " + Corners(frame) + ")");
      std::vector<const GameObject*> panels;
      auto onPanel = [&](const GameObject* object) {
        for (; object; object = object->Parent())
          if (std::find(panels.begin(), panels.end(), object) != panels.end()) return true;
        return false;
      };
      for (size_t j = i + 1; j < nodes.size(); ++j) {
        auto* image = nodes[j].object->GetComponent<Image>();
        if (!image || screenOf(nodes[j].object) != screenOf(nodes[i].object)) continue;
        // A backdrop over the whole screen begins a layer of its own (a pop-up, the passport).
        if (inside(Rect(0, 0, screen.x, screen.y), nodes[j].box)) break;
        // A panel with texts of its own lies over what is beneath on purpose
        // (the clear panel), and so does all it holds.
        if (onPanel(nodes[j].object)) continue;
        if (nodes[j].object->GetComponentInChildren<Text>()) {
          panels.push_back(nodes[j].object);
          continue;
        }
        if (image->DrawnColor().a < 1) continue;
        Rect over = Rect::Intersect(seen, image->Fitted(nodes[j].box));
        if (nodes[j].clipped) over = Rect::Intersect(over, nodes[j].clip);
        if (over.width > 1 && over.height > 1) faults.push_back(name + " is covered by " + nodes[j].object->Path());
      }
    }
    return faults;
  }

  // Everything wrong with the last frame's texts.
  std::vector<std::string> Faults() {
    std::vector<std::string> faults = Overflowing();
    for (std::string& fault : Misplaced()) faults.push_back(std::move(fault));
    return faults;
  }

  // The last frame's text that reads `words`, as the window lays it out.
  std::optional<std::pair<TextDraw, TextLayout>> Drawn(const std::string& words) {
    for (const TextDraw& text : backend_->Texts())
      if (Words(text) == words) return std::make_pair(text, fonts_.Layout(text));
    return std::nullopt;
  }

 private:
  TextKeepingBackend* backend_ = nullptr;
  SdlTextRenderer fonts_;
};

}  // namespace

TEST_P(ScreenLayoutsTest, EveryPopUpsTextsFitTheirBoxesAndFrames) {
  GameObject* canvas = Find("PopUpCanvas");
  ASSERT_NE(canvas, nullptr);
  for (size_t i = 0; i < canvas->ChildCount(); ++i) {
    GameObject* popUp = canvas->Child(i);
    popUp->SetActive(true);
    Frames(2);
    EXPECT_EQ(Faults(), std::vector<std::string>()) << popUp->Name();
    // The question to continue a board names its region: every one of them.
    if (auto* continueBoard = popUp->GetComponent<ContinuePopUp>()) {
      std::vector<std::string> regions{PhotoAlbum::RegionName};
      for (const auto& [region, unused] : LangManager::RegionTextIDs) regions.push_back(region);
      for (const std::string& region : regions) {
        continueBoard->sStageLabel->Content(ContinuePopUp::StageLine(region, 12));
        Frames(1);
        EXPECT_EQ(Faults(), std::vector<std::string>()) << region;
      }
    }
    if (auto* tutorial = popUp->GetComponent<TutorialPopUp>()) {
      for (int page = 1; page < TutorialPopUp::kPageCount; ++page) {
        tutorial->OnPointerDownTutorial();
        Frames(1);
        EXPECT_EQ(Faults(), std::vector<std::string>()) << popUp->Name() << " page " << page + 1;
      }
    }
    popUp->SetActive(false);
  }
}

// The title over the drifting map, and the passport of a completed journey
// at each step of its sequence, over the map's markers and names; then the
// passport opened again from the map bar, every region's name on its pages
// in letters at least 12 pixels high.
TEST_P(ScreenLayoutsTest, TheTitleAndThePassportKeepTheirTextsInSight) {
  Frames(2);
  EXPECT_EQ(Faults(), std::vector<std::string>()) << "the title";
  ViewController& controller = *GetScene().FindObjectOfType<ViewController>();
  // As the game screen's next button leaves a journey complete.
  controller.ShowCategoryView(false);
  RegionClearStageData::SetRegionStateAfterSave("Germany", TravelState::TRAVELCOMPLETE);
  controller.ShowCategoryView(true);
  controller.ShowAllClear();
  for (float at : {0.3f, 1.0f, 1.5f, 1.0f}) {
    Step(at);
    EXPECT_EQ(Faults(), std::vector<std::string>()) << "the passport";
  }
  Step(1);
  auto* map = GetScene().FindObjectOfType<CategoryView>();
  map->OpenPassport();
  Frames(2);
  EXPECT_EQ(Faults(), std::vector<std::string>()) << "the passport opened again";
  for (const auto& [region, unused] : map->sRegionStamps) {
    auto drawn = Drawn(LangManager::GetString(LangManager::GetRegionTextID(region->RegionName())));
    ASSERT_TRUE(drawn.has_value()) << region->RegionName();
    EXPECT_GE(drawn->first.fontSize, 12) << region->RegionName();
  }
}

// The map past the title (its bar, the markers' names, the first-start
// note), a board's game screen with its counters and captions, and every
// short message over it.
TEST_P(ScreenLayoutsTest, TheMapTheGameScreenAndTheToastsKeepTheirTexts) {
  GetScene().FindObjectOfType<CategoryView>()->OnClickTapToStartButton();
  Step(0.6);
  EXPECT_EQ(Faults(), std::vector<std::string>()) << "the map";
  PlayStage("NorthAmerica", 1);
  Step(1);  // the item bar is up
  EXPECT_EQ(Faults(), std::vector<std::string>()) << "the game screen";
  for (int32_t message : {LangText::ShareCopied, LangText::ShareFailed, LangText::RewardClosedEarly,
                          LangText::NoVideoNow, LangText::ItemInUse}) {
    Toast::Show(message);
    Frames(2);
    EXPECT_EQ(Faults(), std::vector<std::string>()) << LangManager::GetString(message);
  }
}

// A first start's map: the zoom hint is a picture of a gesture, not a
// button, and lies clear of every region's name and of the first-start note.
TEST_P(ScreenLayoutsTest, TheZoomHintCoversNoRegionsNameOnAFirstStart) {
  auto* map = GetScene().FindObjectOfType<CategoryView>();
  map->OnClickTapToStartButton();
  Step(0.6);
  ASSERT_TRUE(map->sZoomObject->ActiveInHierarchy());
  EXPECT_EQ(map->sZoomObject->GetComponentInChildren<Button>(), nullptr);
  const Rect hint = map->sZoomObject->GetComponent<RectTransform>()->ScreenRect();
  std::vector<GameObject*> others{map->sFirstStartDescriptPopUp};
  for (MapRegion* region : map->RegionCells()) others.push_back(&region->sRegionText->GetGameObject());
  for (GameObject* other : others) {
    const Rect box = other->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_TRUE(Rect::Intersect(hint, box).Empty()) << other->Path();
  }
}

// The map bar's items keep together within the design's width, beside the
// title's emblem, however wide the window is.
TEST_P(ScreenLayoutsTest, TheMapBarsItemsSitTogether) {
  auto* map = GetScene().FindObjectOfType<CategoryView>();
  map->OnClickTapToStartButton();
  Step(0.6);
  float left = 1e9f, right = -1e9f;
  for (const char* name : {"ScoreStar", "ScoreText", "PassportButton", "RankingButton", "OptionButton"}) {
    GameObject* item = Find(std::string("Canvas/CategoryView/HudUI/HudBar/") + name);
    ASSERT_NE(item, nullptr) << name;
    const Rect box = item->GetComponent<RectTransform>()->ScreenRect();
    left = std::min(left, box.x);
    right = std::max(right, box.x + box.width);
  }
  const Vec2 screen = GetEngine().MainCamera().ScreenSize();
  const float design = 720 * std::min(screen.x / 720, screen.y / 1280);
  EXPECT_LE(right - left, design + 1);
}

TEST_P(ScreenLayoutsTest, EveryRegionsTitleFitsTheStageList) {
  ViewController& controller = *GetScene().FindObjectOfType<ViewController>();
  controller.ShowCategoryView(false);
  controller.ShowStageView(true);
  ASSERT_EQ(LangManager::RegionTextIDs.size(), 8u);
  for (const auto& [region, textId] : LangManager::RegionTextIDs) {
    controller.MakeStageCellList(region, 1);
    Frames(2);
    EXPECT_EQ(Faults(), std::vector<std::string>()) << region;
  }
}

// Every photograph's credit of the collection in the caption band of a
// cleared stage cell, under its stamp and above its stars.
TEST_P(ScreenLayoutsTest, EveryPhotoCreditFitsAClearedStageCell) {
  ViewController& controller = *GetScene().FindObjectOfType<ViewController>();
  controller.ShowCategoryView(false);
  controller.ShowStageView(true);
  controller.MakeStageCellList("NorthAmerica", 12);
  const std::vector<StageCell*>& cells = controller.sStageView->StageCells();
  ASSERT_FALSE(cells.empty());
  for (StageCell* cell : cells) {
    cell->SetFrame(0);
    cell->SetState(static_cast<int>(StageCellState::CLEAR));
  }
  const PhotoCredits credits = PhotoCredits::Load(GetEngine().GetResources());
  std::ifstream file(AssetsDir() / "PhotoCredits.json");
  const nlohmann::json listed = nlohmann::json::parse(file);
  ASSERT_FALSE(listed.empty());
  std::vector<std::string> lines;
  for (const auto& [picture, unused] : listed.items()) {
    const PhotoCredit* found = credits.Find(picture);
    ASSERT_NE(found, nullptr) << picture;
    lines.push_back(PhotoCredits::Line(*found, GetParam().language == Device::Language::Korean));
  }
  // The first two rows are in view: one frame for each four credits.
  for (size_t first = 0; first < lines.size(); first += 4) {
    for (size_t i = 0; i < 4; ++i) {
      cells[i]->sCredit->Content(lines[(first + i) % lines.size()]);
      cells[i]->SetState(static_cast<int>(StageCellState::CLEAR));
    }
    Frames(1);
    EXPECT_EQ(Faults(), std::vector<std::string>()) << lines[first];
  }
}

// The clear panel names the photograph's subject, author and licence: the
// longest of them must stay on the panel's paper, inside its frame, and clear
// of the stamp and the buttons, in either language and window.
TEST_P(ScreenLayoutsTest, EveryPhotoCreditFitsTheClearPanel) {
  auto* view = GetScene().FindObjectOfType<GameView>(true);
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->sPhotoCredit, nullptr);
  GameObject* panel = view->sClearUI;
  ASSERT_NE(panel, nullptr);
  GetScene().FindObjectOfType<ViewController>()->ShowCategoryView(false);
  view->GetGameObject().SetActive(true);
  panel->SetActive(true);
  Frames(40);  // the panel grows into place as it shows

  auto screenRect = [&](const std::string& path) {
    GameObject* object = Find(path);
    EXPECT_NE(object, nullptr) << path;
    return object ? object->GetComponent<RectTransform>()->ScreenRect() : Rect{};
  };
  auto overlap = [](const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
  };
  const Rect credit = view->sPhotoCredit->GetGameObject().GetComponent<RectTransform>()->ScreenRect();
  for (const char* neighbour :
       {"Canvas/GameView/ClearUI/Stamp", "Canvas/GameView/ClearUI/StampFrame", "Canvas/GameView/ClearUI/ClearMessage",
        "Canvas/GameView/ClearUI/ReplayButton", "Canvas/GameView/ClearUI/NextButton"})
    EXPECT_FALSE(overlap(credit, screenRect(neighbour))) << neighbour;

  std::ifstream file(AssetsDir() / "PhotoCredits.json");
  const nlohmann::json listed = nlohmann::json::parse(file);
  const PhotoCredits credits = PhotoCredits::Load(GetEngine().GetResources());
  const bool korean = GetParam().language == Device::Language::Korean;
  ASSERT_FALSE(listed.empty());
  for (const auto& [picture, unused] : listed.items()) {
    const PhotoCredit* found = credits.Find(picture);
    ASSERT_NE(found, nullptr) << picture;
    const std::string words =
        LangManager::FillIn(LangManager::GetString(LangText::PhotoCredit), PhotoCredits::Line(*found, korean));
    view->sPhotoCredit->Content(words);
    Frames(1);
    ASSERT_TRUE(Drawn(words).has_value()) << picture;
    EXPECT_EQ(Faults(), std::vector<std::string>()) << picture;
  }
}

// The clear panel lies over the reference picture: no edge of the
// photograph may show above the panel's paper, whatever its shape.
TEST_P(ScreenLayoutsTest, TheClearPanelHidesTheReferencePicture) {
  for (int stage = 1; stage <= 8; ++stage) {
    PlayStage("WondersOfTheWorld", stage);
    GetBoard().sAnimator->SetTrigger("StageClear3");
    Step(1.5);  // the clear presentation brings the panel up, grown into place
    GameObject* panel = Find("Canvas/GameView/ClearUI");
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->ActiveInHierarchy());
    const Rect box = panel->GetComponent<RectTransform>()->ScreenRect();
    const float paperTop = box.y + box.height * SceneArt::kPanelEdge.top;
    // The reference picture's blocks as the window draws them, if at all.
    ASSERT_NE(GetBoard().sMiniBoard, nullptr);
    GameObject* picture = GetBoard().sMiniBoard->sPictureBoard;
    ASSERT_NE(picture, nullptr);
    const Affine toScreen = GetEngine().MainCamera().WorldToScreenMatrix();
    for (auto* block : picture->GetComponentsInChildren<SpriteRenderer>()) {
      if (!block->IsActiveAndEnabled() || !block->Sprite()) continue;
      const Vec2 size = block->Sprite()->WorldSize();
      const Affine m = toScreen * block->GetTransform().WorldMatrix();
      for (float y : {-size.y / 2, size.y / 2})
        EXPECT_GE(m.Apply(Vec3{0, y, 0}).y, paperTop - 0.5f)
            << "stage " << stage << ": " << block->GetGameObject().Path();
    }
  }
}

// The stage list lays its cells out in as many columns as the window has
// room for: two on a phone, more in a landscape window; none leaves the
// window's width or overlaps another, and the list is tall enough to
// scroll to its last row. A window turned across the line lays it out again.
TEST_P(ScreenLayoutsTest, TheStageListFillsTheWindowsWidth) {
  ViewController& controller = *GetScene().FindObjectOfType<ViewController>();
  controller.ShowCategoryView(false);
  controller.ShowStageView(true);
  controller.MakeStageCellList("NorthAmerica", 12);
  auto check = [&](Vec2 window, const std::string& name) {
    SCOPED_TRACE(name);
    Frames(2);
    const std::vector<StageCell*>& cells = controller.sStageView->StageCells();
    ASSERT_EQ(cells.size(), 12u);
    std::vector<Rect> boxes;
    std::vector<int> columns;
    for (StageCell* cell : cells) {
      const Rect box = cell->GetComponent<RectTransform>()->ScreenRect();
      EXPECT_TRUE(box.x >= -1 && box.x + box.width <= window.x + 1) << cell->GetGameObject().Name();
      for (const Rect& other : boxes) EXPECT_TRUE(Rect::Intersect(box, other).Empty()) << cell->GetGameObject().Name();
      if (std::find(columns.begin(), columns.end(), int(box.x)) == columns.end()) columns.push_back(int(box.x));
      boxes.push_back(box);
    }
    const bool landscape = GetEngine().MainCamera().Landscape();
    if (landscape)
      EXPECT_GE(columns.size(), 4u);
    else
      EXPECT_EQ(columns.size(), 2u);
    const float rows = std::ceil(12.0f / float(columns.size()));
    EXPECT_GE(controller.sStageView->sContents->SizeDelta().y, rows * StageView::kRowHeight);
  };
  const Vec2 window{float(GetParam().width), float(GetParam().height)};
  check(window, "as opened");
  auto& platform = static_cast<NullPlatform&>(GetEngine().GetPlatform());
  platform.SetScreenSize({window.y, window.x});
  check({window.y, window.x}, "turned");
  platform.SetScreenSize(window);
  check(window, "turned back");
}

// Every board of two regions on the window: each block inside it and clear
// of the game screen's buttons and of the reference picture; in a window
// wider than 4:3 the board stands beside them, as tall as the window allows,
// its blocks at least twice the size the portrait arrangement gives them.
TEST_P(ScreenLayoutsTest, EveryBoardUsesTheWindow) {
  const Vec2 window{float(GetParam().width), float(GetParam().height)};
  const bool landscape = GetEngine().MainCamera().Landscape();
  const float pixelsPerUnit = window.y / 1280;  // canvas units, on a window that follows the height
  auto overlap = [](const Rect& a, const Rect& b) {
    return a.x < b.x + b.width - 1 && b.x < a.x + a.width - 1 && a.y < b.y + b.height - 1 && b.y < a.y + a.height - 1;
  };
  const Affine toScreen = GetEngine().MainCamera().WorldToScreenMatrix();
  auto onScreen = [&](const Vec3& centre, const Vec3& size) {
    Vec3 a = toScreen.Apply(Vec3{centre.x - size.x / 2, centre.y + size.y / 2, 0});
    Vec3 b = toScreen.Apply(Vec3{centre.x + size.x / 2, centre.y - size.y / 2, 0});
    return Rect::FromMinMax({a.x, a.y}, {b.x, b.y});
  };
  for (const auto& [region, stages] : {std::pair{"WondersOfTheWorld", 8}, std::pair{"NorthAmerica", 12}}) {
    for (int stage = 1; stage <= stages; ++stage) {
      PlayStage(region, stage);
      Step(1);  // the item bar is up
      const std::string name = std::string(region) + " " + std::to_string(stage);
      std::vector<std::pair<std::string, Rect>> beside;
      for (auto* button : Find("Canvas/GameView")->GetComponentsInChildren<Button>())
        beside.emplace_back(button->GetGameObject().Path(), button->GetComponent<RectTransform>()->ScreenRect());
      for (MiniBlock* mini : GetBoard().sMiniBoard->sPictureBoard->GetComponentsInChildren<MiniBlock>())
        beside.emplace_back("the reference picture",
                            onScreen(mini->GetTransform().Position(), mini->GetSpriteMaskScale()));
      // The largest block the portrait arrangement gives, of the same
      // shape: the design's width less its margins, across the board.
      const float portraitWidth = (720.0f - 2 * 70) / float(GetBoard().RowCount());
      const float portraitArea = portraitWidth * portraitWidth * GetBoard().DivideYsize() / GetBoard().DivideXsize() *
                                 pixelsPerUnit * pixelsPerUnit;
      for (Block* block : Blocks()) {
        const Rect box = onScreen(block->GetTransform().Position(), block->GetSpriteMaskScale());
        const std::string where = name + ": " + block->GetGameObject().Name();
        EXPECT_TRUE(box.x >= -1 && box.y >= -1 && box.x + box.width <= window.x + 1 &&
                    box.y + box.height <= window.y + 1)
            << where << " leaves the window";
        for (const auto& [what, rect] : beside) EXPECT_FALSE(overlap(box, rect)) << where << " lies under " << what;
        if (landscape) {
          EXPECT_GE(box.width * box.height, 2 * portraitArea) << where;
        }
      }
    }
  }
}

// Every window in both languages, with larger text off and on.
std::vector<Screen> EveryScreen() {
  std::vector<Screen> screens;
  for (bool large : {false, true})
    for (auto [width, height] : {std::pair{450, 800}, std::pair{1280, 800}, std::pair{1920, 1080}})
      for (Device::Language language : {Device::Language::English, Device::Language::Korean})
        screens.push_back({width, height, language, large});
  return screens;
}

INSTANTIATE_TEST_SUITE_P(Windows, ScreenLayoutsTest, testing::ValuesIn(EveryScreen()),
                         [](const testing::TestParamInfo<Screen>& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) +
                                  (info.param.language == Device::Language::Korean ? "Korean" : "English") +
                                  (info.param.largeText ? "LargeText" : "");
                         });
