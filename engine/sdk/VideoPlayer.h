// A video player, as the house ads use it: given an address it prepares
// the video (fetches it and opens its first picture), says when it is
// ready, and plays it, looping if asked, into one sprite whose picture is
// brought up to date as it plays. No sound. It is a component, found next
// to the component that shows the ad; it prepares and plays while its
// object is active. Its notifications run on the main thread during a
// frame, never inside the call that caused them.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Sprite.h"

namespace engine {

class VideoPlayer : public Component {
 public:
  // The video's http(s) address; a new one takes effect at the next Prepare.
  const std::string& Url() const { return url_; }
  void Url(std::string url) { url_ = std::move(url); }
  bool IsLooping() const { return looping_; }
  void IsLooping(bool looping) { looping_ = looping; }

  // Each replaces the handler set before; an empty one removes it.
  void OnPrepared(std::function<void()> handler) { onPrepared_ = std::move(handler); }
  // The video could not be fetched or read; the message says why.
  void OnError(std::function<void(const std::string&)> handler) { onError_ = std::move(handler); }

  virtual void Prepare() = 0;
  virtual bool IsPrepared() const = 0;
  // Plays from where it was paused or stopped; an unprepared video is prepared first.
  virtual void Play() = 0;
  virtual void Pause() = 0;
  // Back to the first picture, not playing.
  virtual void Stop() = 0;
  virtual bool IsPlaying() const = 0;
  virtual bool IsPaused() const = 0;
  // The picture on show, for an Image; none before the video is prepared.
  virtual std::shared_ptr<engine::Sprite> Frame() const = 0;

 protected:
  void NotifyPrepared() const {
    if (onPrepared_) onPrepared_();
  }
  void NotifyError(const std::string& message) const {
    if (onError_) onError_(message);
  }

 private:
  std::string url_;
  bool looping_ = false;
  std::function<void()> onPrepared_;
  std::function<void(const std::string&)> onError_;
};

// Adds this platform's player to object (the desktop's plays MP4 through
// FFmpeg; a build without one adds a player that plays nothing) and returns it.
VideoPlayer* AddVideoPlayer(GameObject& object);

}  // namespace engine
