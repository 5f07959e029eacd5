#include "engine/sdk/SdlGifPlayer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <cmath>
#include <memory>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/resources/Texture.h"

namespace engine {

// One decode, shared by the player and its worker thread.
struct SdlGifPlayer::Job {
  uint64_t load = 0;
  std::string source;
  std::vector<uint8_t> bytes;
  Decoded result;
  std::atomic<bool> done{false};

  // The worker: an SDL thread, so that SDL frees what it keeps per thread.
  static int SDLCALL Run(void* data) {
    std::unique_ptr<std::shared_ptr<Job>> held(static_cast<std::shared_ptr<Job>*>(data));
    Job& job = **held;
    job.result = Decode(job.load, job.source, job.bytes);
    job.done.store(true, std::memory_order_release);
    return 0;
  }
};

void SdlGifPlayer::Begin(std::string source) {
  ++load_;
  source_ = std::move(source);
  pending_.reset();
  frames_.clear();
  delays_.clear();
  loopSeconds_ = 0;
  current_ = 0;
  shown_ = 0;
}

void SdlGifPlayer::Load(const std::string& url) {
  Begin(url);
  const uint64_t load = load_;
  ObjectRef<SdlGifPlayer> self(this);
  GetEngine().Http().Get(url, {}, [self, load](const HttpResult& result) {
    SdlGifPlayer* player = self.Get();
    if (!player || player->load_ != load) return;
    if (result.error) return player->Fail(result.errorText);
    player->pending_ = std::vector<uint8_t>(result.body.begin(), result.body.end());
  });
}

void SdlGifPlayer::LoadBytes(std::vector<uint8_t> bytes) {
  Begin("bytes");
  pending_ = std::move(bytes);
}

void SdlGifPlayer::Fail(const std::string& why) {
  Log::Warning("GIF " + source_ + " not loaded: " + why);
  NotifyLoaded(false);
}

SdlGifPlayer::Decoded SdlGifPlayer::Decode(uint64_t load, const std::string& source,
                                           const std::vector<uint8_t>& bytes) {
  Decoded out;
  out.load = load;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) {
    out.error = SDL_GetError();
    return out;
  }
  // Checked first: the animation loader would take any picture as one frame.
  if (!IMG_isGIF(rw)) {
    SDL_RWclose(rw);
    out.error = "not a GIF";
    return out;
  }
  IMG_Animation* animation = IMG_LoadAnimation_RW(rw, 1);
  if (!animation || animation->count <= 0) {
    if (animation) IMG_FreeAnimation(animation);
    out.error = std::string("cannot decode it: ") + IMG_GetError();
    return out;
  }
  for (int i = 0; i < animation->count; ++i) {
    // The texture takes the frame's pixels; the animation lets go of them.
    auto texture = Texture::FromSurface(source + "#" + std::to_string(i), animation->frames[i]);
    animation->frames[i] = nullptr;
    if (!texture) {
      out.frames.clear();
      out.error = "cannot convert frame " + std::to_string(i);
      break;
    }
    out.frames.push_back(Sprite::Whole(texture));
    // SDL_image already gives 0.1 s to a frame that asks for none; a zero
    // here would never let the loop move on.
    const int milliseconds = animation->delays[i] > 0 ? animation->delays[i] : 100;
    out.delays.push_back(static_cast<float>(milliseconds) / 1000.0f);
  }
  IMG_FreeAnimation(animation);
  return out;
}

void SdlGifPlayer::Finish(Decoded decoded) {
  if (!decoded.error.empty()) return Fail(decoded.error);
  frames_ = std::move(decoded.frames);
  delays_ = std::move(decoded.delays);
  loopSeconds_ = 0;
  for (float delay : delays_) loopSeconds_ += delay;
  current_ = 0;
  shown_ = 0;
  frameDue_ = playing_;
  NotifyLoaded(true);
}

void SdlGifPlayer::Play() {
  playing_ = true;
  paused_ = false;
  current_ = 0;
  shown_ = 0;
  frameDue_ = !frames_.empty();
}

void SdlGifPlayer::Pause() {
  if (!playing_) return;
  playing_ = false;
  paused_ = true;
}

void SdlGifPlayer::Resume() {
  if (!paused_) return;
  paused_ = false;
  playing_ = true;
}

void SdlGifPlayer::Stop() {
  playing_ = paused_ = frameDue_ = false;
  current_ = 0;
  shown_ = 0;
}

std::shared_ptr<Sprite> SdlGifPlayer::CurrentFrame() const {
  return current_ < frames_.size() ? frames_[current_] : nullptr;
}

void SdlGifPlayer::StartDecoding() {
  auto job = std::make_shared<Job>();
  job->load = load_;
  job->source = source_;
  job->bytes = std::move(*pending_);
  pending_.reset();
  decoding_ = job;
  auto* held = new std::shared_ptr<Job>(job);
  if (SDL_Thread* worker = SDL_CreateThread(&Job::Run, "gif decoder", held)) {
    SDL_DetachThread(worker);
  } else {
    // No thread to be had: decoding here costs a frame but loses nothing.
    Job::Run(held);
  }
}

void SdlGifPlayer::Update() {
  if (decoding_ && decoding_->done.load(std::memory_order_acquire)) {
    std::shared_ptr<Job> job = std::move(decoding_);
    if (job->load == load_) Finish(std::move(job->result));
  }
  if (pending_ && !decoding_) StartDecoding();
  if (!playing_ || frames_.empty()) return;
  if (frameDue_) {
    frameDue_ = false;
    NotifyFrame(frames_[current_]);
    return;
  }
  shown_ += GetEngine().GetTime().DeltaTime();
  // A long stall skips whole loops, which end on the frame they started from.
  if (shown_ >= loopSeconds_) shown_ = std::fmod(shown_, loopSeconds_);
  const size_t before = current_;
  while (shown_ >= delays_[current_]) {
    shown_ -= delays_[current_];
    current_ = (current_ + 1) % frames_.size();
  }
  if (current_ != before) NotifyFrame(frames_[current_]);
}

}  // namespace engine
