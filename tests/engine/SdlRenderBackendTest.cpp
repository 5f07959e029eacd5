#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>
#include <fstream>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Log.h"
#include "engine/device/SdlPlatform.h"
#include "engine/render/DrawList.h"
#include "engine/render/GpuDevice.h"
#include "engine/render/LayerCache.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/SdlTextRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Texture.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

std::filesystem::path FontFile(const char* name) {
  auto bundled = testing_support::EngineFixture::AssetsDir() / "Fonts" / name;
  if (std::filesystem::exists(bundled)) return bundled;
  return std::filesystem::path("/usr/share/fonts/truetype/nanum") / name;
}

TextDraw Text(std::string text, float width, TextDraw::Align align = TextDraw::Align::Start) {
  TextDraw t;
  t.runs = {{std::move(text), Color::Black(), false}};
  t.fontSize = 20;
  t.box = Rect(0, 0, width, 200);
  t.horizontal = align;
  return t;
}

std::vector<std::string> Lines(const TextLayout& layout) {
  std::vector<std::string> lines(size_t(layout.lineCount));
  for (const TextPiece& p : layout.pieces) lines[size_t(p.y / std::max(1, layout.height / layout.lineCount))] += p.text;
  return lines;
}

class SdlTextRendererTest : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_TRUE(text.LoadFonts(FontFile("NanumSquareRoundR.ttf"), FontFile("NanumSquareRoundB.ttf")));
  }
  SdlTextRenderer text;
};

// The frame as a picture, through the PNG the game writes.
std::shared_ptr<Texture> Shot(SdlRenderBackend& backend, const std::string& name) {
  auto file = std::filesystem::temp_directory_path() / ("globelle-" + name + "-" + std::to_string(::getpid()) + ".png");
  if (!backend.SaveScreenshot(file)) return nullptr;
  auto shot = Texture::FromSurface(name, IMG_Load(file.string().c_str()));
  std::filesystem::remove(file);
  return shot;
}

std::shared_ptr<Texture> SvgPicture(std::string_view source) {
  return Texture::FromSvg("picture", std::vector<uint8_t>(source.begin(), source.end()));
}

// The frame's pixels, row by row; none when it could not be saved.
std::vector<uint32_t> ShotColours(SdlRenderBackend& backend, const std::string& name) {
  auto picture = Shot(backend, name);
  std::vector<uint32_t> colours;
  for (int y = 0; picture && y < picture->Height(); ++y)
    for (int x = 0; x < picture->Width(); ++x) colours.push_back(picture->PixelAt(x, y));
  return colours;
}

}  // namespace

TEST_F(SdlTextRendererTest, LinesBreakAtSpacesNewlinesBetweenCjkAndInsideOverlongWords) {
  struct Case {
    const char* name;
    std::string text;
    float width;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"fits on one line", "Hello world", 1000, {"Hello world"}},
      {"wraps at the space, which no line keeps", "Hello world", 70, {"Hello", "world"}},
      {"explicit break, leading spaces kept", "one\n  two", 1000, {"one", "  two"}},
      {"Korean wraps between words", "안녕하세요 세계 여행", 130, {"안녕하세요", "세계 여행"}},
      {"Japanese wraps between characters", "世界旅行世界旅行", 45, {"世界", "旅行", "世界", "旅行"}},
      {"an overlong word breaks between letters", "Globellelle", 40, {}},
  };
  for (const Case& c : cases) {
    TextLayout layout = text.Layout(Text(c.text, c.width));
    std::vector<std::string> lines = Lines(layout);
    if (!c.lines.empty()) {
      EXPECT_EQ(lines, c.lines) << c.name;
    } else {
      EXPECT_GT(layout.lineCount, 2) << c.name;
    }
    // Letters measured one by one may round a pixel or two apart from the whole line.
    if (c.width < 1000) {
      EXPECT_LE(layout.width, c.width + 2) << c.name;
    }
  }
}

TEST_F(SdlTextRendererTest, RunsKeepTheirStyleAndLinesAlign) {
  TextDraw t = Text("", 400, TextDraw::Align::End);
  t.runs = {{"Hello, ", Color::Black(), false}, {"world", Color(1, 0.5f, 0), true}, {"\nhi", Color::Black(), false}};
  TextLayout layout = text.Layout(t);
  ASSERT_EQ(layout.lineCount, 2);
  ASSERT_EQ(layout.pieces.size(), 3u);
  EXPECT_EQ(layout.pieces[1].text, "world");
  EXPECT_EQ(layout.pieces[1].run, 1u);
  EXPECT_EQ(layout.pieces[2].x + layout.pieces[2].width, layout.width) << "the short line ends where the long one does";
  EXPECT_EQ(layout.pieces[1].x + layout.pieces[1].width, layout.width);

  TextDraw bold = Text("Hello", 400);
  int regular = text.Layout(bold).width;
  bold.runs[0].bold = true;
  EXPECT_GT(text.Layout(bold).width, regular) << "bold comes from the bold face";
}

