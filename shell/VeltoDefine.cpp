#include "shell/VeltoDefine.h"

#include "engine/Engine.h"
#include "engine/device/Device.h"
#include "engine/prefs/PlayerPrefs.h"
#include "progress/GameDefine.h"
#include "progress/SmartPrefs.h"
#include "puzzle/SoundManager.h"

namespace {

// The device's "never sleep" timeout.
constexpr int kNeverSleep = -1;

}  // namespace

void VeltoDefine::Init() {
  if (m_bInit) return;
  m_bInit = true;
  engine::Engine& engine = engine::Engine::Current();
  engine.GetDevice().SleepTimeout(kNeverSleep);
  SmartPrefs::Init();
  GameDefine::Init();
  SoundManager::Init();
}

std::string VeltoDefine::GetAccountName(const std::string& defname) {
  engine::PlayerPrefs& prefs = engine::Engine::Current().Prefs();
  return prefs.HasKey(AccountName) ? prefs.GetString(AccountName, defname) : defname;
}

void VeltoDefine::SetAccountName(const std::string& accountname) {
  engine::Engine::Current().Prefs().SetString(AccountName, accountname);
}
