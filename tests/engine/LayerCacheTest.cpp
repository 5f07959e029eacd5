// The still part of a frame is drawn once into a layer and shown from it
// while the frames begin alike; what the screen shows must be what drawing
// every command would show, frame after frame, whatever changes.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/DrawList.h"
#include "engine/render/LayerCache.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/resources/Texture.h"

using namespace engine;

namespace {

constexpr int kWidth = 120, kHeight = 80;
// The most one channel may differ between drawing from the layer and drawing directly.
constexpr int kSampling = 16;

// What changes from one map frame to the next.
struct MapState {
  float pan = 0;  // the map's offset in pixels
  Color marker = Color::White();
  float cloud = 0;  // the drifting cloud's x
  float zoom = 1;
};

// A map frame as the game sends it: a backdrop and the camera's shadow pass
// under the opaque sea, tiles, a coast line, a marker, a label, and a
// cloud over them all.
void Record(DrawList& frame, const MapState& state, const Texture& tile, const Texture& cloud) {
  frame.BeginFrame(Color(0.2f, 0.2f, 0.2f));
  SpriteDraw backdrop;
  backdrop.texture = &cloud;
  backdrop.center = {kWidth / 2.0f, kHeight / 2.0f};
  backdrop.size = {kWidth, kHeight};
  frame.Draw(backdrop);
  frame.Draw(ScreenPass{ScreenPass::Shader::ShadowThreshold, 0.9f, Color(1, 0, 0, 0.8f)});
  frame.Draw(FillDraw{Rect(0, 0, kWidth, kHeight), Color(0.1f, 0.3f, 0.6f), false, {}});
  for (int i = 0; i < 4; ++i) {
    SpriteDraw s;
    s.texture = &tile;
    // Drawn at a third of the tile's pixels, through a shrunk copy.
    s.center = {(20.5f + 26 * i) * state.zoom + state.pan, 40};
    s.size = {22 * state.zoom, 22 * state.zoom};
    frame.Draw(s);
  }
  LineDraw coast;
  for (Vec2 p : {Vec2{5, 70}, Vec2{60, 60}, Vec2{115, 72}}) coast.points.push_back({p.x * state.zoom + state.pan, p.y});
  coast.startWidth = coast.endWidth = 3;
  coast.startColor = coast.endColor = Color(1, 1, 1, 0.7f);
  frame.Draw(coast);
  SpriteDraw marker;
  marker.texture = &tile;
  marker.center = {60 * state.zoom + state.pan, 20};
  marker.size = {10, 14};
  marker.tint = state.marker;
  frame.Draw(marker);
  frame.Draw(FillDraw{Rect(40 * state.zoom + state.pan, 50, 30, 6), Color(1, 1, 1, 0.5f), false, {}});
  SpriteDraw drift;
  drift.texture = &cloud;
  drift.center = {state.cloud, 30};
  drift.size = {30, 15};
  drift.tint = Color(1, 1, 1, 0.6f);
  frame.Draw(drift);
  frame.EndFrame();
}

std::shared_ptr<Texture> Shot(SdlRenderBackend& backend) {
  auto file = std::filesystem::temp_directory_path() / ("globelle-layer-" + std::to_string(::getpid()) + ".png");
  if (!backend.SaveScreenshot(file)) return nullptr;
  auto shot = Texture::FromSurface("shot", IMG_Load(file.string().c_str()));
  std::filesystem::remove(file);
  return shot;
}

// The largest difference of one channel between the two screens, inside
// their outer pixels: drawn directly, a picture cut by the screen's edge may
// stop a pixel short of it, as SDL truncates the size of the part that shows.
int Difference(const Texture& a, const Texture& b) {
  int worst = 0;
  for (int y = 1; y + 1 < kHeight; ++y)
    for (int x = 1; x + 1 < kWidth; ++x)
      for (int shift = 0; shift < 32; shift += 8)
        worst =
            std::max(worst, std::abs(int((a.PixelAt(x, y) >> shift) & 0xff) - int((b.PixelAt(x, y) >> shift) & 0xff)));
  return worst;
}

// A 66 x 66 tile shaded across and down, so that a tile drawn from the
// wrong place or at the wrong scale shows, but sampling a pixel to the side
// stays within kSampling.
std::shared_ptr<Texture> Shaded() {
  SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, 66, 66, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < 66; ++y)
    for (int x = 0; x < 66; ++x)
      static_cast<uint32_t*>(pixels->pixels)[y * pixels->pitch / 4 + x] =
          SDL_MapRGBA(pixels->format, uint8_t(40 + x * 3), uint8_t(220 - y * 2), 120, 255);
  return Texture::FromSurface("tile", pixels);
}

}  // namespace