// Drawn at many sizes, a text keeps only a few faces open; a size whose
// face was closed lays out and draws the same when it is opened again.
TEST_F(SdlTextRendererTest, OnlyTheLatestFewFacesStayOpenAndAReopenedOneDrawsTheSame) {
  auto render = [&](int pixels) {
    TextDraw t = Text("Stage 12 <b>Paris</b>", 400);
    t.fontSize = float(pixels);
    t.runs = {{"Stage 12 ", Color::Black(), false}, {"Paris", Color(1, 0.5f, 0), true}};
    TextLayout layout = text.Layout(t);
    SDL_Surface* surface = text.Render(t, layout);
    std::vector<uint8_t> bytes;
    if (surface) {
      for (int y = 0; y < surface->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
        bytes.insert(bytes.end(), row, row + surface->w * 4);
      }
      SDL_FreeSurface(surface);
    }
    return std::make_pair(layout.width, bytes);
  };
  const auto first = render(30);
  ASSERT_GT(first.first, 0);
  for (int pixels = 10; pixels < 40; ++pixels) render(pixels);
  EXPECT_LE(text.OpenFontCount(), SdlTextRenderer::kMaxOpenFonts);
  EXPECT_GE(text.OpenFontCount(), 2u) << "the regular and bold faces of the last size";
  EXPECT_EQ(render(30), first);
  EXPECT_EQ(render(12).first, render(12).first);
}

// A text allowed to shrink keeps its size where it fits and otherwise takes
// the largest size that fits its box without breaking a word, never one
// below its floor; the picture is drawn at the size laid out.
TEST_F(SdlTextRendererTest, AShrinkableTextTakesTheLargestSizeThatFitsItsBoxDownToItsFloor) {
  auto at = [&](float size, const std::string& words, bool wrap) {
    TextDraw t = Text(words, 1000);
    t.fontSize = size;
    t.wrap = wrap;
    return text.Layout(t);
  };
  const TextLayout small = at(20, "Larger text", false), large = at(26, "Larger text", false);
  const TextLayout word = at(20, "Photographs", true);
  struct Case {
    const char* name;
    std::string words;
    bool wrap;
    Rect box;
    int lowest, highest;  // the size it may come to
  };
  const std::vector<Case> cases = {
      {"room for the large size", "Larger text", false, {0, 0, float(large.width), float(large.height)}, 26, 26},
      {"one line, too narrow for the large size",
       "Larger text",
       false,
       {0, 0, float(small.width + 4), float(large.height)},
       20,
       21},
      {"one line, too low for the large size", "Larger text", false, {0, 0, 1000, float(small.height)}, 20, 21},
      {"too small for the floor too", "Larger text", false, {0, 0, float(small.width / 2), 10}, 20, 20},
      {"a word that the large size would break",
       "Photographs",
       true,
       {0, 0, float(word.width + 1), float(large.height * 3)},
       20,
       20},
  };
  for (const Case& c : cases) {
    TextDraw t = Text(c.words, c.box.width);
    t.box = c.box;
    t.wrap = c.wrap;
    t.fontSize = 26;
    t.minFontSize = 20;
    TextLayout layout = text.Layout(t);
    EXPECT_GE(layout.fontPixels, c.lowest) << c.name;
    EXPECT_LE(layout.fontPixels, c.highest) << c.name;
    EXPECT_EQ(layout.lineCount, 1) << c.name;
    if (c.lowest > 20 || c.highest > 20) {
      EXPECT_LE(layout.width, c.box.width + 1) << c.name;
      EXPECT_LE(layout.height, c.box.height + 1) << c.name;
    }
    SDL_Surface* pixels = text.Render(t, layout);
    ASSERT_NE(pixels, nullptr) << c.name;
    EXPECT_EQ(pixels->h, layout.height) << c.name;
    SDL_FreeSurface(pixels);
  }
  // Without a floor below its size a text never shrinks.
  TextDraw fixed = Text("Larger text", float(small.width / 2));
  fixed.fontSize = 26;
  EXPECT_EQ(text.Layout(fixed).fontPixels, 26);
}

TEST_F(SdlTextRendererTest, MalformedTextStillRenders) {
  for (std::string bad :
       {std::string("\xff\xfe abc"), std::string("caf\xc3"), std::string("\xe2\x82"), std::string(" \n ")}) {
    TextDraw t = Text(bad, 300);
    TextLayout layout = text.Layout(t);
    SDL_Surface* pixels = text.Render(t, layout);
    EXPECT_EQ(pixels != nullptr, !layout.pieces.empty());
    Texture::FromSurface("text", pixels);  // takes and frees it
  }
}

