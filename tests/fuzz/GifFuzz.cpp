// The house ads' GIFs on any bytes: a GIF either fails with a reason or
// gives frames of one size, each shown at least 0.01 s, whose pixels
// together stay within the memory limit the player was given.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/core/Log.h"
#include "engine/sdk/SdlGifPlayer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Log::SetEcho(false);
  constexpr size_t kLimit = 4 * 1024 * 1024;
  const std::vector<uint8_t> bytes(data, data + size);
  engine::SdlGifPlayer::Decoded gif = engine::SdlGifPlayer::Decode(1, "fuzz", bytes, kLimit);
  if (gif.error.empty() == gif.frames.empty()) std::abort();  // frames, or a reason, never both or neither
  if (gif.frames.size() != gif.delays.size()) std::abort();
  size_t pixels = 0;
  for (size_t i = 0; i < gif.frames.size(); ++i) {
    const auto& frame = gif.frames[i];
    if (frame->texture->Width() != gif.frames[0]->texture->Width() ||
        frame->texture->Height() != gif.frames[0]->texture->Height())
      std::abort();
    if (gif.delays[i] < 0.01f) std::abort();  // a frame that never moves on
    pixels += size_t(frame->texture->Width()) * size_t(frame->texture->Height());
  }
  if (pixels * 4 > kLimit) std::abort();  // more memory than allowed
  return 0;
}
