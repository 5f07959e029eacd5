#include "engine/audio/DeferredAudioBackend.h"

namespace engine {

// An id without a counterpart on the device becomes kNone, which callers pass on to the device.
int DeferredAudioBackend::On(const std::map<int, int>& ids, int ours) {
  auto it = ids.find(ours);
  return it == ids.end() ? kNone : it->second;
}

void DeferredAudioBackend::Attach(std::unique_ptr<AudioBackend> device) {
  if (attached_) return;
  attached_ = true;
  device_ = std::move(device);
  if (device_) {
    device_->Update(now_);
    // Clips go first, because restarting a voice below looks its clip up in deviceClips_.
    for (auto& [id, clip] : clips_) deviceClips_[id] = device_->LoadClip(clip.name, clip.bytes);
    for (auto& [id, voice] : voices_) {
      const VoiceId on = device_->OpenVoice(voice.owner);
      deviceVoices_[id] = on;
      device_->Volume(on, voice.volume);
      // Only loops still playing are taken over, and they start again from their beginning; a
      // sound played once is not repeated.
      if (voice.loop && standIn_.IsPlaying(id)) device_->Play(on, On(deviceClips_, voice.clip), voice.volume, true);
    }
  }
  clips_.clear();
  voices_.clear();
}

AudioBackend::ClipId DeferredAudioBackend::LoadClip(const std::string& name, const std::vector<uint8_t>& bytes) {
  const ClipId id = standIn_.LoadClip(name, bytes);
  if (id == kNone) return kNone;
  if (!attached_) {
    clips_[id] = {name, bytes};
  } else if (device_) {
    deviceClips_[id] = device_->LoadClip(name, bytes);
  }
  return id;
}

AudioBackend::VoiceId DeferredAudioBackend::OpenVoice(const std::string& owner) {
  const VoiceId id = standIn_.OpenVoice(owner);
  if (!attached_) {
    voices_[id] = {owner};
  } else if (device_) {
    deviceVoices_[id] = device_->OpenVoice(owner);
  }
  return id;
}

void DeferredAudioBackend::CloseVoice(VoiceId voice) {
  standIn_.CloseVoice(voice);
  voices_.erase(voice);
  if (device_) device_->CloseVoice(On(deviceVoices_, voice));
  deviceVoices_.erase(voice);
}

// The stand-in keeps ids for good, but plays (and records) only while
// there is no device.
void DeferredAudioBackend::Play(VoiceId voice, ClipId clip, float volume, bool loop) {
  if (device_) return device_->Play(On(deviceVoices_, voice), On(deviceClips_, clip), volume, loop);
  standIn_.Play(voice, clip, volume, loop);
  if (auto it = voices_.find(voice); it != voices_.end()) it->second = {it->second.owner, volume, clip, loop};
}

void DeferredAudioBackend::Stop(VoiceId voice) {
  if (device_) return device_->Stop(On(deviceVoices_, voice));
  standIn_.Stop(voice);
}

bool DeferredAudioBackend::IsPlaying(VoiceId voice) const {
  return device_ ? device_->IsPlaying(On(deviceVoices_, voice)) : standIn_.IsPlaying(voice);
}

void DeferredAudioBackend::Volume(VoiceId voice, float volume) {
  if (device_) return device_->Volume(On(deviceVoices_, voice), volume);
  standIn_.Volume(voice, volume);
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

void DeferredAudioBackend::Update(double now) {
  // Kept so that Attach can give a new device the current time before it plays anything.
  now_ = now;
  if (device_) return device_->Update(now);
  standIn_.Update(now);
}

}  // namespace engine
