// The GIF player: the whole GIF is decoded on a worker thread (a large one
// takes longer than a frame), frame by frame into one texture per frame
// that every loop reuses, and the result is taken up by the first Update
// after it is ready. Frames follow the GIF's own delays in game time; a
// frame that asks for none gets 0.1 s, as browsers show it. A load that
// fails (an HTTP error, bytes that are not a GIF, a damaged file) says so
// in the log and reports false, and so does a GIF whose frames come to
// more memory than the player allows: the decoding stops at the frame that
// would pass it. The engine waits for the workers still running when it ends.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/sdk/GifPlayer.h"

namespace engine {

class SdlGifPlayer : public GifPlayer {
 public:
  void Load(const std::string& url) override;
  void LoadBytes(std::vector<uint8_t> bytes) override;
  void Play() override;
  void Pause() override;
  void Resume() override;
  void Stop() override;
  bool IsPlaying() const override { return playing_; }
  bool IsPaused() const override { return paused_; }

  // The memory a GIF's decoded frames may take (each frame a whole canvas of
  // 4-byte pixels, as SDL_image makes them).
  static constexpr size_t kDefaultMaxDecodedBytes = 64 * 1024 * 1024;
  void MaxDecodedBytes(size_t bytes) { maxDecodedBytes_ = bytes; }
  // Decoder threads not yet joined; JoinWorkers waits for them (the engine
  // does as it ends, so that none runs on while the program exits).
  static size_t RunningWorkers();
  static void JoinWorkers();

  size_t FrameCount() const { return frames_.size(); }
  // Seconds each frame is shown, in order.
  const std::vector<float>& Delays() const { return delays_; }
  // The frame on show; none before the GIF is loaded.
  std::shared_ptr<engine::Sprite> CurrentFrame() const;

  // What a worker makes of the bytes of one load (the fuzz target calls it too).
  struct Decoded {
    uint64_t load = 0;
    std::vector<std::shared_ptr<engine::Sprite>> frames;
    std::vector<float> delays;
    std::string error;  // empty when it worked
  };
  static Decoded Decode(uint64_t load, const std::string& source, const std::vector<uint8_t>& bytes,
                        size_t maxDecodedBytes);

 protected:
  void Update() override;

 private:
  struct Job;
  // Hands the bytes waiting to a worker thread.
  void StartDecoding();

  // Starts a new load: what an older one still brings is dropped.
  void Begin(std::string source);
  // Takes up a finished decode of the current load and reports the result.
  void Finish(Decoded decoded);
  void Fail(const std::string& why);

  std::string source_;
  uint64_t load_ = 0;
  size_t maxDecodedBytes_ = kDefaultMaxDecodedBytes;
  // Bytes waiting for the worker, which decodes one load at a time; the
  // worker shares the job, so a player may go while it runs.
  std::optional<std::vector<uint8_t>> pending_;
  std::shared_ptr<Job> decoding_;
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
