// Every text of every pop-up fits its box, in both languages, on a phone-
// shaped window and on a wide desktop one: laid out with the game's own
// font the way the window draws it, no text may need more lines than its
// box holds or break a word between its letters.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/device/Device.h"
#include "engine/device/Platform.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/SdlTextRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progress/PhotoCredits.h"
#include "puzzle/GameView.h"
#include "shell/LangManager.h"
#include "shell/TutorialPopUp.h"
#include "shell/ViewController.h"
#include "tests/support/GameFixture.h"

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
};

std::string Words(const TextDraw& text) {
  std::string words;
  for (const TextRun& run : text.runs) words += run.text;
  return words;
}

class PopUpLayoutsTest : public testing_support::GameFixture, public testing::WithParamInterface<Screen> {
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
    ASSERT_TRUE(fonts_.LoadFonts(AssetsDir() / "Fonts/NanumSquareRoundR.ttf", AssetsDir() / "Fonts/NanumSquareRoundB.ttf"));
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
          if (fonts_.Layout(alone).width > text.box.width + 1) fault << " breaks \"" << word << "\"";
        }
      }
      if (!fault.str().empty())
        faults.push_back("\"" + Words(text) + "\" in " + std::to_string(int(text.box.width)) + " x " +
                         std::to_string(int(text.box.height)) + ":" + fault.str());
    }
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

TEST_P(PopUpLayoutsTest, EveryTextFitsItsBox) {
  GameObject* canvas = Find("PopUpCanvas");
  ASSERT_NE(canvas, nullptr);
  Frames(1);
  EXPECT_EQ(Overflowing(), std::vector<std::string>()) << "with no pop-up open";
  for (size_t i = 0; i < canvas->ChildCount(); ++i) {
    GameObject* popUp = canvas->Child(i);
    popUp->SetActive(true);
    Frames(2);
    EXPECT_EQ(Overflowing(), std::vector<std::string>()) << popUp->Name();
    if (auto* tutorial = popUp->GetComponent<TutorialPopUp>()) {
      for (int page = 1; page < TutorialPopUp::kPageCount; ++page) {
        tutorial->OnPointerDownTutorial();
        Frames(1);
        EXPECT_EQ(Overflowing(), std::vector<std::string>()) << popUp->Name() << " page " << page + 1;
      }
    }
    popUp->SetActive(false);
  }
}

TEST_P(PopUpLayoutsTest, EveryRegionsTitleFitsTheStageList) {
  ViewController& controller = *GetScene().FindObjectOfType<ViewController>();
  controller.ShowCategoryView(false);
  controller.ShowStageView(true);
  ASSERT_EQ(LangManager::RegionTextIDs.size(), 8u);
  for (const auto& [region, textId] : LangManager::RegionTextIDs) {
    controller.MakeStageCellList(region, 1);
    Frames(2);
    EXPECT_EQ(Overflowing(), std::vector<std::string>()) << region;
  }
}

// The clear panel names the photograph's subject, author and licence: the
// longest of them must stay on the panel's paper, inside its frame, and clear
// of the stamp and the buttons, in either language and window.
TEST_P(PopUpLayoutsTest, EveryPhotoCreditFitsTheClearPanel) {
  auto* view = GetScene().FindObjectOfType<GameView>(true);
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->sPhotoCredit, nullptr);
  GameObject* panel = view->sClearUI;
  ASSERT_NE(panel, nullptr);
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
  const Rect paper = screenRect("Canvas/GameView/ClearUI");
  // The panel's picture draws its frame about 5 % in from each side.
  const float frame = paper.width * 0.05f;
  const Rect credit = view->sPhotoCredit->GetGameObject().GetComponent<RectTransform>()->ScreenRect();
  EXPECT_GE(credit.x, paper.x + frame);
  EXPECT_LE(credit.x + credit.width, paper.x + paper.width - frame);
  for (const char* neighbour : {"Canvas/GameView/ClearUI/Stamp", "Canvas/GameView/ClearUI/StampFrame", "Canvas/GameView/ClearUI/ClearMessage",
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
    const auto drawn = Drawn(words);
    ASSERT_TRUE(drawn.has_value()) << picture;
    const auto& [text, layout] = *drawn;
    // Its lines fit the box's height; a wrapped line may measure a few
    // pixels past the box once kerned, never past the frame.
    EXPECT_LE(layout.height, text.box.height + 1) << picture << ": " << layout.lineCount << " lines";
    EXPECT_LE(layout.width, paper.width - 2 * frame) << picture;
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, PopUpLayoutsTest,
                         testing::Values(Screen{450, 800, Device::Language::English},
                                         Screen{450, 800, Device::Language::Korean},
                                         Screen{1280, 800, Device::Language::English},
                                         Screen{1280, 800, Device::Language::Korean}),
                         [](const testing::TestParamInfo<Screen>& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) +
                                  (info.param.language == Device::Language::Korean ? "Korean" : "English");
                         });
