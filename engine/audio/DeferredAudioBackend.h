// The sound backend of a window until its audio device is open, and then a
// pass-through to the device's. Opening a device (and decoding the music)
// costs a start tens of milliseconds, up to a tenth of a second where no
// device answers, and the title's first frame needs none of it: the program
// opens the device after that frame is on screen and hands it over here
// (Attach). Until then everything is kept: the clips' bytes, the voices and
// their volumes, and what plays, answered as NullAudioBackend answers. On
// Attach the device gets the clips and voices, and the looping sounds still
// playing (the music) start there; a short sound played before has had its
// moment and is not started late. Attached to none (no device), it stays
// silent as NullAudioBackend is.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/NullAudioBackend.h"

namespace engine {

class DeferredAudioBackend : public AudioBackend {
 public:
  // Only once; a later call is ignored.
  void Attach(std::unique_ptr<AudioBackend> device);
  bool Attached() const { return attached_; }

  ClipId LoadClip(const std::string& name, const std::vector<uint8_t>& bytes) override;
  VoiceId OpenVoice(const std::string& owner) override;
  void CloseVoice(VoiceId voice) override;
  void Play(VoiceId voice, ClipId clip, float volume, bool loop) override;
  void Stop(VoiceId voice) override;
  bool IsPlaying(VoiceId voice) const override;
  void Volume(VoiceId voice, float volume) override;
  void Update(double now) override;

 private:
  struct Clip {
    std::string name;
    std::vector<uint8_t> bytes;  // until attached
  };
  struct Voice {
    std::string owner;
    float volume = 1;
    ClipId clip = kNone;
    bool loop = false;
  };
  // The device's id of one of ours; kNone when it has none.
  static int On(const std::map<int, int>& ids, int ours);

  // Answers (and ids) until attached, and for good when there is no device.
  NullAudioBackend standIn_;
  std::unique_ptr<AudioBackend> device_;
  bool attached_ = false;
  double now_ = 0;
  std::map<ClipId, Clip> clips_;
  std::map<VoiceId, Voice> voices_;
  // Ours to the device's, once attached.
  std::map<ClipId, ClipId> deviceClips_;
  std::map<VoiceId, VoiceId> deviceVoices_;
};

}  // namespace engine
