/*
 * Starts the game's services once, in a fixed order, and keeps the account name in the player
 * preferences. The order matters because some steps read what earlier ones set up, such as the
 * settings flags.
 */
#include "shell/VeltoDefine.h"

#include "ads/GlobalAdManager.h"
#include "ads/VideoAdsMgr.h"
#include "analytics/EventLogMgr.h"
#include "analytics/GlobalAnalyticManager.h"
#include "analytics/VeltoManager.h"
#include "engine/Engine.h"
#include "engine/core/Statics.h"
#include "engine/device/Device.h"
#include "engine/prefs/PlayerPrefs.h"
#include "records/GameDefine.h"
#include "records/SmartPrefs.h"
#include "shell/OptionPopUp.h"
#include "sound/SoundManager.h"
#include "text/LangManager.h"

// The comma expression is there for the call to Join during static initialisation; the constant
// itself is just true.
[[maybe_unused]] static const bool kJoinedStatics = (engine::Statics::Join(&VeltoDefine::ResetForTests), true);

namespace {

// The device's "never sleep" timeout.
constexpr int kNeverSleep = -1;

}  // namespace

void VeltoDefine::Init() {
  if (m_bInit) return;
  // Set before the services start, so a call to Init from within one of them would return at once.
  m_bInit = true;
  engine::Engine& engine = engine::Engine::Current();
  engine.GetDevice().SleepTimeout(kNeverSleep);
  SmartPrefs::Init();
  VeltoManager::Init();
  GameDefine::Init();
  OptionPopUp::LargeTextSwitch(GameDefine::LargeText);
  // Starting the sound reads GameDefine::MusicOn to decide whether music begins, so the settings
  // must be initialised before it.
  SoundManager::Init();
  // The video network reads its consent flags as it starts.
  VideoAdsMgr::UseCCPA = false;
  VideoAdsMgr::UseGDPR = false;
  GlobalAdManager::Init();
  LangManager::Init();
  GlobalAnalyticManager::Init();
  EventLogMgr::Init();
}

std::string VeltoDefine::GetAccountName(const std::string& defname) {
  engine::PlayerPrefs& prefs = engine::Engine::Current().Prefs();
  return prefs.HasKey(AccountName) ? prefs.GetString(AccountName, defname) : defname;
}

void VeltoDefine::SetAccountName(const std::string& accountname) {
  engine::Engine::Current().Prefs().SetString(AccountName, accountname);
}