TEST(LayerCacheTest, TheStillMapIsComposedOnceReusedAndComposedAgainWhenAnythingInItChanges) {
  auto tile = Shaded();
  auto cloud = Texture::VerticalGradient("cloud", 0xffffffff, 0x8090a0ff, 16);
  ASSERT_TRUE(tile && cloud);
  auto cached = SdlRenderBackend::Offscreen(kWidth, kHeight);
  auto direct = SdlRenderBackend::Offscreen(kWidth, kHeight);
  ASSERT_TRUE(cached && direct);
  LayerCache cache;
  DrawList frame, previous;

  const Color red(1, 0.2f, 0.2f);
  // The screen is 120 pixels wide: the layer reaches 12 beyond each edge.
  // How the step's frame reaches the screen.
  enum Layer { Direct, Composed, Shown };
  struct Step {
    const char* what;
    MapState state;
    Layer layer;
    bool repaint = false;
  };
  const Step steps[] = {
      {"the first frame has nothing to compare with", {0, Color::White(), 10}, Direct},
      {"the cloud moved over a still map: the map is composed", {0, Color::White(), 14}, Composed},
      {"the cloud moved again: the layer is shown", {0, Color::White(), 18}, Shown},
      {"a marker changed: composed up to it", {0, red, 22}, Composed},
      {"the marker stays red: the shorter layer is shown", {0, red, 26}, Shown},
      {"the map is panned within the layer's margin: the layer is shown moved", {7, red, 30}, Shown},
      {"panned on to the margin", {12, red, 34}, Shown},
      {"panned beyond it: composed where the map is now", {30, red, 38}, Composed},
      {"panned back", {24, red, 42}, Shown},
      {"zoomed: drawn directly", {24, red, 46, 1.2f}, Direct},
      {"zoomed on: drawn directly", {24, red, 50, 1.3f}, Direct},
      {"at rest after the zoom: composed", {24, red, 54, 1.3f}, Composed},
      {"still at rest", {24, red, 58, 1.3f}, Shown},
      {"the window asks for a repaint: composed again", {24, red, 58, 1.3f}, Composed, true},
      {"a tile's pixels are rewritten: drawn directly", {24, red, 62, 1.3f}, Direct},
      {"composed with the new pixels", {24, red, 66, 1.3f}, Composed},
      {"and shown from then on", {24, red, 70, 1.3f}, Shown},
  };
  for (const Step& step : steps) {
    if (std::string(step.what).starts_with("a tile's pixels")) {
      SDL_Surface* pixels = tile->Pixels();
      SDL_FillRect(pixels, nullptr, SDL_MapRGBA(pixels->format, 250, 250, 0, 255));
      tile->PixelsChanged();
    }
    Record(frame, step.state, *tile, *cloud);
    const uint64_t before = cache.Compositions();
    cache.Replay(frame, previous, {kWidth, kHeight}, *cached, step.repaint);
    frame.Replay(*direct);
    EXPECT_EQ(cache.Compositions() - before, step.layer == Composed ? 1u : 0u) << step.what;
    EXPECT_EQ(cache.Showed(), step.layer != Direct) << step.what;
    auto shown = Shot(*cached), expected = Shot(*direct);
    ASSERT_TRUE(shown && expected) << step.what;
    // Up to sampling: a shrunk tile cut by the screen's edge, or by the
    // layer's, is scaled from a slightly different part of its pixels. A
    // stale layer differs by far more: a tile where the sea is, a marker of
    // the wrong colour.
    EXPECT_LE(Difference(*shown, *expected), kSampling) << step.what;
    std::swap(frame, previous);
  }
}

TEST(LayerCacheTest, OnlyWhatIsOverTheLastOpaqueFullScreenFillIsSent) {
  struct Case {
    const char* what;
    FillDraw sea;
    size_t sent;  // of the frame's five commands
  };
  const Case cases[] = {
      {"an opaque fill over the whole screen", {Rect(0, 0, 100, 50), Color(0, 0, 1), false, {}}, 3},
      {"one larger than the screen", {Rect(-10, -10, 130, 70), Color(0, 0, 1), false, {}}, 3},
      {"a see-through one", {Rect(0, 0, 100, 50), Color(0, 0, 1, 0.9f), false, {}}, 5},
      {"one a pixel short of the edge", {Rect(0, 0, 99, 50), Color(0, 0, 1), false, {}}, 5},
      {"one cut by its clip", {Rect(0, 0, 100, 50), Color(0, 0, 1), true, Rect(0, 0, 100, 40)}, 5},
  };
  auto picture = Texture::Solid("picture", 4, 4, 0xff0000ff);
  for (const Case& c : cases) {
    DrawList frame, previous;
    frame.BeginFrame(Color::Black());
    SpriteDraw backdrop;
    backdrop.texture = picture.get();
    backdrop.center = {50, 25};
    backdrop.size = {100, 50};
    frame.Draw(backdrop);
    frame.Draw(ScreenPass{});
    frame.Draw(c.sea);
    frame.Draw(FillDraw{Rect(10, 10, 10, 10), Color::White(), false, {}});
    frame.Draw(backdrop);
    frame.EndFrame();
    NullRenderBackend backend;
    LayerCache cache;
    cache.Replay(frame, previous, {100, 50}, backend);
    EXPECT_EQ(backend.LastFrame().size(), c.sent) << c.what;
    EXPECT_EQ(backend.LastClearColor(), Color::Black()) << c.what;
  }
}
