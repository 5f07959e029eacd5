// An animated-GIF player, as the house ads use it: it loads a GIF from an
// address or from bytes without starting it, says whether that worked, and
// while playing hands out each new frame as a sprite for an Image. It is a
// component, found next to the component that shows the ad; it loads and
// plays while its object is active. Its notifications run on the main
// thread during a frame, never inside the call that caused them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/resources/Sprite.h"

namespace engine {

class GifPlayer : public Component {
 public:
  using LoadedHandler = std::function<void(bool loaded)>;
  using FrameHandler = std::function<void(const std::shared_ptr<engine::Sprite>& frame)>;

  // Each replaces the handler set before; an empty one removes it.
  void OnLoaded(LoadedHandler handler) { onLoaded_ = std::move(handler); }
  void OnFrame(FrameHandler handler) { onFrame_ = std::move(handler); }

  // Fetches and decodes the GIF at an http(s) address; a load replaces the last.
  virtual void Load(const std::string& url) = 0;
  virtual void LoadBytes(std::vector<uint8_t> bytes) = 0;
  // Plays from the first frame, looping; before the GIF is there, as soon as it is.
  virtual void Play() = 0;
  virtual void Pause() = 0;
  // Carries on from where Pause left off.
  virtual void Resume() = 0;
  // Back to the first frame, not playing.
  virtual void Stop() = 0;
  virtual bool IsPlaying() const = 0;
  virtual bool IsPaused() const = 0;

 protected:
  void NotifyLoaded(bool loaded) const {
    if (onLoaded_) onLoaded_(loaded);
  }
  void NotifyFrame(const std::shared_ptr<engine::Sprite>& frame) const {
    if (onFrame_) onFrame_(frame);
  }

 private:
  LoadedHandler onLoaded_;
  FrameHandler onFrame_;
};

}  // namespace engine
