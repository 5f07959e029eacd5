#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/resources/Texture.h"
#include "engine/sdk/SdlGifPlayer.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LocalHttpServer.h"

using namespace engine;
using testing_support::LocalHttpServer;

namespace {

// A 4 x 4 GIF of two frames, red for 10/100 s then blue for 30/100 s,
// looping; written by hand (header, four-colour palette, loop extension,
// then per frame a delay, an image descriptor and its LZW codes).
const std::vector<uint8_t> kTwoFrames = {
    0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x04, 0x00, 0x04, 0x00, 0xf1, 0x00, 0x00, 0xff, 0x00, 0x00, 0x00, 0x00, 0xff,
    0x00, 0xff, 0x00, 0xff, 0xff, 0xff, 0x21, 0xff, 0x0b, 0x4e, 0x45, 0x54, 0x53, 0x43, 0x41, 0x50, 0x45, 0x32, 0x2e,
    0x30, 0x03, 0x01, 0x00, 0x00, 0x00, 0x21, 0xf9, 0x04, 0x00, 0x0a, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00,
    0x04, 0x00, 0x04, 0x00, 0x00, 0x02, 0x04, 0x84, 0x8f, 0x09, 0x05, 0x00, 0x21, 0xf9, 0x04, 0x00, 0x1e, 0x00, 0x00,
    0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 0x04, 0x00, 0x00, 0x02, 0x04, 0x8c, 0x8f, 0x19, 0x05, 0x00, 0x3b};
constexpr uint32_t kRed = 0xff0000ff, kBlue = 0x0000ffff;

class SdlGifPlayerTest : public testing_support::EngineFixture {
 public:
  void SetUp() override {
    EngineFixture::SetUp();
    Log::SetEcho(false);
    Log::SetListener([this](Log::Level, std::string_view line) { logged.emplace_back(line); });
    player = GetScene().CreateObject("HouseAd")->AddComponent<SdlGifPlayer>();
    player->OnLoaded([this](bool ok) { loaded.push_back(ok); });
    player->OnFrame([this](const std::shared_ptr<Sprite>& frame) { shown.push_back(frame->texture->PixelAt(1, 1)); });
    Frames(1);
  }
  void TearDown() override {
    Log::SetListener({});
    Log::SetEcho(true);
    EngineFixture::TearDown();
  }
  // Transfers and the decoder's worker take real time: frames run until an
  // answer or a few seconds.
  void FramesUntilLoaded() {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (loaded.empty() && std::chrono::steady_clock::now() < end) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  SdlGifPlayer* player = nullptr;
  std::vector<bool> loaded;
  std::vector<uint32_t> shown;
  std::vector<std::string> logged;
  // Outlives the engine, whose HTTP client holds its connection open.
  LocalHttpServer server;
};

}  // namespace

TEST_F(SdlGifPlayerTest, FramesFollowTheGifsDelaysInGameTime) {
  player->LoadBytes(kTwoFrames);
  EXPECT_TRUE(loaded.empty()) << "the result comes in a frame, not inside the call";
  FramesUntilLoaded();
  ASSERT_EQ(loaded, std::vector<bool>{true});
  ASSERT_EQ(player->FrameCount(), 2u);
  EXPECT_EQ(player->Delays(), (std::vector<float>{0.1f, 0.3f}));
  EXPECT_EQ(player->CurrentFrame()->Width(), 4);

  // Frames of 0.02 s, so that every delay ends between two frames.
  player->Play();
  Frames(1, 0.02f);
  EXPECT_EQ(shown, std::vector<uint32_t>{kRed});
  Frames(4, 0.02f);
  EXPECT_EQ(shown.size(), 1u);
  Frames(2, 0.02f);
  EXPECT_EQ(shown, (std::vector<uint32_t>{kRed, kBlue}));
  Frames(13, 0.02f);
  EXPECT_EQ(shown.size(), 2u);
  Frames(2, 0.02f);
  EXPECT_EQ(shown, (std::vector<uint32_t>{kRed, kBlue, kRed})) << "it loops";

  player->Pause();
  Step(1);
  EXPECT_EQ(shown.size(), 3u);
  EXPECT_TRUE(player->IsPaused());
  player->Resume();
  EXPECT_TRUE(player->IsPlaying());
  // One long frame: red has shown for 0.02 + 1.04 s, which skips two whole
  // loops of 0.4 s and lands 0.26 s into the next, on blue.
  Frames(1, 1.04f);
  EXPECT_EQ(shown.back(), kBlue);
  EXPECT_EQ(shown.size(), 4u) << "one notification per frame, however many GIF frames passed";

  player->Stop();
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_FALSE(player->IsPaused());
  Step(1);
  EXPECT_EQ(shown.size(), 4u);
}

TEST_F(SdlGifPlayerTest, BadBytesReportFalseWithALogLine) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  const std::vector<Case> cases = {
      {"empty", {}},
      {"not a GIF", {'<', 'h', 't', 'm', 'l', '>'}},
      {"cut after its header", std::vector<uint8_t>(kTwoFrames.begin(), kTwoFrames.begin() + 30)},
  };
  for (const Case& c : cases) {
    loaded.clear();
    logged.clear();
    player->LoadBytes(c.bytes);
    player->Play();
    FramesUntilLoaded();
    EXPECT_EQ(loaded, std::vector<bool>{false}) << c.name;
    ASSERT_EQ(logged.size(), 1u) << c.name;
    EXPECT_NE(logged[0].find("GIF bytes not loaded"), std::string::npos) << logged[0];
    EXPECT_FALSE(player->CurrentFrame()) << c.name;
  }
  EXPECT_TRUE(shown.empty());

