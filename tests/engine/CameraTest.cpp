#include <gtest/gtest.h>

#include "engine/input/Camera.h"

using namespace engine;

namespace {

void ExpectNear(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

}  // namespace

// The 7.2 x 12.8 design shows whole: 7.2 across on 9:16 and narrower
// screens, 12.8 down on wider ones.
TEST(CameraTest, ConversionsOnPortraitAndLandscapeScreens) {
  struct Case {
    Vec2 screen;
    float orthographicSize;
    float pixelsPerUnit;
    Vec3 topLeftWorld;  // of screen pixel (0, 0) with the camera at (1, 2)
  };
  const Case cases[] = {
      {{720, 1280}, 6.4f, 100, {1 - 3.6f, 2 + 6.4f, 0}},
      {{1080, 1920}, 6.4f, 150, {1 - 3.6f, 2 + 6.4f, 0}},
      {{1080, 2400}, 8.0f, 150, {1 - 3.6f, 2 + 8.0f, 0}},
      {{1280, 800}, 6.4f, 62.5f, {1 - 10.24f, 2 + 6.4f, 0}},
      {{1280, 720}, 6.4f, 56.25f, {1 - 1280 / 56.25f / 2, 2 + 6.4f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << " x " << c.screen.y);
    Camera camera;
    camera.SetScreenSize(c.screen);
    camera.Position({1, 2, -10});
    EXPECT_NEAR(camera.OrthographicSize(), c.orthographicSize, 1e-4f);
    EXPECT_FLOAT_EQ(camera.PixelsPerUnit(), c.pixelsPerUnit);
    EXPECT_EQ(camera.Position(), Vec3(1, 2, 0));

    ExpectNear(camera.ScreenToWorldPoint({0, 0, 0}), c.topLeftWorld);
    // The screen's centre is the camera; its bottom-right corner mirrors the top-left.
    ExpectNear(camera.ScreenToWorldPoint({c.screen.x / 2, c.screen.y / 2, 10}), {1, 2, 10});
    ExpectNear(camera.ScreenToWorldPoint({c.screen.x, c.screen.y, 0}), {2 - c.topLeftWorld.x, 4 - c.topLeftWorld.y, 0});
    // Screen y grows down, world y up: one unit up is PixelsPerUnit pixels higher.
    ExpectNear(camera.WorldToScreenPoint({1, 3, 5}), {c.screen.x / 2, c.screen.y / 2 - camera.PixelsPerUnit(), 5});

    // Viewport: 0..1 across, 0 at the bottom.
    ExpectNear(camera.ScreenToViewportPoint({0, c.screen.y, 0}), {0, 0, 0});
    ExpectNear(camera.ScreenToViewportPoint({c.screen.x, 0, 2}), {1, 1, 2});
    ExpectNear(camera.WorldToViewportPoint(c.topLeftWorld), {0, 1, 0});
    ExpectNear(camera.ViewportToWorldPoint({0.5f, 0.5f, 3}), {1, 2, 3});

    // Round trips.
    Vec3 world{-0.7f, 4.25f, 1.5f};
    ExpectNear(camera.ScreenToWorldPoint(camera.WorldToScreenPoint(world)), world);
    ExpectNear(camera.ViewportToWorldPoint(camera.WorldToViewportPoint(world)), world);
  }
}

// A minimised window reports no area; the camera keeps the last real size
// rather than dividing by zero.
TEST(CameraTest, ScreenWithoutAreaKeepsTheLastSize) {
  Camera camera;
  camera.SetScreenSize({1080, 1920});
  camera.SetScreenSize({0, 0});
  camera.SetScreenSize({1080, 0});
  EXPECT_EQ(camera.ScreenSize(), Vec2(1080, 1920));
  EXPECT_NEAR(camera.OrthographicSize(), 6.4f, 1e-4f);
}
