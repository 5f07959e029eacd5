// The video player on the FFmpeg libraries, loaded when the first video is
// prepared (FfmpegLibraries): the fetched file is kept in
// memory and read through a custom I/O context, decoded on the main thread
// a few pictures per Update (the house ads are short and small) and
// converted to RGBA into one texture, rewritten in place. Pictures follow
// their timestamps in game time. A file that cannot be fetched or read (an
// HTTP error, a truncated or foreign file) says so in the log and reports
// an error; damage later in a file ends the video there.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/sdk/VideoPlayer.h"

namespace engine {

struct FfmpegLibraries;

class FfmpegVideoPlayer : public VideoPlayer {
 public:
  // A video whose pictures are larger on either side is refused before a
  // picture is decoded.
  static constexpr int kMaxPictureSide = 4096;
  // However late a frame is, one Update decodes at most this many pictures.
  static constexpr int kMaxPicturesPerUpdate = 4;

  FfmpegVideoPlayer();
  ~FfmpegVideoPlayer() override;

  void Prepare() override;
  bool IsPrepared() const override { return decoder_ != nullptr; }
  void Play() override;
  void Pause() override;
  void Stop() override;
  bool IsPlaying() const override { return playing_; }
  bool IsPaused() const override { return paused_; }
  std::shared_ptr<engine::Sprite> Frame() const override { return frame_; }

  // Where the libraries come from: FfmpegLibraries::Shared unless told
  // otherwise (a test that sees what happens where they are missing).
  void LoadLibrariesWith(std::function<const FfmpegLibraries*()> load) { loadLibraries_ = std::move(load); }

  // Seconds into the video of the picture on show, counting every loop.
  double Position() const { return shownAt_; }

 protected:
  void Update() override;

 private:
  struct Decoder;

  // Opens the fetched bytes and shows their first picture.
  void Open(std::string bytes);
  void Fail(const std::string& why);
  // Shows the decoded picture waiting in the decoder and decodes the one after it.
  void ShowNext();

  std::function<const FfmpegLibraries*()> loadLibraries_;
  const FfmpegLibraries* libraries_ = nullptr;
  uint64_t load_ = 0;
  std::optional<std::string> fetched_;
  std::optional<std::string> failure_;
  std::unique_ptr<Decoder> decoder_;
  std::shared_ptr<engine::Sprite> frame_;
  bool preparing_ = false;
  bool playing_ = false;
  bool paused_ = false;
  bool playWhenPrepared_ = false;
  // Game seconds played, and when the picture on show and the next one are due.
  double clock_ = 0;
  double shownAt_ = 0;
  std::optional<double> nextAt_;
};

}  // namespace engine
