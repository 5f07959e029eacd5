// The video player of a build without one (the browser's: the FFmpeg
// libraries are not built for it). Every video fails to prepare, with one log
// line, so the house ads show their GIF or no ad, as when a video cannot be
// read.
#pragma once

#include "engine/sdk/VideoPlayer.h"

namespace engine {

class NoVideoPlayer : public VideoPlayer {
 public:
  void Prepare() override;
  bool IsPrepared() const override { return false; }
  void Play() override { Prepare(); }
  void Pause() override {}
  void Stop() override {}
  bool IsPlaying() const override { return false; }
  bool IsPaused() const override { return false; }
  std::shared_ptr<engine::Sprite> Frame() const override { return nullptr; }
};

}  // namespace engine
