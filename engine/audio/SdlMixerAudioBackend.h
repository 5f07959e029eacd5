// The sound backend of the program, on SDL2_mixer: every voice is a mixer
// channel of its own, so the looping music and each effect keep their own
// volume (Mix_Volume), which the music fade may change every frame. The
// log says which device format was opened and which sound started or was
// stopped at which game time, so a recording of the output can be laid
// against the game's own account of it (tools/sound-timeline).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

class SdlMixerAudioBackend : public AudioBackend {
 public:
  // Opens the audio device; none (and a log line) when there is none to open.
  static std::unique_ptr<SdlMixerAudioBackend> Open();
  ~SdlMixerAudioBackend() override;

  ClipId LoadClip(const std::string& name, const std::vector<uint8_t>& bytes) override;
  VoiceId OpenVoice(const std::string& owner) override;
  void CloseVoice(VoiceId voice) override;
  void Play(VoiceId voice, ClipId clip, float volume, bool loop) override;
  void Stop(VoiceId voice) override;
  bool IsPlaying(VoiceId voice) const override;
  void Volume(VoiceId voice, float volume) override;
  void Update(double now) override { now_ = now; }

 private:
  SdlMixerAudioBackend() = default;
  bool IsOpen(VoiceId voice) const { return voice >= 0 && size_t(voice) < open_.size() && open_[size_t(voice)]; }

  std::vector<Mix_Chunk*> chunks_;
  std::vector<std::string> clipNames_;  // by clip, for the log
  std::vector<std::string> owners_;     // by voice, for the log
  double now_ = 0;
  // One flag per mixer channel: whether a source holds it.
  std::vector<bool> open_;
};

}  // namespace engine