  // A load replaces one whose decoding is under way: only the new one answers.
  loaded.clear();
  player->LoadBytes({'n', 'o'});
  Frames(1);
  player->LoadBytes(kTwoFrames);
  FramesUntilLoaded();
  Frames(3);
  EXPECT_EQ(loaded, std::vector<bool>{true});
}

// A GIF whose frames would take more memory than a player allows is refused
// at the frame that would pass the limit: a small file can stand for a huge canvas.
TEST_F(SdlGifPlayerTest, AGifTooBigToDecodeIsRefused) {
  EXPECT_EQ(SdlGifPlayer::kDefaultMaxDecodedBytes, 64u * 1024 * 1024);
  std::vector<uint8_t> huge = kTwoFrames;
  huge[6] = huge[8] = 0xa0;  // a 4000 x 4000 canvas: two frames of 64 MB
  huge[7] = huge[9] = 0x0f;
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    size_t limit;
    bool ok;
  };
  // One frame of a 4000 x 4000 canvas fits; a stray byte, then 30 more,
  // once slipped past a count made before decoding and took 2 GB.
  std::vector<uint8_t> bomb(huge.begin(), huge.end() - 1);
  const std::vector<uint8_t> secondFrame(kTwoFrames.begin() + 69, kTwoFrames.end() - 1);
  bomb.insert(bomb.begin() + 69, 0x00);
  for (int i = 0; i < 29; ++i) bomb.insert(bomb.end(), secondFrame.begin(), secondFrame.end());
  bomb.push_back(0x3b);
  const std::vector<Case> cases = {
      {"a huge canvas", huge, SdlGifPlayer::kDefaultMaxDecodedBytes, false},
      {"a huge canvas, a stray byte, then 30 frames", bomb, SdlGifPlayer::kDefaultMaxDecodedBytes, false},
      {"two 4 x 4 frames under a limit of 128 bytes", kTwoFrames, 128, true},
      {"two 4 x 4 frames over a limit of 127 bytes", kTwoFrames, 127, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    loaded.clear();
    logged.clear();
    player->MaxDecodedBytes(c.limit);
    player->LoadBytes(c.bytes);
    FramesUntilLoaded();
    EXPECT_EQ(loaded, std::vector<bool>{c.ok});
    if (!c.ok) {
      ASSERT_EQ(logged.size(), 1u);
      EXPECT_NE(logged[0].find("more memory than"), std::string::npos) << logged[0];
    }
  }
}

// The decoder's worker never outlives the engine: the program may end with
// a decode under way, its player already gone.
TEST_F(SdlGifPlayerTest, TheWorkerIsJoinedWhenTheEngineEnds) {
  player->LoadBytes(kTwoFrames);
  Frames(1);  // the decode starts on its worker
  GetScene().Destroy(&player->GetGameObject());
  TearDown();
  EXPECT_EQ(SdlGifPlayer::RunningWorkers(), 0u);
  SetUp();
}

TEST_F(SdlGifPlayerTest, AnAddressIsFetchedAndAnHttpErrorIsAFailedLoad) {
  server.On("/ad.gif", [](const LocalHttpServer::Request&) {
    return LocalHttpServer::Reply{200, std::string(kTwoFrames.begin(), kTwoFrames.end()), "image/gif"};
  });
  server.Start();

  player->Play();  // before the GIF is there: it starts once it is
  player->Load(server.Url("/ad.gif"));
  FramesUntilLoaded();
  ASSERT_EQ(loaded, std::vector<bool>{true});
  Frames(1);
  EXPECT_EQ(shown, std::vector<uint32_t>{kRed});

  loaded.clear();
  player->Load(server.Url("/missing.gif"));
  FramesUntilLoaded();
  EXPECT_EQ(loaded, std::vector<bool>{false});
  ASSERT_FALSE(logged.empty());
  EXPECT_NE(logged.back().find("404"), std::string::npos) << logged.back();
}
