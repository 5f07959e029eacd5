#include "engine/audio/SdlMixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {
int MixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
}  // namespace

std::unique_ptr<SdlMixerAudioBackend> SdlMixerAudioBackend::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("no audio device (") + SDL_GetError() + "); the game runs without sound");
    return nullptr;
  }
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Log::Warning(std::string("cannot open the audio device (") + Mix_GetError() + "); the game runs without sound");
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // Channels are handed out to sources one by one, never picked by the mixer.
  Mix_AllocateChannels(0);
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
  return static_cast<ClipId>(chunks_.size() - 1);
}

AudioBackend::VoiceId SdlMixerAudioBackend::OpenVoice(const std::string& /*owner*/) {
  auto free = std::find(open_.begin(), open_.end(), false);
  if (free == open_.end()) {
    free = open_.insert(open_.end(), false);
    Mix_AllocateChannels(static_cast<int>(open_.size()));
  }
  *free = true;
  auto voice = static_cast<VoiceId>(free - open_.begin());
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
  if (Mix_PlayChannel(voice, chunks_[size_t(clip)], loop ? -1 : 0) < 0)
    Log::Warning(std::string("cannot play a sound: ") + Mix_GetError());
}

void SdlMixerAudioBackend::Stop(VoiceId voice) {
  if (IsOpen(voice)) Mix_HaltChannel(voice);
}

bool SdlMixerAudioBackend::IsPlaying(VoiceId voice) const { return IsOpen(voice) && Mix_Playing(voice) != 0; }

void SdlMixerAudioBackend::Volume(VoiceId voice, float volume) {
  if (IsOpen(voice)) Mix_Volume(voice, MixerVolume(volume));
}

}  // namespace engine
