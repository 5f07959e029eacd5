// A sound on a scene object: a packaged clip (a resource name such as
// "Sounds/00_button_click"), a volume and a loop flag. It takes a voice of
// the audio backend the first time it plays and gives it back when its
// object is destroyed; like a phone's own audio source it falls silent when
// it is disabled.
#pragma once

#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
 public:
  const std::string& Clip() const { return clip_; }
  // A new clip takes effect at the next Play.
  void Clip(std::string clip) { clip_ = std::move(clip); }
  float Volume() const { return volume_; }
  // Clamped to 0..1 and applied at once, also to a clip already playing.
  void Volume(float volume);
  bool Loop() const { return loop_; }
  void Loop(bool loop) { loop_ = loop; }

  // Starts the clip from its beginning; a missing clip plays nothing.
  void Play();
  void Stop();
  bool IsPlaying() const;

 protected:
  void OnDisable() override { Stop(); }
  void OnDestroy() override;

 private:
  std::string clip_;
  float volume_ = 1;
  bool loop_ = false;
  AudioBackend::VoiceId voice_ = AudioBackend::kNone;
};

}  // namespace engine
