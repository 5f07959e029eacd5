/*
 * Plays numbered effects and fades the background music in and out. Effects go through Source,
 * which checks the number, and are skipped while sound is switched off. The music calls only set a
 * fade flag and enable the component; Update then moves the volume frame by frame and disables the
 * component once no fade is left. Startup must run first, since it picks the music source and its
 * full volume.
 */
#include "sound/SoundManager.h"

#include <stdexcept>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/resources/Resources.h"
#include "records/GameDefine.h"

[[maybe_unused]] static const bool kJoinedStatics = (engine::Statics::Join(&SoundManager::ResetForTests), true);

void SoundManager::Init() { FindOrMake(engine::Engine::Current().GetScene())->Startup(); }

void SoundManager::Startup() {
  if (m_bInit) return;
  m_bInit = true;
  // The per-frame step only runs while the music fades.
  Enabled(false);
  // Without a music source m_WaveSound is not assigned here, and BgmStart, BgmStop and Update all
  // test it for null. Effects can still play.
  if (SoundList.size() <= Bgm || !SoundList[Bgm]) {
    engine::Log::Error("SoundManager: the scene gives no music source; the game runs without music");
    return;
  }
  m_WaveSound = SoundList[Bgm];
  m_WaveSound->Loop(true);
  // The fade-in's target, taken before BgmStart can set the volume to 0. A source at 0.8 with
  // m_volume at 0.5 gives 0.4.
  m_WaveSoundInitVol = m_WaveSound->Volume() * m_volume;
  if (GameDefine::MusicOn) BgmStart();
}

// Throws for a negative number, one past the list's end, or an empty slot, so callers can use the
// reference without a check.
engine::AudioSource& SoundManager::Source(int index) const {
  if (index < 0 || index >= static_cast<int>(SoundList.size()) || !SoundList[static_cast<size_t>(index)])
    throw std::out_of_range("SoundManager: no sound number " + std::to_string(index));
  return *SoundList[static_cast<size_t>(index)];
}

// Does not look at the sound setting itself; the callers here test GameDefine::SoundOn first.
void SoundManager::PlayEffect(int index) {
  engine::AudioSource& source = Source(index);
  source.Volume(m_volume);
  source.Play();
}

void SoundManager::ButtonClickSound() {
  if (GameDefine::SoundOn) PlayEffect(0);
}

void SoundManager::BlockClickSound() {
  if (GameDefine::SoundOn) PlayEffect(1);
}

void SoundManager::SoundPlay(int _index, bool forceplay) {
  if (!GameDefine::SoundOn) return;
  engine::AudioSource& source = Source(_index);
  source.Volume(m_volume);
  // Without forceplay, a sound that is still playing runs on instead of starting over.
  if (forceplay || !source.IsPlaying()) source.Play();
}

// Plays the first sound only if the second is not playing at that moment.
void SoundManager::CheckSoundPlay(int _playindex, int _playcheckindex) {
  if (!GameDefine::SoundOn) return;
  if (Source(_playcheckindex).IsPlaying()) return;
  PlayEffect(_playindex);
}

void SoundManager::SoundStop(int _index) { Source(_index).Stop(); }

void SoundManager::BgmStart() {
  // A repeated call during a fade-in changes nothing.
  if (!m_WaveSound || m_bWaveSoundPlayFadeIn) return;
  m_bWaveSoundPlayFadeIn = true;
  m_bWaveSoundPlayFadeOut = false;
  Enabled(true);
  // Half-way through a fade-out the music fades back in from where it is.
  if (!m_WaveSound->IsPlaying()) {
    m_WaveSound->Volume(0);
    m_WaveSound->Play();
  }
}

void SoundManager::BgmStop() {
  // Music that is silent or already fading out needs no new fade. A running fade-in is turned
  // round from its current volume.
  if (!m_WaveSound || !m_WaveSound->IsPlaying() || m_bWaveSoundPlayFadeOut) return;
  m_bWaveSoundPlayFadeIn = false;
  m_bWaveSoundPlayFadeOut = true;
  Enabled(true);
}

void SoundManager::Update() {
  if (!m_WaveSound) return;
  float dt = GetEngine().GetTime().DeltaTime();
  if (m_bWaveSoundPlayFadeIn) {
    // The step scales with frame time: a delta of 0.1 moves the volume by a tenth of DefFadeVol,
    // so the fade's length does not hang on the frame rate.
    float v = m_WaveSound->Volume() + dt * DefFadeVol;
    if (v >= m_WaveSoundInitVol) {
      m_WaveSound->Volume(m_WaveSoundInitVol);
      m_bWaveSoundPlayFadeIn = false;
    } else {
      m_WaveSound->Volume(v);
    }
  }
  if (m_bWaveSoundPlayFadeOut) {
    float v = m_WaveSound->Volume() - dt * DefFadeVol;
    if (v <= 0) {
      m_WaveSound->Volume(0);
      // The source is stopped as well as silenced, so the next BgmStart sees it not playing and
      // starts it again from volume 0.
      m_WaveSound->Stop();
      m_bWaveSoundPlayFadeOut = false;
    } else {
      m_WaveSound->Volume(v);
    }
  }
  if (!m_bWaveSoundPlayFadeIn && !m_bWaveSoundPlayFadeOut) Enabled(false);
}

void SoundManager::OnDestroy() { GetEngine().GetResources().UnloadUnused(); }