TEST(SdlRenderBackendTest, OffscreenFramesSaveAsPngAndUnusedTexturesAreDropped) {
  auto backend = SdlRenderBackend::Offscreen(64, 48);
  ASSERT_TRUE(backend);
  EXPECT_EQ(backend->RendererName(), "software");
  backend->LoadFonts(FontFile("NanumSquareRoundR.ttf"), {});
  auto texture = Texture::Solid("red", 8, 8, 0xff0000ff);

  auto frame = [&](bool draw) {
    backend->BeginFrame(Color::White());
    if (draw) {
      SpriteDraw s;
      s.texture = texture.get();
      s.center = {32, 24};
      s.size = {-20, 20};  // mirrored
      s.angle = 30;
      s.clipped = true;
      s.clip = Rect(20, 10, 10, 10);
      backend->Draw(s);
      s.look = Texture::Look::Grey;
      s.clip = Rect(5, 5, 0, 0);  // an empty clip shows nothing
      backend->Draw(s);
      backend->Draw(Text("Hi", 60));
      backend->Draw(LineDraw{{{0, 0}, {30, 40}, {60, 0}}, 2, 6, Color::Black(), Color(0, 0, 1)});
      backend->Draw(LineDraw{{{5, 5}, {5, 5}}, 2, 2, Color::Black(), Color::Black()});  // no length: nothing
      FillDraw fill;
      fill.rect = Rect(0, 40, 64, 8);
      fill.color = Color(0, 1, 0, 0.5f);
      fill.clipped = true;
      fill.clip = Rect(0, 0, 32, 48);
      backend->Draw(fill);
    }
    backend->EndFrame();
  };
  frame(true);
  EXPECT_EQ(backend->CachedTextureCount(), 3u) << "colour and grey looks, and one text";
  frame(true);
  EXPECT_EQ(backend->CachedTextureCount(), 3u) << "reused, not uploaded again";

  auto file = std::filesystem::temp_directory_path() / "globelle-backend-test.png";
  ASSERT_TRUE(backend->SaveScreenshot(file));
  std::ifstream in(file, std::ios::binary);
  char signature[8] = {};
  in.read(signature, 8);
  EXPECT_EQ(std::string(signature + 1, 3), "PNG");
  std::filesystem::remove(file);

  for (uint64_t i = 0; i <= SdlRenderBackend::kEvictAfterFrames + 60; ++i) frame(false);
  EXPECT_EQ(backend->CachedTextureCount(), 0u);

  // A picture that is freed (a photograph of the stage before) takes its
  // copies with it at the next drawn frame, not many frames later.
  frame(true);
  ASSERT_EQ(backend->CachedTextureCount(), 3u);
  texture.reset();
  frame(false);
  EXPECT_EQ(backend->CachedTextureCount(), 1u) << "only the text is left";

  Log::SetEcho(false);
  EXPECT_FALSE(backend->SaveScreenshot("/no/such/folder/shot.png"));
  Log::SetEcho(true);
}

// A big picture that keeps its own pixels (a photograph) lets go of its
// renderer copy soon after it was last drawn, and draws the same when it
// is drawn again; a small one keeps its copy for the long wait.
TEST(SdlRenderBackendTest, ALargeCopyIsReleasedSoonAndDrawsTheSameAgain) {
  SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, 1024, 512, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_TRUE(pixels);
  for (int y = 0; y < pixels->h; ++y)
    for (int x = 0; x < pixels->w; ++x)
      static_cast<uint32_t*>(pixels->pixels)[y * pixels->pitch / 4 + x] =
          SDL_MapRGBA(pixels->format, uint8_t(x / 4), uint8_t(y / 2), uint8_t((x + y) % 256), 255);
  auto photo = Texture::FromSurface("photo", pixels);
  auto small = Texture::Solid("small", 8, 8, 0x00ff00ff);
  ASSERT_TRUE(photo && small);

  auto backend = SdlRenderBackend::Offscreen(128, 64);
  auto frame = [&](bool drawPhoto) {
    backend->BeginFrame(Color::White());
    SpriteDraw s;
    if (drawPhoto) {
      s.texture = photo.get();
      s.center = {64, 32};
      s.size = {1024, 512};  // at its own size, cropped to the screen
      backend->Draw(s);
    }
    s.texture = small.get();
    s.center = {4, 4};
    s.size = {8, 8};
    backend->Draw(s);
    backend->EndFrame();
  };
  auto shot = [&] { return ShotColours(*backend, "large"); };

  frame(true);
  ASSERT_EQ(backend->CachedTextureCount(), 2u);
  const std::vector<uint32_t> first = shot();
  ASSERT_EQ(first.size(), 128u * 64u);

  for (uint64_t i = 0; i <= SdlRenderBackend::kEvictLargeAfterFrames + 60; ++i) frame(false);
  EXPECT_EQ(backend->CachedTextureCount(), 1u) << "the small copy stays";

  frame(true);
  EXPECT_EQ(backend->CachedTextureCount(), 2u);
  EXPECT_EQ(shot(), first);
}

