// The game's sound effects and its one piece of background music. Effects
// are a fixed, numbered list of sources played by number; the music loops
// and fades in and out as it is switched on and off. The sound and music
// settings gate them.
#pragma once

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/SceneManager.h"

class SoundManager : public engine::Component, public engine::SceneManager<SoundManager> {
 public:
  // The sounds by number; 0 (button click) and 1 (block tap) play through
  // their own operations.
  enum eSound {
    SwapSuccess = 2,
    SwapFail = 3,
    StageClear = 4,
    RegionClick = 5,
    Stamp = 6,
    openPassport = 7,
    closePassport = 8,
    passportStamp = 9,
    Bgm = 10,
  };
  static constexpr int kSoundCount = 11;

  // The name of the object made to carry Manager.
  static constexpr const char* kManagerName = "SoundManager";

  // Finds the live instance, or makes an object "SoundManager" carrying one,
  // then starts it.
  static void Init();
  // Takes the music source, sets it looping and starts it when music is on.
  void Startup();

  void ButtonClickSound();
  void BlockClickSound();
  // Plays a sound when effects are on: from the start when forceplay is
  // set, otherwise only if it is not already playing. A number outside the
  // list throws std::out_of_range.
  void SoundPlay(int _index, bool forceplay);
  // Plays _playindex unless _playcheckindex is playing.
  void CheckSoundPlay(int _playindex, int _playcheckindex);
  void SoundStop(int _index);
  // Music fade-in and fade-out; callers check the music setting first.
  void BgmStart();
  void BgmStop();

  // The sources, set by the scene; at least kSoundCount entries.
  std::vector<engine::AudioSource*> SoundList;
  float DefFadeVol = 2;
  float m_volume = 1;

  bool IsFadingIn() const { return m_bWaveSoundPlayFadeIn; }
  bool IsFadingOut() const { return m_bWaveSoundPlayFadeOut; }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  engine::AudioSource& Source(int index) const;
  void PlayEffect(int index);

  float m_WaveSoundInitVol = 1;
  bool m_bWaveSoundPlayFadeIn = false;
  bool m_bWaveSoundPlayFadeOut = false;
  bool m_bInit = false;
  engine::AudioSource* m_WaveSound = nullptr;
};
