#include "engine/sdk/SdlGifPlayer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/resources/Texture.h"

namespace engine {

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

void SdlGifPlayer::Decode(const std::vector<uint8_t>& bytes) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return Fail(SDL_GetError());
  // Checked first: the animation loader would take any picture as one frame.
  if (!IMG_isGIF(rw)) {
    SDL_RWclose(rw);
    return Fail("not a GIF");
  }
  IMG_Animation* animation = IMG_LoadAnimation_RW(rw, 1);
  if (!animation || animation->count <= 0) {
    if (animation) IMG_FreeAnimation(animation);
    return Fail(std::string("cannot decode it: ") + IMG_GetError());
  }
  for (int i = 0; i < animation->count; ++i) {
    // The texture takes the frame's pixels; the animation lets go of them.
    auto texture = Texture::FromSurface(source_ + "#" + std::to_string(i), animation->frames[i]);
    animation->frames[i] = nullptr;
    if (!texture) {
      IMG_FreeAnimation(animation);
      frames_.clear();
      delays_.clear();
      return Fail("cannot convert frame " + std::to_string(i));
    }
    frames_.push_back(Sprite::Whole(texture));
    const int delay = animation->delays ? animation->delays[i] : 0;
    delays_.push_back(delay > 10 ? static_cast<float>(delay) / 1000.0f : kDefaultDelay);
    loopSeconds_ += delays_.back();
  }
  IMG_FreeAnimation(animation);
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

void SdlGifPlayer::Update() {
  if (pending_) {
    std::vector<uint8_t> bytes = std::move(*pending_);
    pending_.reset();
    Decode(bytes);
  }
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
