// What the house ads' media cost: the time from a GIF's bytes to its frames
// (decoded on a worker while frames go on), and one frame of an MP4 playing,
// whose picture is decoded and converted to RGBA on the main thread.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/sdk/FfmpegVideoPlayer.h"
#include "engine/sdk/SdlGifPlayer.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LocalHttpServer.h"

namespace {

using namespace engine;

// A GIF of frames of size x size in 256 colours, written without
// compression: the LZW codes are the pixels themselves, with a clear code
// often enough that codes stay 9 bits long. A worst case for the decoder.
std::vector<uint8_t> MakeGif(int size, int frames) {
  std::vector<uint8_t> out = {'G', 'I', 'F', '8', '9', 'a'};
  auto word = [&](int v) {
    out.push_back(uint8_t(v & 0xff));
    out.push_back(uint8_t(v >> 8));
  };
  word(size);
  word(size);
  out.insert(out.end(), {0xf7, 0, 0});
  for (int i = 0; i < 256; ++i) out.insert(out.end(), {uint8_t(i), uint8_t(255 - i), uint8_t(i * 7)});
  const uint8_t loop[] = {0x21, 0xff, 0x0b, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0};
  out.insert(out.end(), std::begin(loop), std::end(loop));
  for (int f = 0; f < frames; ++f) {
    out.insert(out.end(), {0x21, 0xf9, 4, 0, 5, 0, 0, 0, 0x2c});
    word(0);
    word(0);
    word(size);
    word(size);
    out.insert(out.end(), {0, 8});
    std::vector<uint8_t> codes;
    uint32_t bits = 0;
    int count = 0;
    auto emit = [&](int code) {
      bits |= uint32_t(code) << count;
      for (count += 9; count >= 8; count -= 8, bits >>= 8) codes.push_back(uint8_t(bits));
    };
    for (int p = 0; p < size * size; ++p) {
      if (p % 250 == 0) emit(256);
      emit((p % size + p / size + f * 8) & 0xff);
    }
    emit(257);
    if (count > 0) codes.push_back(uint8_t(bits));
    for (size_t i = 0; i < codes.size(); i += 255) {
      const size_t n = std::min<size_t>(255, codes.size() - i);
      out.push_back(uint8_t(n));
      out.insert(out.end(), codes.begin() + long(i), codes.begin() + long(i + n));
    }
    out.push_back(0);
  }
  out.push_back(0x3b);
  return out;
}

void BM_GifDecode(benchmark::State& state) {
  const int size = int(state.range(0)), frames = int(state.range(1));
  const std::vector<uint8_t> gif = MakeGif(size, frames);
  EngineOptions options;
  options.assets = "";
  Engine engine(std::move(options));
  auto* player = engine.GetScene().CreateObject("Ad")->AddComponent<SdlGifPlayer>();
  bool answered = false, loaded = false;
  player->OnLoaded([&](bool ok) { answered = true, loaded = ok; });
  engine.Frame(0.016f);
  // The longest frame the main thread ran meanwhile: what the player sees of it.
  double longestFrame = 0;
  for (auto _ : state) {
    answered = false;
    player->LoadBytes(gif);
    while (!answered) {
      auto start = std::chrono::steady_clock::now();
      engine.Frame(0.016f);
      std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
      longestFrame = std::max(longestFrame, spent.count());
    }
  }
  if (!loaded || player->FrameCount() != size_t(frames)) state.SkipWithError("the GIF did not decode");
  state.counters["bytes"] = double(gif.size());
  state.counters["longest_frame_ms"] = longestFrame;
}
BENCHMARK(BM_GifDecode)->Args({240, 20})->Args({480, 30})->Unit(benchmark::kMillisecond);

// One frame of play at 30 frames a second of a 320 x 180 H.264 video at 30
// pictures a second: one picture decoded and converted each time. The video,
// tests/data/video/testcard-320x180.mp4 (27 KB, 2 s), was made once with
//   ffmpeg -f lavfi -i testsrc2=s=320x180:r=30:d=2 -c:v libx264 -preset veryslow -crf 30
//          -pix_fmt yuv420p -an -map_metadata -1 -fflags +bitexact -flags:v +bitexact testcard-320x180.mp4
void BM_VideoPicture(benchmark::State& state) {
  std::ifstream in(testing_support::EngineFixture::TestDataDir() / "video" / "testcard-320x180.mp4", std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  testing_support::LocalHttpServer server;
  const std::string video = bytes.str();
  server.On("/ad.mp4", [&](const auto&) { return testing_support::LocalHttpServer::Reply{200, video, "video/mp4"}; });
  server.Start();
  EngineOptions options;
  options.assets = "";
  Engine engine(std::move(options));
  auto* player = engine.GetScene().CreateObject("Ad")->AddComponent<FfmpegVideoPlayer>();
  player->IsLooping(true);
  player->Url(server.Url("/ad.mp4"));
  player->Play();
  for (int i = 0; i < 5000 && !player->IsPlaying(); ++i) {
    engine.Frame(1.0f / 30);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (!player->IsPlaying()) state.SkipWithError("the video did not play");
  for (auto _ : state) engine.Frame(1.0f / 30);
}
BENCHMARK(BM_VideoPicture)->Unit(benchmark::kMicrosecond);

}  // namespace
