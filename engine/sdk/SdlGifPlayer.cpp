#include "engine/sdk/SdlGifPlayer.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/net/HttpClient.h"
#include "engine/resources/Texture.h"
#include "engine/time/Time.h"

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

// A GIF read frame by frame into whole canvases of RGBA pixels, each frame
// drawn over the one before as its predecessor's disposal leaves it. The
// memory budget is kept by what is made, not by what the file says: before
// each frame's canvas is made, the canvases so far and it must fit, and the
// reading stops there otherwise. Bytes after the last whole frame that are
// not a GIF block end the picture; a file cut short keeps the frames read.
class GifReader {
 public:
  GifReader(const std::vector<uint8_t>& gif, size_t budget) : gif_(gif), budget_(budget) {}
  ~GifReader() {
    for (SDL_Surface* frame : frames) SDL_FreeSurface(frame);
  }

  // Empty when at least one frame was read; else why not.
  std::string Read() {
    if (gif_.size() < 13 || std::memcmp(gif_.data(), "GIF8", 4) != 0 || (gif_[4] != '7' && gif_[4] != '9') ||
        gif_[5] != 'a')
      return "not a GIF";
    width_ = U16(6);
    height_ = U16(8);
    if (width_ == 0 || height_ == 0) return "cannot decode it: it has no size";
    at_ = 13;
    if (gif_[10] & 0x80) global_ = Palette(size_t(2) << (gif_[10] & 7));
    while (at_ < gif_.size()) {
      const uint8_t kind = gif_[at_++];
      if (kind == 0x21) {
        Extension();
      } else if (kind == 0x2c) {
        if (std::string problem = Frame(); !problem.empty()) return problem;
      } else if (kind == 0x3b) {
        break;  // the trailer
      }
      // Any other byte begins no block and is passed over, as decoders do.
    }
    return frames.empty() ? "cannot decode it: no whole frame in it" : "";
  }

  std::vector<SDL_Surface*> frames;
  std::vector<int> delays;  // milliseconds, 0 where the GIF asks for none