TEST(SdlRenderBackendTest, SvgRastersFollowTheDrawnSizeInSteps) {
  auto backend = SdlRenderBackend::Offscreen(256, 256);
  ASSERT_TRUE(backend);
  auto picture = SvgPicture(
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20"><rect width="40" height="20" fill="#f80"/></svg>)");
  ASSERT_TRUE(picture);
  auto draw = [&](float width) {
    backend->BeginFrame(Color::White());
    SpriteDraw s;
    s.texture = picture.get();
    s.center = {128, 128};
    s.size = {width, width / 2};
    backend->Draw(s);
    backend->EndFrame();
  };
  // A bounce from 200 to 230 pixels wide: a handful of rasters, not one a frame.
  for (float width = 200; width <= 230; width += 1) draw(width);
  EXPECT_LE(backend->CachedTextureCount(), 3u);
  draw(40);
  EXPECT_EQ(backend->CachedTextureCount(), 4u) << "a much smaller size gets a raster of its own";
}

// A UI picture's raster lives in the renderer alone: the screens' SVGs at
// their drawn sizes came to some 14 MB held twice in a window.
TEST(SdlRenderBackendTest, AnSvgRasterIsHeldByTheRendererAloneAndDrawsTheSameAgain) {
  auto backend = SdlRenderBackend::Offscreen(120, 60);
  ASSERT_TRUE(backend);
  auto picture = SvgPicture(
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40"><circle cx="20" cy="20" r="18" fill="#3a7"/></svg>)");
  ASSERT_TRUE(picture);
  auto frame = [&](bool draw) {
    backend->BeginFrame(Color::White());
    SpriteDraw s;
    s.texture = picture.get();
    s.size = {50, 50};
    for (Texture::Look look : {Texture::Look::Color, Texture::Look::Grey}) {
      s.look = look;
      s.center = {look == Texture::Look::Color ? 30.0f : 90.0f, 30};
      if (draw) backend->Draw(s);
    }
    backend->EndFrame();
  };
  frame(true);
  EXPECT_FALSE(picture->HasPixels()) << "nothing kept beside the uploaded copies";
  const std::vector<uint32_t> first = ShotColours(*backend, "svg-again");
  ASSERT_EQ(first.size(), 120u * 60u);
  EXPECT_NE(first[30 * 120 + 30], first[30 * 120 + 90]) << "colour on the left, grey on the right";
  for (uint64_t i = 0; i <= SdlRenderBackend::kEvictAfterFrames + 60; ++i) frame(false);
  EXPECT_EQ(backend->CachedTextureCount(), 0u);
  frame(true);
  EXPECT_FALSE(picture->HasPixels());
  EXPECT_EQ(ShotColours(*backend, "svg-again"), first);
}

TEST(SdlRenderBackendTest, AnSvgTakesTheSizeItDeclaresOrTheOneItsLoaderFinds) {
  const struct {
    const char* svg;
    int width, height;
  } cases[] = {
      {R"(<?xml version="1.0"?><svg xmlns="http://www.w3.org/2000/svg" width="96" height="120" viewBox="0 0 96 120"><rect width="96" height="120"/></svg>)",
       96, 120},
      {R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 30 10"><rect width="30" height="10"/></svg>)", 30, 10},
      {R"(<svg xmlns="http://www.w3.org/2000/svg" width="100%" height="10" viewBox="0 0 30 10"><rect width="30" height="10"/></svg>)",
       30, 10},
  };
  for (const auto& c : cases) {
    std::string svg = c.svg;
    auto picture = Texture::FromSvg("case", std::vector<uint8_t>(svg.begin(), svg.end()));
    ASSERT_NE(picture, nullptr) << c.svg;
    EXPECT_EQ(picture->Width(), c.width) << c.svg;
    EXPECT_EQ(picture->Height(), c.height) << c.svg;
  }
}

TEST(SdlRenderBackendTest, AutoTakesTheGpuRendererOnlyWhereThereIsAGpuDevice) {
  struct Case {
    RendererChoice choice;
    std::string gpuDevice;
    bool software;
    std::string reasonHas;
  };
  const std::vector<Case> cases = {
      {RendererChoice::Auto, "", true, "no GPU device"},
      {RendererChoice::Auto, "/dev/dri/renderD128", false, "/dev/dri/renderD128"},
      {RendererChoice::Gpu, "", false, "--renderer gpu"},
      {RendererChoice::Software, "/dev/dri/renderD128", true, "--renderer software"},
  };
  for (const Case& c : cases) {
    RendererDecision decision = SdlRenderBackend::Decide(c.choice, c.gpuDevice);
    EXPECT_EQ(decision.software, c.software) << c.reasonHas;
    EXPECT_NE(decision.reason.find(c.reasonHas), std::string::npos) << decision.reason;
  }

  auto dir = std::filesystem::temp_directory_path() / ("globelle-dri-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  EXPECT_EQ(GpuDevice::Find(dir), "");
  EXPECT_EQ(GpuDevice::Find(dir / "missing"), "");
  std::ofstream(dir / "by-path");
  std::ofstream(dir / "renderD129");
  std::ofstream(dir / "renderD128");
  EXPECT_EQ(GpuDevice::Find(dir), (dir / "renderD128").string());
  std::filesystem::remove_all(dir);
}

TEST(SdlRenderBackendTest, SoftwareChoiceDrawsIntoTheWindowWithSdlsSoftwareRenderer) {
  // SDL's display-less video driver still gives a window a framebuffer.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  auto platform = SdlPlatform::OpenWindow("test", 90, 160, false);
  unsetenv("SDL_VIDEODRIVER");
  ASSERT_TRUE(platform);
  auto backend = SdlRenderBackend::ForWindow(platform->Window(), RendererChoice::Software);
  ASSERT_TRUE(backend);
  EXPECT_EQ(backend->RendererName(), "software");
  backend->BeginFrame(Color::White());
  backend->EndFrame();
  backend.reset();
}

TEST(SdlRenderBackendTest, APictureRunningPastTheScreenAndItsClipShowsTheRightPixels) {
  // Four quadrants of colour, drawn six times larger from beyond the left
  // and top edges of a 100 x 100 screen, and clipped: only what shows is
  // sent to SDL, and it must land where the whole picture would.
  SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, 20, 20, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_TRUE(pixels);
  const uint32_t red = 0xff0000ff, blue = 0x0000ffff, green = 0x00ff00ff, yellow = 0xffff00ff;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      uint32_t c = y < 10 ? (x < 10 ? red : blue) : (x < 10 ? green : yellow);
      static_cast<uint32_t*>(pixels->pixels)[y * pixels->pitch / 4 + x] =
          SDL_MapRGBA(pixels->format, uint8_t(c >> 24), uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c));
    }
  auto texture = Texture::FromSurface("quadrants", pixels);
  ASSERT_TRUE(texture);

  auto backend = SdlRenderBackend::Offscreen(100, 100);
  backend->BeginFrame(Color::White());
  SpriteDraw s;
  s.texture = texture.get();
  s.center = {10, 50};  // the picture spans -50..70 across and -10..110 down
  s.size = {120, 120};
  s.clipped = true;
  s.clip = Rect(0, 20, 60, 60);
  backend->Draw(s);
  // Shrunk to half, through a copy at the drawn size.
  s.center = {80, 90};
  s.size = {10, 10};
  s.clipped = false;
  backend->Draw(s);
  backend->EndFrame();

  auto file = std::filesystem::temp_directory_path() / ("globelle-crop-" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(backend->SaveScreenshot(file));
  auto shot = Texture::FromSurface("shot", IMG_Load(file.string().c_str()));
  std::filesystem::remove(file);
  ASSERT_TRUE(shot);
  const uint32_t white = 0xffffffff;
  const std::vector<std::tuple<int, int, uint32_t>> expected = {
      {6, 35, red},     {14, 35, blue}, {6, 65, green},  {14, 65, yellow}, {57, 22, blue},
      {57, 77, yellow}, {1, 77, green}, {63, 50, white}, {30, 17, white},  {30, 83, white},
      {76, 86, red},    {83, 86, blue}, {76, 93, green}, {83, 93, yellow}, {86, 90, white},
  };
  for (auto [x, y, colour] : expected) EXPECT_EQ(shot->PixelAt(x, y), colour) << x << "," << y;
}

// Offscreen, and in a window, whose pass reads and writes the screen's own
// pixel format (no conversion of every pixel both ways).
TEST(SdlRenderBackendTest, AScreenPassRunsItsShaderOverWhatWasDrawnBeforeIt) {
  for (bool window : {false, true}) {
    std::unique_ptr<SdlPlatform> platform;
    if (window) {
      setenv("SDL_VIDEODRIVER", "dummy", 1);
      platform = SdlPlatform::OpenWindow("test", 40, 20, false);
      unsetenv("SDL_VIDEODRIVER");
      ASSERT_TRUE(platform);
    }
    auto backend = window ? SdlRenderBackend::ForWindow(platform->Window(), RendererChoice::Software)
                          : SdlRenderBackend::Offscreen(40, 20);
    ASSERT_TRUE(backend);
    backend->BeginFrame(Color::White());
    FillDraw dark;
    dark.rect = Rect(0, 0, 20, 20);
    dark.color = Color(0.1f, 0.1f, 0.1f, 1);
    backend->Draw(dark);
    FillDraw blue;  // dark too, and telling red from blue
    blue.rect = Rect(20, 0, 5, 15);
    blue.color = Color(0, 0, 0.4f, 1);
    backend->Draw(blue);
    ScreenPass pass;
    pass.threshold = 0.5f;
    pass.color = Color(1, 0, 0, 0.5f);
    backend->Draw(pass);
    FillDraw after;  // drawn after the pass: untouched by it
    after.rect = Rect(0, 15, 40, 5);
    after.color = Color::Black();
    backend->Draw(after);
    backend->EndFrame();

    auto frame = Shot(*backend, "pass");
    ASSERT_TRUE(frame) << window;
    EXPECT_EQ(frame->PixelAt(5, 5), 0x8d0d0dffu) << "dark: half way to red; window " << window;
    EXPECT_EQ(frame->PixelAt(22, 5), 0x800033ffu) << "dark blue: half way to red; window " << window;
    EXPECT_EQ(frame->PixelAt(30, 5), 0xffffffffu) << "bright: as it was; window " << window;
    EXPECT_EQ(frame->PixelAt(5, 17), 0x000000ffu) << window;
  }
}

TEST(SdlRenderBackendTest, FileBackedPicturesAreReadWhenFirstDrawnAndLiveOnlyInTheRendererAfterwards) {
  auto backend = SdlRenderBackend::Offscreen(60, 30);
  ASSERT_TRUE(backend);
  // The bottom-right tile of the map: 600 x 300 pixels of sea and land.
  auto file = testing_support::EngineFixture::AssetsDir() / "Map/worldmap_r4_c8.jpg";
  auto tile = Texture::FromFile("tile", file, 600, 300);
  ASSERT_TRUE(tile);
  EXPECT_FALSE(tile->HasPixels()) << "nothing is read before it is drawn";

  auto shot = std::filesystem::temp_directory_path() / "globelle-streamed-test.png";
  auto frame = [&](bool draw) {
    backend->BeginFrame(Color(1, 0, 1));
    if (draw) {
      SpriteDraw s;
      s.texture = tile.get();
      s.source = Rect(0, 0, 600, 300);
      s.center = {30, 15};
      s.size = {60, 30};
      s.tint = Color::White();
      backend->Draw(s);
    }
    backend->EndFrame();
  };
  // The drawn frame shows the picture, not the magenta it was cleared to.
  auto drewPicture = [&] {
    EXPECT_TRUE(backend->SaveScreenshot(shot));
    SDL_Surface* png = IMG_Load(shot.string().c_str());
    if (!png) return false;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(png);
    const auto* p = static_cast<const Uint8*>(rgba->pixels) + 15 * rgba->pitch + 30 * 4;
    bool magenta = p[0] > 240 && p[1] < 15 && p[2] > 240;
    SDL_FreeSurface(rgba);
    return !magenta;
  };

  frame(true);
  EXPECT_TRUE(drewPicture());
  EXPECT_FALSE(tile->HasPixels()) << "the decoded copy is dropped once uploaded";
  for (uint64_t i = 0; i <= SdlRenderBackend::kEvictAfterFrames + 60; ++i) frame(false);
  EXPECT_EQ(backend->CachedTextureCount(), 0u);
  frame(true);
  EXPECT_TRUE(drewPicture()) << "after the renderer let it go, the file is read again";
  EXPECT_FALSE(tile->HasPixels());
  std::filesystem::remove(shot);

  // A file that is not the size it was announced at is refused, once, and never drawn.
  Log::SetEcho(false);
  auto wrong = Texture::FromFile("wrong", file, 10, 10);
  EXPECT_EQ(wrong->Pixels(), nullptr);
  EXPECT_EQ(wrong->Pixels(), nullptr);
  Log::SetEcho(true);
}

// A picture of a screen that is hidden for long stretches (a stage list's
// cells while a board is played) is decoded when loaded, to learn its size,
// and from its first draw lives in the renderer alone; let go of there, it
// is read from its file again and draws the same, in either look.
// The map's tiles that come into view together are decoded side by side:
// they draw as the same tiles read one at a time, a file that does not
// decode among them included, and each lives in the renderer alone after.
TEST(SdlRenderBackendTest, TilesDecodedTogetherDrawAsTheyDoOneByOne) {
  const auto broken = std::filesystem::temp_directory_path() / ("globelle-broken-" + std::to_string(::getpid()) + ".jpg");
  std::ofstream(broken) << "not a picture";
  const std::filesystem::path map = testing_support::EngineFixture::AssetsDir() / "Map";
  const std::vector<std::filesystem::path> files = {map / "worldmap_r1_c1.jpg", map / "worldmap_r1_c2.jpg", broken,
                                                    map / "worldmap_r2_c1.jpg", map / "worldmap_r2_c2.jpg"};
  auto draw = [&](bool together) {
    std::vector<std::shared_ptr<Texture>> tiles;
    for (const auto& file : files) tiles.push_back(Texture::FromFile(file.filename().string(), file, 600, 600));
    DrawList frame, previous;
    frame.BeginFrame(Color(0, 0, 1));
    for (size_t i = 0; i < tiles.size(); ++i) {
      SpriteDraw s;
      s.texture = tiles[i].get();
      s.center = {float(40 + 80 * (i % 3)), float(40 + 80 * (i / 3))};
      s.size = {80, 80};
      frame.Draw(s);
    }
    auto backend = SdlRenderBackend::Offscreen(240, 160);
    if (together) {
      LayerCache cache;
      cache.Replay(frame, previous, {240, 160}, *backend, false);
    } else {
      frame.Replay(*backend);
    }
    for (const auto& tile : tiles) EXPECT_FALSE(tile->HasPixels()) << tile->Name();
    return ShotColours(*backend, together ? "together" : "one-by-one");
  };
  Log::SetEcho(false);
  const std::vector<uint32_t> oneByOne = draw(false), together = draw(true);
  Log::SetEcho(true);
  std::filesystem::remove(broken);
  ASSERT_EQ(oneByOne.size(), 240u * 160u);
  EXPECT_NE(oneByOne[40 * 240 + 40], oneByOne[40 * 240 + 200]) << "a tile, and the background where the file broke";
  EXPECT_EQ(together, oneByOne);
}

TEST(SdlRenderBackendTest, AStreamedPictureOfUnknownSizeIsHeldByTheRendererAloneAndDrawsTheSameAgain) {
  Resources resources(testing_support::EngineFixture::AssetsDir());
  auto sprite = resources.LoadStreamedSprite("Pictures/Africa/Cells/Africa_001");
  ASSERT_TRUE(sprite && sprite->texture);
  const Texture& cell = *sprite->texture;
  EXPECT_EQ(cell.Width(), 360);
  EXPECT_EQ(cell.Height(), 270);
  EXPECT_TRUE(cell.Streamed());
  EXPECT_EQ(resources.LoadStreamedSprite("pictures/africa/cells/africa_001"), sprite) << "cached like any picture";
  Log::SetEcho(false);
  EXPECT_EQ(resources.LoadStreamedSprite("Pictures/Africa/Cells/Nowhere"), nullptr);
  Log::SetEcho(true);

  auto backend = SdlRenderBackend::Offscreen(360, 540);
  ASSERT_TRUE(backend);
  auto frame = [&](bool draw) {
    backend->BeginFrame(Color(1, 0, 1));
    if (draw) {
      SpriteDraw s;
      s.texture = &cell;
      s.center = {180, 135};
      s.size = {360, 270};
      backend->Draw(s);
      s.look = Texture::Look::Grey;
      s.center = {180, 405};
      backend->Draw(s);
    }
    backend->EndFrame();
  };
  auto shot = [&] { return ShotColours(*backend, "streamed-cell"); };

  frame(true);
  EXPECT_FALSE(cell.HasPixels()) << "the decoded copy goes once uploaded";
  const std::vector<uint32_t> first = shot();
  ASSERT_EQ(first.size(), 360u * 540u);
  EXPECT_NE(first.front(), first.back()) << "colour above, grey below";
  for (uint64_t i = 0; i <= SdlRenderBackend::kEvictAfterFrames + 60; ++i) frame(false);
  EXPECT_EQ(backend->CachedTextureCount(), 0u);
  frame(true);
  EXPECT_FALSE(cell.HasPixels());
  EXPECT_EQ(shot(), first);
}

namespace {

int Luminance(uint32_t rgba) {
  return (77 * int(rgba >> 24) + 150 * int((rgba >> 16) & 0xff) + 29 * int((rgba >> 8) & 0xff)) >> 8;
}

// Lines of pixels (columns when `vertical`, else rows) lighter than the
// pixels on both sides along at least a quarter of their length: what a
// seam looks like on the map's even sea.
std::vector<int> LightLines(const Texture& shot, bool vertical) {
  std::vector<int> lines;
  const int across = vertical ? shot.Width() : shot.Height(), along = vertical ? shot.Height() : shot.Width();
  auto at = [&](int line, int i) { return Luminance(vertical ? shot.PixelAt(line, i) : shot.PixelAt(i, line)); };
  for (int line = 1; line + 1 < across; ++line) {
    int lighter = 0;
    for (int i = 0; i < along; ++i)
      lighter += at(line, i) > at(line - 1, i) + 4 && at(line, i) > at(line + 1, i) + 4 ? 1 : 0;
    if (lighter * 4 >= along) lines.push_back(line);
  }
  return lines;
}

}  // namespace

// A tile drawn at a fraction of its size is decoded at the smallest of a
// half, a quarter and an eighth that is still as wide, and looks as the
// whole picture shrunk does; asked for more, it is decoded again larger.
TEST(SdlRenderBackendTest, AFileBackedJpegIsDecodedAtTheSizeItIsDrawn) {
  auto file = testing_support::EngineFixture::AssetsDir() / "Map/worldmap_r4_c8.jpg";
  auto tile = Texture::FromFile("tile", file, 600, 300);
  ASSERT_TRUE(tile);
  // Asked-for width, then the width and height decoded (an eighth of 300 rounds up).
  const std::vector<std::tuple<int, int, int>> cases = {{600, 600, 300}, {0, 600, 300},   {301, 600, 300},
                                                        {300, 300, 150}, {151, 300, 150}, {150, 150, 75},
                                                        {75, 75, 38},    {10, 75, 38}};
  for (auto [least, width, height] : cases) {
    SDL_Surface* pixels = tile->Pixels(Texture::Look::Color, least);
    ASSERT_TRUE(pixels) << least;
    EXPECT_EQ(pixels->w, width) << least;
    EXPECT_EQ(pixels->h, height) << least;
    EXPECT_EQ(tile->Pixels(Texture::Look::Grey, least)->w, width) << least;
    tile->ReleasePixels();
  }
  // Smaller first, then more: the file is read again at the larger size.
  ASSERT_EQ(tile->Pixels(Texture::Look::Color, 75)->w, 75);
  EXPECT_EQ(tile->Pixels(Texture::Look::Color, 200)->w, 300);
  tile->ReleasePixels();

  // A file that is no JPEG at all is refused with a log line, not decoded at any size.
  auto garbage = std::filesystem::temp_directory_path() / ("globelle-garbage-" + std::to_string(::getpid()) + ".jpg");
  std::ofstream(garbage) << "\xff\xd8 not a picture";
  std::vector<std::string> logged;
  Log::SetEcho(false);
  Log::SetListener([&](Log::Level, std::string_view line) { logged.emplace_back(line); });
  EXPECT_EQ(Texture::FromFile("garbage", garbage, 600, 300)->Pixels(Texture::Look::Color, 100), nullptr);
  Log::SetListener({});
  Log::SetEcho(true);
  std::filesystem::remove(garbage);
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("cannot decode picture garbage"), std::string::npos) << logged[0];

  // Drawn at 100 x 50 pixels, through the quarter-size decode, it matches the whole picture shrunk.
  auto drawn = [&](const std::shared_ptr<Texture>& picture) {
    auto backend = SdlRenderBackend::Offscreen(100, 50);
    backend->BeginFrame(Color::White());
    SpriteDraw s;
    s.texture = picture.get();
    s.center = {50, 25};
    s.size = {100, 50};
    backend->Draw(s);
    backend->EndFrame();
    return Shot(*backend, "scaled");
  };
  auto whole = Texture::FromSurface("whole", IMG_Load(file.string().c_str()));
  ASSERT_TRUE(whole);
  auto fromTile = drawn(tile), fromWhole = drawn(whole);
  ASSERT_TRUE(fromTile && fromWhole);
  // Two good shrinks differ a little along coastlines, never across the picture.
  double difference = 0;
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 100; ++x)
      for (int shift : {24, 16, 8})
        difference +=
            std::abs(int(fromTile->PixelAt(x, y) >> shift & 0xff) - int(fromWhole->PixelAt(x, y) >> shift & 0xff));
  EXPECT_LT(difference / (100 * 50 * 3), 3.0) << "mean difference per channel";
}

