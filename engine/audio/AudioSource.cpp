/*
 * Forwards playback to the audio backend through a single voice; until a Play finds its clip,
 * voice_ stays kNone and the other calls never reach the backend.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

void AudioSource::Volume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (voice_ != AudioBackend::kNone) GetServices().audio->Volume(voice_, volume_);
}

void AudioSource::Play() {
  AudioBackend& audio = *GetServices().audio;
  AudioBackend::ClipId clip = audio.ClipNamed(clip_, *GetServices().resources);
  // Leaves before the voice is touched, so a clip already playing on it goes on.
  if (clip == AudioBackend::kNone) return;
  if (voice_ == AudioBackend::kNone) voice_ = audio.OpenVoice(GetGameObject().Path());
  audio.Play(voice_, clip, volume_, loop_);
}

void AudioSource::Stop() {
  if (voice_ != AudioBackend::kNone) GetServices().audio->Stop(voice_);
}

bool AudioSource::IsPlaying() const { return voice_ != AudioBackend::kNone && GetServices().audio->IsPlaying(voice_); }

void AudioSource::OnDestroy() {
  if (voice_ == AudioBackend::kNone) return;
  GetServices().audio->CloseVoice(voice_);
  // With the id cleared, a later Stop or Volume cannot address the closed voice.
  voice_ = AudioBackend::kNone;
}

}  // namespace engine