 private:
  struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
  };

  size_t U16(size_t at) const { return at + 1 < gif_.size() ? size_t(gif_[at] | (gif_[at + 1] << 8)) : 0; }

  // A colour table of `count` entries at the read position; none when cut short.
  std::vector<uint8_t> Palette(size_t count) {
    std::vector<uint8_t> table;
    if (at_ + count * 3 <= gif_.size()) table.assign(gif_.begin() + long(at_), gif_.begin() + long(at_ + count * 3));
    at_ += count * 3;
    return table;
  }

  // Appends the data sub-blocks at the read position to `out` (or skips them).
  void SubBlocks(std::vector<uint8_t>* out) {
    while (at_ < gif_.size() && gif_[at_] != 0) {
      size_t length = gif_[at_++];
      size_t end = std::min(at_ + length, gif_.size());
      if (out) out->insert(out->end(), gif_.begin() + long(at_), gif_.begin() + long(end));
      at_ += length;
    }
    ++at_;
  }

  void Extension() {
    if (at_ >= gif_.size()) return;
    const uint8_t label = gif_[at_++];
    // The graphic control block: disposal, delay and transparent colour of the next frame.
    if (label == 0xf9 && at_ + 5 <= gif_.size() && gif_[at_] >= 4) {
      disposal_ = (gif_[at_ + 1] >> 2) & 7;
      delay_ = int(U16(at_ + 2)) * 10;
      transparent_ = (gif_[at_ + 1] & 1) ? int(gif_[at_ + 4]) : -1;
    }
    SubBlocks(nullptr);
  }

  std::string Frame() {
    if (at_ + 10 > gif_.size()) return "";  // cut short: the frames so far stand
    Rect rect{int(U16(at_)), int(U16(at_ + 2)), int(U16(at_ + 4)), int(U16(at_ + 6))};
    const uint8_t flags = gif_[at_ + 8];
    at_ += 9;
    std::vector<uint8_t> local;
    if (flags & 0x80) local = Palette(size_t(2) << (flags & 7));
    const std::vector<uint8_t>& palette = (flags & 0x80) ? local : global_;
    const int minimumCodeSize = at_ < gif_.size() ? gif_[at_] : 0;
    ++at_;
    std::vector<uint8_t> codes;
    SubBlocks(&codes);
    if (minimumCodeSize < 2 || minimumCodeSize > 8) return "cannot decode frame " + std::to_string(frames.size());

    const uint64_t canvasBytes = uint64_t(width_) * height_ * 4;
    if ((frames.size() + 1) * canvasBytes > budget_)
      return "its frames would take more memory than the " + std::to_string(budget_) + " bytes a GIF may (" +
             std::to_string(frames.size() + 1) + " frames of " + std::to_string(width_) + " x " +
             std::to_string(height_) + ")";
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, int(width_), int(height_), 32, SDL_PIXELFORMAT_RGBA32);
    if (!canvas) return std::string("cannot make a frame: ") + SDL_GetError();
    Compose(canvas);
    Draw(canvas, rect, flags & 0x40, palette, minimumCodeSize, codes);
    frames.push_back(canvas);
    delays.push_back(delay_);
    rects_.push_back(rect);
    disposals_.push_back(disposal_);
    disposal_ = 0;
    delay_ = 0;
    transparent_ = -1;
    return "";
  }

  // The canvas a new frame is drawn on: the last frame as its disposal leaves it.
  void Compose(SDL_Surface* canvas) const {
    const size_t bytes = size_t(canvas->pitch) * canvas->h;
    if (frames.empty()) {
      std::memset(canvas->pixels, 0, bytes);
      return;
    }
    std::memcpy(canvas->pixels, frames.back()->pixels, bytes);
    const Rect& last = rects_.back();
    const int disposal = disposals_.back();
    if (disposal != 2 && disposal != 3) return;
    // 2: its area back to transparent; 3: back to what lay there before it.
    const SDL_Surface* before = disposal == 3 && frames.size() >= 2 ? frames[frames.size() - 2] : nullptr;
    for (int y = std::max(0, last.y); y < std::min(canvas->h, last.y + last.h); ++y) {
      const int x0 = std::max(0, last.x), x1 = std::min(canvas->w, last.x + last.w);
      if (x1 <= x0) break;
      auto* row = static_cast<uint8_t*>(canvas->pixels) + size_t(y) * canvas->pitch + size_t(x0) * 4;
      if (before)
        std::memcpy(row, static_cast<const uint8_t*>(before->pixels) + size_t(y) * before->pitch + size_t(x0) * 4,
                    size_t(x1 - x0) * 4);
      else
        std::memset(row, 0, size_t(x1 - x0) * 4);
    }
  }

  // Decodes the frame's LZW codes straight onto the canvas, clipped to it.
  void Draw(SDL_Surface* canvas, const Rect& rect, bool interlaced, const std::vector<uint8_t>& palette,
            int minimumCodeSize, const std::vector<uint8_t>& codes) const {
    const uint64_t pixels = uint64_t(rect.w) * rect.h;
    if (pixels == 0) return;
    // Interlaced rows come in four passes: every 8th from 0, every 8th from 4, every 4th from 2, every 2nd from 1.
    auto rowOf = [&](uint64_t line) -> int64_t {
      if (!interlaced) return int64_t(line);
      const int64_t h = rect.h, counts[4] = {(h + 7) / 8, (h + 3) / 8, (h + 1) / 4, h / 2};
      const int64_t starts[4] = {0, 4, 2, 1}, steps[4] = {8, 8, 4, 2};
      int64_t n = int64_t(line);
      for (int pass = 0; pass < 4; ++pass) {
        if (n < counts[pass]) return starts[pass] + n * steps[pass];
        n -= counts[pass];
      }
      return h;
    };
    uint64_t emitted = 0;
    auto emit = [&](uint8_t index) {
      const int64_t x = rect.x + int64_t(emitted % uint64_t(rect.w));
      const int64_t y = rect.y + rowOf(emitted / uint64_t(rect.w));
      ++emitted;
      if (int(index) == transparent_ || size_t(index) * 3 + 2 >= palette.size()) return;
      if (x >= canvas->w || y >= canvas->h) return;
      uint8_t* pixel = static_cast<uint8_t*>(canvas->pixels) + size_t(y) * canvas->pitch + size_t(x) * 4;
      pixel[0] = palette[index * 3];
      pixel[1] = palette[index * 3 + 1];
      pixel[2] = palette[index * 3 + 2];
      pixel[3] = 0xff;
    };

    const int clear = 1 << minimumCodeSize, end = clear + 1;
    int codeSize = minimumCodeSize + 1, next = clear + 2, previous = -1;
    uint8_t first = 0;
    std::array<uint16_t, 4096> prefix{};
    std::array<uint8_t, 4096> suffix{};
    std::array<uint8_t, 4097> stack{};
    uint32_t bits = 0;
    int held = 0;
    size_t in = 0;
    while (emitted < pixels) {
      while (held < codeSize && in < codes.size()) {
        bits |= uint32_t(codes[in++]) << held;
        held += 8;
      }
      if (held < codeSize) break;
      int code = int(bits & ((1u << codeSize) - 1));
      bits >>= codeSize;
      held -= codeSize;
      if (code == clear) {
        codeSize = minimumCodeSize + 1;
        next = clear + 2;
        previous = -1;
        continue;
      }
      if (code == end) break;
      if (previous < 0) {
        if (code >= clear) break;
        emit(uint8_t(code));
        previous = code;
        first = uint8_t(code);
        continue;
      }
      if (code > next) break;  // a code not made yet: damage
      const int read = code;
      size_t depth = 0;
      if (code == next) {
        stack[depth++] = first;
        code = previous;
      }
      while (code > end && depth < stack.size() - 1) {
        stack[depth++] = suffix[size_t(code)];
        code = prefix[size_t(code)];
      }
      first = uint8_t(code);
      stack[depth++] = first;
      while (depth > 0 && emitted < pixels) emit(stack[--depth]);
      if (next < 4096) {
        prefix[size_t(next)] = uint16_t(previous);
        suffix[size_t(next)] = first;
        ++next;
        if (next == (1 << codeSize) && codeSize < 12) ++codeSize;
      }
      previous = read;
    }
  }

  const std::vector<uint8_t>& gif_;
  const size_t budget_;
  size_t at_ = 0;
  size_t width_ = 0, height_ = 0;
  std::vector<uint8_t> global_;
  // The graphic control block that applies to the next frame.
  int disposal_ = 0, delay_ = 0, transparent_ = -1;
  std::vector<Rect> rects_;
  std::vector<int> disposals_;
};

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
  GetServices().http->Get(url, {}, [self, load](const HttpResult& result) {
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

SdlGifPlayer::Decoded SdlGifPlayer::Decode(uint64_t load, const std::string& source, const std::vector<uint8_t>& bytes,
                                           size_t maxDecodedBytes) {
  Decoded out;
  out.load = load;
  GifReader gif(bytes, maxDecodedBytes);
  if (std::string problem = gif.Read(); !problem.empty()) {
    out.error = problem;
    return out;
  }
  for (size_t i = 0; i < gif.frames.size(); ++i) {
    // The texture takes the frame's pixels.
    auto texture = Texture::FromSurface(source + "#" + std::to_string(i), gif.frames[i]);
    gif.frames[i] = nullptr;
    if (!texture) {
      out.frames.clear();
      out.error = "cannot convert frame " + std::to_string(i);
      break;
    }
    out.frames.push_back(Sprite::Whole(texture));
    // A frame that asks for no delay gets 0.1 s, as browsers show it; a
    // zero here would never let the loop move on.
    const int milliseconds = gif.delays[i] > 0 ? gif.delays[i] : 100;
    out.delays.push_back(static_cast<float>(milliseconds) / 1000.0f);
  }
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
  shown_ += GetServices().time->DeltaTime();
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