TEST(SdlRenderBackendTest, MapTilesMeetWithoutSeamsAtEveryZoomOnscreenAndOffscreen) {
  // Four of the map's tiles, placed as the map places them: edges from one
  // origin and scale, which leave them at fractional pixels, over a white
  // ground that any gap between them would show. In a window (SDL's
  // software renderer on its framebuffer, the display-less driver here) and
  // offscreen; at a zoom that shrinks the tiles, near their size and
  // enlarged.
  std::vector<std::shared_ptr<Texture>> tiles;
  for (const char* name : {"worldmap_r1_c0", "worldmap_r1_c1", "worldmap_r2_c0", "worldmap_r2_c1"}) {
    tiles.push_back(Texture::FromFile(
        name, testing_support::EngineFixture::AssetsDir() / "Map" / (std::string(name) + ".jpg"), 600, 600));
    ASSERT_TRUE(tiles.back());
  }
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  auto platform = SdlPlatform::OpenWindow("test", 320, 240, false);
  unsetenv("SDL_VIDEODRIVER");
  ASSERT_TRUE(platform);
  std::vector<std::pair<std::string, std::unique_ptr<SdlRenderBackend>>> backends;
  backends.emplace_back("window", SdlRenderBackend::ForWindow(platform->Window(), RendererChoice::Software));
  backends.emplace_back("offscreen", SdlRenderBackend::Offscreen(320, 240));
  const Vec2 corner{171.25f, 120.3f};  // where the four tiles meet
  for (auto& [where, backend] : backends) {
    ASSERT_TRUE(backend) << where;
    for (float scale : {0.3125f, 0.5627f, 0.8731f, 1.3377f}) {
      const float tile = 600 * scale;
      const Vec2 origin = corner - Vec2{tile, tile};
      backend->BeginFrame(Color::White());
      for (int i = 0; i < 4; ++i) {
        // The map lets each tile reach half a unit past its edges.
        const float reach = 0.5f * scale;
        const float left = origin.x + float(i % 2) * tile - reach, right = origin.x + float(i % 2 + 1) * tile + reach;
        const float top = origin.y + float(i / 2) * tile - reach, bottom = origin.y + float(i / 2 + 1) * tile + reach;
        SpriteDraw s;
        s.texture = tiles[size_t(i)].get();
        s.center = {(left + right) / 2, (top + bottom) / 2};
        s.size = {right - left, bottom - top};
        s.tint = Color::White();
        backend->Draw(s);
      }
      backend->EndFrame();
      auto shot = Shot(*backend, "seams");
      ASSERT_TRUE(shot) << where;
      EXPECT_EQ(LightLines(*shot, true), std::vector<int>{}) << where << " at scale " << scale << ": columns";
      EXPECT_EQ(LightLines(*shot, false), std::vector<int>{}) << where << " at scale " << scale << ": rows";
    }
  }
}

