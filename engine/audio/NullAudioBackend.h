// The sound backend of tests and of runs without an audio device: it plays
// nothing, but keeps a record of which source played which clip and when
// (game time), and answers IsPlaying for as long as the clip would last.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class NullAudioBackend : public AudioBackend {
 public:
  struct PlayRecord {
    std::string source;  // the owner the voice was opened for
    std::string clip;
    double time = 0;  // game time of the Play call
    float volume = 1;
    bool loop = false;
  };

  ClipId LoadClip(const std::string& name, const std::vector<uint8_t>& bytes) override;
  VoiceId OpenVoice(const std::string& owner) override;
  void CloseVoice(VoiceId voice) override;
  void Play(VoiceId voice, ClipId clip, float volume, bool loop) override;
  void Stop(VoiceId voice) override;
  bool IsPlaying(VoiceId voice) const override;
  void Volume(VoiceId voice, float volume) override;
  void Update(double now) override { now_ = now; }

  // Every Play so far, oldest first.
  const std::vector<PlayRecord>& History() const { return history_; }
  // The current volume of the source's voice; 0 when it has none open.
  float VolumeOf(const std::string& source) const;
  // Length in seconds of a clip file, read from its header without decoding:
  // a WAV file's data size over its byte rate; an Ogg Vorbis file's last
  // granule position over its sample rate. An Ogg stream whose length cannot
  // be read that way counts as one second; none when the bytes are neither.
  static std::optional<double> ClipLength(const std::vector<uint8_t>& bytes);

 private:
  struct Clip {
    std::string name;
    double length = 0;
  };
  struct Voice {
    std::string owner;
    bool open = false;
    ClipId clip = kNone;
    double started = 0;
    float volume = 1;
    bool loop = false;
    bool playing = false;
  };
  const Voice* Find(VoiceId voice) const;

  std::vector<Clip> clips_;
  std::vector<Voice> voices_;
  std::vector<PlayRecord> history_;
  double now_ = 0;
};

}  // namespace engine
