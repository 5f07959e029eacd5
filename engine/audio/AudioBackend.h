// Placeholder until the audio backends land.
#pragma once

namespace engine {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void Update(double /*now*/) {}
};

class NullAudioBackend : public AudioBackend {};

}  // namespace engine