TEST(SdlRenderBackendTest, OpaqueDrawsCoverWhatIsUnderAndTheRestStillBlend) {
  // Opaque pictures and fills are copied without blending; everything that
  // lets the ground through must still mix with it. Each case draws over a
  // red ground and reads the pixel it covers.
  auto white = Texture::Solid("white", 8, 8, 0xffffffff);
  auto halfWhite = Texture::Solid("half white", 8, 8, 0xffffff80);
  struct Case {
    const char* what;
    const Texture* texture;  // none: a fill
    Color color;             // the tint or the fill's colour
    float angle;
    uint32_t expected;
  };
  const Case cases[] = {
      {"an opaque picture", white.get(), Color::White(), 0, 0xffffffff},
      {"an opaque picture at half alpha", white.get(), Color(1, 1, 1, 0.5f), 0, 0xff8080ff},
      {"a half transparent picture", halfWhite.get(), Color::White(), 0, 0xff8080ff},
      {"an opaque picture turned", white.get(), Color::White(), 45, 0xffffffff},
      {"an opaque fill", nullptr, Color(0, 0, 1), 0, 0x0000ffff},
      {"a half transparent fill", nullptr, Color(0, 0, 1, 0.5f), 0, 0x800080ff},
  };
  auto near = [](uint32_t a, uint32_t b) {
    for (int shift = 0; shift < 32; shift += 8)
      if (std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)) > 2) return false;
    return true;
  };
  auto backend = SdlRenderBackend::Offscreen(40, 40);
  ASSERT_TRUE(backend);
  for (const Case& c : cases) {
    backend->BeginFrame(Color(1, 0, 0));
    if (c.texture) {
      SpriteDraw s;
      s.texture = c.texture;
      s.center = {20, 20};
      s.size = {20, 20};
      s.angle = c.angle;
      s.tint = c.color;
      backend->Draw(s);
    } else {
      FillDraw fill;
      fill.rect = Rect(10, 10, 20, 20);
      fill.color = c.color;
      backend->Draw(fill);
    }
    backend->EndFrame();
    auto shot = Shot(*backend, "blend");
    ASSERT_TRUE(shot) << c.what;
    EXPECT_PRED2(near, shot->PixelAt(20, 20), c.expected) << c.what;
    // A turned square leaves its corners' ground as it was.
    if (c.angle != 0) {
      EXPECT_EQ(shot->PixelAt(11, 11), 0xff0000ffu) << c.what;
    }
  }
}

