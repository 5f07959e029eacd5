// What the engine asks of a sound backend: clips decoded from file bytes
// (WAV or OGG), and voices, one per sound source, each playing one clip at
// a time with its own volume. The game keeps a voice per AudioSource, so the
// music and every effect can be stopped and faded on their own.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {

class Resources;

class AudioBackend {
 public:
  using ClipId = int;
  using VoiceId = int;
  static constexpr int kNone = -1;

  virtual ~AudioBackend() = default;

  // Decodes a clip from the bytes of a WAV or OGG file; kNone (and a log
  // line) when the bytes are not a clip this backend can play.
  virtual ClipId LoadClip(const std::string& name, const std::vector<uint8_t>& bytes) = 0;
  // A voice of its own for one source; owner names the source in logs and records.
  virtual VoiceId OpenVoice(const std::string& owner) = 0;
  virtual void CloseVoice(VoiceId voice) = 0;
  // Starts the clip from its beginning on the voice, replacing what it played.
  virtual void Play(VoiceId voice, ClipId clip, float volume, bool loop) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual bool IsPlaying(VoiceId voice) const = 0;
  // Volume from 0 to 1, applied at once, also to a clip already playing.
  virtual void Volume(VoiceId voice, float volume) = 0;
  // Called by the engine at the start of every frame with the game time.
  virtual void Update(double /*now*/) {}

  // The clip of a packaged sound (a resource name such as "Sounds/10_bgm"),
  // loaded the first time it is asked for; a sound that is missing or does
  // not decode answers kNone, and is reported only once.
  ClipId ClipNamed(const std::string& name, const Resources& resources);

 private:
  std::map<std::string, ClipId> clipsByName_;
};

}  // namespace engine
