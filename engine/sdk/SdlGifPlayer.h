// The GIF player on SDL_image's animations: the whole GIF is decoded at
// once, in the first Update after its bytes are there (house-ad GIFs are
// small), into one texture per frame that every loop reuses. Frames follow
// the GIF's own delays in game time; a frame that asks for none (or for
// 10 ms or less) lasts 0.1 s, as browsers show them. A load that fails (an
// HTTP error, bytes that are not a GIF, a damaged file) says so in the log
// and reports false.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/sdk/GifPlayer.h"

namespace engine {

class SdlGifPlayer : public GifPlayer {
 public:
  static constexpr float kDefaultDelay = 0.1f;

  void Load(const std::string& url) override;
  void LoadBytes(std::vector<uint8_t> bytes) override;
  void Play() override;
  void Pause() override;
  void Resume() override;
  void Stop() override;
  bool IsPlaying() const override { return playing_; }
  bool IsPaused() const override { return paused_; }

  size_t FrameCount() const { return frames_.size(); }
  // Seconds each frame is shown, in order.
  const std::vector<float>& Delays() const { return delays_; }
  // The frame on show; none before the GIF is loaded.
  std::shared_ptr<engine::Sprite> CurrentFrame() const;

 protected:
  void Update() override;

 private:
  // Starts a new load: what an older one still brings is dropped.
  void Begin(std::string source);
  // Decodes the bytes into frames and reports the result.
  void Decode(const std::vector<uint8_t>& bytes);
  void Fail(const std::string& why);

  std::string source_;
  uint64_t load_ = 0;
  std::optional<std::vector<uint8_t>> pending_;
  std::vector<std::shared_ptr<engine::Sprite>> frames_;
  std::vector<float> delays_;
  float loopSeconds_ = 0;
  bool playing_ = false;
  bool paused_ = false;
  // The first frame of a play waits for the next Update.
  bool frameDue_ = false;
  size_t current_ = 0;
  // Seconds the current frame has been on show.
  float shown_ = 0;
};

}  // namespace engine