TEST(SdlRenderBackendTest, PicturesInAShownLayerStayUploadedAndGoOnceItIsNoLongerShown) {
  // A map that rests for a while shows its tiles only through the layer; a
  // pan then draws them again, and a tile dropped meanwhile would be read
  // from its file again in the middle of the pan.
  auto backend = SdlRenderBackend::Offscreen(40, 30);
  ASSERT_TRUE(backend);
  auto tile = Texture::Solid("tile", 8, 8, 0x00ff00ff);
  auto other = Texture::Solid("other", 8, 8, 0x0000ffff);
  auto draw = [&](const Texture* texture) {
    SpriteDraw s;
    s.texture = texture;
    s.center = {20, 15};
    s.size = {8, 8};
    backend->Draw(s);
  };
  backend->BeginFrame(Color::White());
  ASSERT_TRUE(backend->BeginLayer(40, 30));
  draw(tile.get());
  backend->EndLayer();
  backend->ShowLayer({0, 0});
  draw(other.get());
  backend->EndFrame();
  ASSERT_EQ(backend->CachedTextureCount(), 2u);

  auto frames = [&](bool showLayer) {
    for (uint64_t i = 0; i <= SdlRenderBackend::kEvictAfterFrames + 60; ++i) {
      backend->BeginFrame(Color::White());
      if (showLayer) backend->ShowLayer({0, 0});
      backend->EndFrame();
    }
  };
  frames(true);
  EXPECT_EQ(backend->CachedTextureCount(), 1u) << "the tile stays, the picture drawn beside the layer goes";
  frames(false);
  EXPECT_EQ(backend->CachedTextureCount(), 0u) << "the layer is not shown any more";
}
