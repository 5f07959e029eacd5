#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Log.h"
#include "engine/device/Platform.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Texture.h"
#include "engine/sdk/FfmpegLibraries.h"
#include "engine/sdk/FfmpegVideoPlayer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LocalHttpServer.h"

using namespace engine;
using testing_support::LocalHttpServer;

namespace {

// tests/data/video/red-green-blue.mp4, 1.7 KB: a 32 x 24 H.264 video at 10
// pictures a second, 0.2 s red, 0.2 s green, 0.2 s blue, made once with
//   ffmpeg -f lavfi -i color=c=red:s=32x24:r=10:d=0.2 -f lavfi -i color=c=lime:s=32x24:r=10:d=0.2
//          -f lavfi -i color=c=blue:s=32x24:r=10:d=0.2 -filter_complex "[0][1][2]concat=n=3:v=1:a=0"
//          -c:v libx264 -preset veryslow -pix_fmt yuv420p -an -map_metadata -1
//          -fflags +bitexact -flags:v +bitexact red-green-blue.mp4
std::string VideoBytes() {
  std::ifstream in(testing_support::EngineFixture::TestDataDir() / "video" / "red-green-blue.mp4", std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A 16 x 16 JPEG whose frame header says 12000 x 12000.
std::string HugeJpeg() {
  SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(small, nullptr, SDL_MapRGBA(small->format, 200, 30, 30, 255));
  std::vector<uint8_t> jpeg(64 * 1024);
  SDL_RWops* out = SDL_RWFromMem(jpeg.data(), static_cast<int>(jpeg.size()));
  IMG_SaveJPG_RW(small, out, 0, 90);
  jpeg.resize(static_cast<size_t>(SDL_RWtell(out)));
  SDL_RWclose(out);
  SDL_FreeSurface(small);
  // The frame header (FF C0): length, precision, then height and width.
  std::string bytes(jpeg.begin(), jpeg.end());
  size_t frame = bytes.find("\xff\xc0");
  if (frame == std::string::npos) return bytes;
  for (size_t at : {frame + 5, frame + 7}) {
    bytes[at] = static_cast<char>(12000 >> 8);
    bytes[at + 1] = static_cast<char>(12000 & 0xff);
  }
  return bytes;
}

// The strongest channel of a 0xRRGGBBAA colour: 'r', 'g' or 'b'.
char Hue(uint32_t rgba) {
  const int r = int(rgba >> 24), g = int(rgba >> 16 & 0xff), b = int(rgba >> 8 & 0xff);
  return r > g && r > b ? 'r' : g > b ? 'g' : 'b';
}

class FfmpegVideoPlayerTest : public testing_support::EngineFixture {
 public:
  void SetUp() override {
    EngineFixture::SetUp();
    Log::SetEcho(false);
    Log::SetListener([this](Log::Level, std::string_view line) { logged.emplace_back(line); });
    const std::string video = VideoBytes();
    ASSERT_GT(video.size(), 1000u);
    Serve("/ad.mp4", video);
    Serve("/cut.mp4", video.substr(0, video.size() / 2));
    Serve("/page.mp4", "<html>not a video</html>");
    Serve("/huge.mp4", HugeJpeg());
    server.Start();
    player = GetScene().CreateObject("HouseAd")->AddComponent<FfmpegVideoPlayer>();
    player->OnPrepared([this] { heard.push_back("prepared"); });
    player->OnError([this](const std::string&) { heard.push_back("error"); });
  }
  void TearDown() override {
    Log::SetListener({});
    Log::SetEcho(true);
    EngineFixture::TearDown();
  }
  void Serve(const std::string& path, std::string body) {
    server.On(path, [body](const LocalHttpServer::Request&) { return LocalHttpServer::Reply{200, body, "video/mp4"}; });
  }
  // Prepares the address and runs frames until it answers (transfers take real time).
  void PrepareAndWait(const std::string& path) {
    heard.clear();
    player->Url(path.empty() ? "" : server.Url(path));
    player->Prepare();
    EXPECT_TRUE(heard.empty()) << "nothing is heard inside Prepare";
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (heard.empty() && std::chrono::steady_clock::now() < end) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  char Shown() { return Hue(player->Frame()->texture->PixelAt(16, 12)); }

  LocalHttpServer server;
  FfmpegVideoPlayer* player = nullptr;
  std::vector<std::string> heard;
  std::vector<std::string> logged;
};

}  // namespace

TEST_F(FfmpegVideoPlayerTest, PicturesFollowTheirTimestampsAndTheVideoLoops) {
  player->IsLooping(true);
  PrepareAndWait("/ad.mp4");
  ASSERT_EQ(heard, std::vector<std::string>{"prepared"});
  ASSERT_TRUE(player->IsPrepared());
  EXPECT_EQ(player->Frame()->Width(), 32);
  EXPECT_EQ(player->Frame()->Height(), 24);
  EXPECT_EQ(Shown(), 'r') << "the first picture is there once prepared";

  player->Play();
  struct Moment {
    int frames;  // of 0.02 s, since the last moment
    char hue;
    double position;
  };
  for (Moment m :
       {Moment{8, 'r', 0.1}, Moment{5, 'g', 0.2}, Moment{10, 'b', 0.4}, Moment{10, 'r', 0.6}, Moment{10, 'g', 0.8}}) {
    Frames(m.frames, 0.02f);
    EXPECT_EQ(Shown(), m.hue) << m.position;
    EXPECT_NEAR(player->Position(), m.position, 1e-6);
  }
  EXPECT_TRUE(player->IsPlaying());
}

TEST_F(FfmpegVideoPlayerTest, PauseHoldsStopRewindsAndTheEndStopsAVideoThatDoesNotLoop) {
  PrepareAndWait("/ad.mp4");
  player->Play();
  Frames(12, 0.02f);
  EXPECT_EQ(Shown(), 'g');
  player->Pause();
  Frames(30, 0.02f);
  EXPECT_EQ(Shown(), 'g');
  EXPECT_TRUE(player->IsPaused());
  player->Play();
  Frames(30, 0.02f);
  EXPECT_EQ(Shown(), 'b');
  EXPECT_FALSE(player->IsPlaying()) << "played to its end";
  EXPECT_NEAR(player->Position(), 0.5, 1e-6);

  player->Stop();
  EXPECT_EQ(Shown(), 'r');
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_FALSE(player->IsPaused());
  player->Play();
  Frames(12, 0.02f);
  EXPECT_EQ(Shown(), 'g');
}

TEST_F(FfmpegVideoPlayerTest, WhatCannotBeFetchedOrReadIsAnErrorWithALogLine) {
  for (const char* path : {"/cut.mp4", "/page.mp4", "/missing.mp4", ""}) {
    logged.clear();
    PrepareAndWait(path);
    EXPECT_EQ(heard, std::vector<std::string>{"error"}) << path;
    EXPECT_FALSE(player->IsPrepared()) << path;
    EXPECT_FALSE(player->Frame()) << path;
    // The HTTP client reports its own failures too; the player adds one line.
    ASSERT_FALSE(logged.empty()) << path;
    EXPECT_NE(logged.back().find("not played"), std::string::npos) << logged.back();
  }
  player->Play();  // an unprepared player prepares first; with no address that fails again
  Frames(2);
  EXPECT_EQ(heard, (std::vector<std::string>{"error", "error"}));
  EXPECT_FALSE(player->IsPlaying());
}

// A picture far larger than an ad needs is refused before it is decoded: a
// JPEG saying 12000 x 12000, served as .mp4, once took 825 MB to play.
TEST_F(FfmpegVideoPlayerTest, APictureLargerThan4096ASideIsRefusedBeforeDecoding) {
  PrepareAndWait("/huge.mp4");
  EXPECT_EQ(heard, std::vector<std::string>{"error"});
  EXPECT_FALSE(player->IsPrepared());
  bool said = false;
  for (const std::string& line : logged) said |= line.find("not played") != std::string::npos;
  EXPECT_TRUE(said) << testing::PrintToString(logged);
}

// Where the libraries are missing (or are not FFmpeg's), the log says which
// and every video fails to prepare without a fetch, as a file that cannot be
// read does, so the house ads fall back to their pictures.
TEST_F(FfmpegVideoPlayerTest, WhereTheLibrariesCannotBeLoadedAVideoIsAnErrorWithALogLine) {
  struct Case {
    std::vector<std::string> names;
    std::string said;
  } cases[] = {
      {{"libavutil.so.0-not-installed"}, "cannot load libavutil.so.0-not-installed"},
      {{"libz.so.1"}, "lack av_strerror"},
  };
  int fetches = 0;
  server.On("/counted.mp4", [&](const LocalHttpServer::Request&) {
    ++fetches;
    return LocalHttpServer::Reply{200, VideoBytes(), "video/mp4"};
  });
  for (const Case& c : cases) {
    logged.clear();
    std::unique_ptr<const FfmpegLibraries> loaded;
    player->LoadLibrariesWith([&] {
      loaded = FfmpegLibraries::Load(c.names);
      return loaded.get();
    });
    PrepareAndWait("/counted.mp4");
    EXPECT_EQ(heard, std::vector<std::string>{"error"}) << c.said;
    EXPECT_FALSE(player->IsPrepared());
    EXPECT_FALSE(player->Frame());
    const std::string all = testing::PrintToString(logged);
    EXPECT_NE(all.find(c.said), std::string::npos) << all;
    EXPECT_NE(all.find("not played"), std::string::npos) << all;
  }
  EXPECT_EQ(fetches, 0);
  // With the libraries there again, the same player plays.
  player->LoadLibrariesWith(&FfmpegLibraries::Shared);
  PrepareAndWait("/counted.mp4");
  EXPECT_EQ(heard, std::vector<std::string>{"prepared"});
  EXPECT_EQ(Shown(), 'r');
}

namespace {

// The same on the SDL backend, drawing 32 x 24 pixels, to see what a player sees.
class FfmpegVideoPlayerOnScreenTest : public FfmpegVideoPlayerTest {
 public:
  void Configure(EngineOptions& options) override {
    options.platform = std::make_unique<NullPlatform>(Vec2(32, 24));
    options.render = SdlRenderBackend::Offscreen(32, 24);
  }
  char OnScreen() {
    auto folder = DataDir() / "shots";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(GetEngine().Renderer().SaveScreenshot(folder / "shot.png"));
    Resources shots(folder);
    return Hue(shots.LoadSprite("shot")->texture->PixelAt(16, 12));
  }
};

}  // namespace

TEST_F(FfmpegVideoPlayerOnScreenTest, TheScreenShowsEachNewPictureNotTheFirstUploadAgain) {
  GameObject* canvas = GetScene().CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* picture = GetScene().CreateObject("Picture", canvas);
  picture->AddComponent<RectTransform>()->Stretch();
  Image* image = picture->AddComponent<Image>();
  PrepareAndWait("/ad.mp4");
  image->Sprite(player->Frame());
  player->Play();
  Frames(1, 0.02f);
  EXPECT_EQ(OnScreen(), 'r');
  Frames(12, 0.02f);
  EXPECT_EQ(OnScreen(), 'g');
  Frames(10, 0.02f);
  EXPECT_EQ(OnScreen(), 'b');
}
