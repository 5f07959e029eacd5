#include "engine/audio/SdlMixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Frames the mixer fills at a time: a sound starts, and a volume change
// takes effect, at the start of such a buffer.
constexpr int kBufferFrames = 1024;
// The effects are made loud (a few decibels below full scale), and the
// mixer sums them unscaled and clamps: the clear's fanfare over the last
// swap's bells and the music would clip. Every sound is mixed this much
// lower, so that even those three at their peaks together stay below full
// scale (0.54 + 0.72 + 0.6 x 0.83).
constexpr float kMasterVolume = 0.55f;

int MixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

void LogGameTime(const std::string& what, double now) {
  char time[32];
  std::snprintf(time, sizeof time, " at game time %.3f", now);
  Log::Info(what + time);
}
}  // namespace

std::unique_ptr<SdlMixerAudioBackend> SdlMixerAudioBackend::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("no audio device (") + SDL_GetError() + "); the game runs without sound");
    return nullptr;
  }
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, kBufferFrames) != 0) {
    Log::Warning(std::string("cannot open the audio device (") + Mix_GetError() + "); the game runs without sound");
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // Channels are handed out to sources one by one, never picked by the mixer.
  Mix_AllocateChannels(0);
  Mix_MasterVolume(MixerVolume(kMasterVolume));
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  char spec[160];
  std::snprintf(spec, sizeof spec,
                "audio: device %s, %d Hz, %d channels, %d-bit %s%s, %d-frame buffers, master volume %.3f",
                SDL_GetCurrentAudioDriver(), frequency, channels, int(SDL_AUDIO_BITSIZE(format)),
                SDL_AUDIO_ISFLOAT(format) ? "float" : "integer", SDL_AUDIO_ISBIGENDIAN(format) ? " big-endian" : "",
                kBufferFrames, double(MixerVolume(kMasterVolume)) / MIX_MAX_VOLUME);
  Log::Info(spec);
  return std::unique_ptr<SdlMixerAudioBackend>(new SdlMixerAudioBackend());
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
  Mix_HaltChannel(-1);
  for (Mix_Chunk* chunk : chunks_) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioBackend::ClipId SdlMixerAudioBackend::LoadClip(const std::string& name, const std::vector<uint8_t>& bytes) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (!chunk) {
    Log::Error("cannot decode the sound " + name + ": " + Mix_GetError());
    return kNone;
  }
  chunks_.push_back(chunk);
  clipNames_.push_back(name);
  return static_cast<ClipId>(chunks_.size() - 1);
}

AudioBackend::VoiceId SdlMixerAudioBackend::OpenVoice(const std::string& owner) {
  auto free = std::find(open_.begin(), open_.end(), false);
  if (free == open_.end()) {
    free = open_.insert(open_.end(), false);
    owners_.emplace_back();
    Mix_AllocateChannels(static_cast<int>(open_.size()));
  }
  *free = true;
  auto voice = static_cast<VoiceId>(free - open_.begin());
  owners_[size_t(voice)] = owner;
  Mix_Volume(voice, MIX_MAX_VOLUME);
  return voice;
}

void SdlMixerAudioBackend::CloseVoice(VoiceId voice) {
  if (!IsOpen(voice)) return;
  Mix_HaltChannel(voice);
  open_[size_t(voice)] = false;
}

void SdlMixerAudioBackend::Play(VoiceId voice, ClipId clip, float volume, bool loop) {
  if (!IsOpen(voice) || clip < 0 || size_t(clip) >= chunks_.size()) return;
  Mix_Volume(voice, MixerVolume(volume));
  if (Mix_PlayChannel(voice, chunks_[size_t(clip)], loop ? -1 : 0) < 0) {
    Log::Warning(std::string("cannot play a sound: ") + Mix_GetError());
    return;
  }
  char detail[64];
  std::snprintf(detail, sizeof detail, " at volume %.3f%s", double(volume), loop ? ", looped," : "");
  LogGameTime("sound: " + owners_[size_t(voice)] + " plays " + clipNames_[size_t(clip)] + detail, now_);
}

void SdlMixerAudioBackend::Stop(VoiceId voice) {
  if (!IsOpen(voice) || !Mix_Playing(voice)) return;
  Mix_HaltChannel(voice);
  LogGameTime("sound: " + owners_[size_t(voice)] + " stops", now_);
}

bool SdlMixerAudioBackend::IsPlaying(VoiceId voice) const { return IsOpen(voice) && Mix_Playing(voice) != 0; }

void SdlMixerAudioBackend::Volume(VoiceId voice, float volume) {
  if (IsOpen(voice)) Mix_Volume(voice, MixerVolume(volume));
}

}  // namespace engine
