#include "engine/sdk/SdlGifPlayer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/resources/Texture.h"

namespace engine {

namespace {

// Every decoder thread until it is joined: by its player once its result is
// in, or by JoinWorkers for those whose player went first.
struct Workers {
  std::mutex mutex;
  std::vector<SDL_Thread*> threads;
};
Workers& AllWorkers() {
  static Workers workers;
  return workers;
}

// Its worker is done: joining takes no time. Not twice, if JoinWorkers has.
void Join(SDL_Thread* thread) {
  {
    Workers& workers = AllWorkers();
    std::lock_guard lock(workers.mutex);
    if (std::erase(workers.threads, thread) == 0) return;
  }
  SDL_WaitThread(thread, nullptr);
}

// The memory SDL_image's frames of this GIF would take: one whole canvas of
// RGBA pixels a frame. Walks the blocks without decoding; a file that ends
// early counts the frames found so far, and the decoder says what is wrong.
uint64_t DecodedBytes(const std::vector<uint8_t>& gif) {
  auto u16 = [&](size_t at) { return at + 1 < gif.size() ? uint64_t(gif[at] | (gif[at + 1] << 8)) : 0; };
  if (gif.size() < 13) return 0;
  uint64_t width = u16(6), height = u16(8), frames = 0;
  size_t at = 13;
  if (gif[10] & 0x80) at += size_t(3) << ((gif[10] & 7) + 1);
  auto skipSubBlocks = [&] {
    while (at < gif.size() && gif[at] != 0) at += size_t(gif[at]) + 1;
    ++at;
  };
  while (at < gif.size()) {
    uint8_t kind = gif[at++];
    if (kind == 0x21) {  // an extension: its label, then sub-blocks
      ++at;
      skipSubBlocks();
    } else if (kind == 0x2c) {  // a frame: where it lies, its own palette, its codes
      if (at + 9 > gif.size()) break;
      width = std::max(width, u16(at) + u16(at + 4));
      height = std::max(height, u16(at + 2) + u16(at + 6));
      uint8_t flags = gif[at + 8];
      at += 9;
      if (flags & 0x80) at += size_t(3) << ((flags & 7) + 1);
      ++at;  // the LZW code size
      skipSubBlocks();
      ++frames;
    } else {
      break;  // the trailer, or bytes that are not a GIF block
    }
  }
  return frames * width * height * 4;
}

}  // namespace

// One decode, shared by the player and its worker thread.
struct SdlGifPlayer::Job {
  uint64_t load = 0;
  std::string source;
  std::vector<uint8_t> bytes;
  size_t maxDecodedBytes = 0;
  Decoded result;
  std::atomic<bool> done{false};
  SDL_Thread* thread = nullptr;

  // The worker: an SDL thread, so that SDL frees what it keeps per thread.
  static int SDLCALL Run(void* data) {
    std::unique_ptr<std::shared_ptr<Job>> held(static_cast<std::shared_ptr<Job>*>(data));
    Job& job = **held;
    job.result = Decode(job.load, job.source, job.bytes, job.maxDecodedBytes);
    job.done.store(true, std::memory_order_release);
    return 0;
  }
};

size_t SdlGifPlayer::RunningWorkers() {
  Workers& workers = AllWorkers();
  std::lock_guard lock(workers.mutex);
  return workers.threads.size();
}

void SdlGifPlayer::JoinWorkers() {
  std::vector<SDL_Thread*> threads;
  {
    Workers& workers = AllWorkers();
    std::lock_guard lock(workers.mutex);
    threads.swap(workers.threads);
  }
  for (SDL_Thread* thread : threads) SDL_WaitThread(thread, nullptr);
}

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
                                           const std::vector<uint8_t>& bytes, size_t maxDecodedBytes) {
  Decoded out;
  out.load = load;
  if (uint64_t needed = DecodedBytes(bytes); needed > maxDecodedBytes) {
    out.error = "its frames would take " + std::to_string(needed) + " bytes, more memory than the " +
                std::to_string(maxDecodedBytes) + " a GIF may";
    return out;
  }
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
  job->maxDecodedBytes = maxDecodedBytes_;
  pending_.reset();
  decoding_ = job;
  auto* held = new std::shared_ptr<Job>(job);
  Workers& workers = AllWorkers();
  std::unique_lock lock(workers.mutex);
  if (SDL_Thread* worker = SDL_CreateThread(&Job::Run, "gif decoder", held)) {
    job->thread = worker;
    workers.threads.push_back(worker);
  } else {
    lock.unlock();
    // No thread to be had: decoding here costs a frame but loses nothing.
    Job::Run(held);
  }
}

void SdlGifPlayer::Update() {
  if (decoding_ && decoding_->done.load(std::memory_order_acquire)) {
    std::shared_ptr<Job> job = std::move(decoding_);
    if (job->thread) Join(job->thread);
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
