/*
 * Clears the static state of the game's classes by calling the reset that each of them provides,
 * one after another. Static data outlives the engine and its scene, so destroying those is not
 * enough to keep one test's leftovers out of the next. The list is kept by hand: a class that
 * gains static state is covered only once its own call is added here.
 */
#include "tests/support/GameStatics.h"

#include "ads/GlobalAdManager.h"
#include "ads/MobileAdsMgr.h"
#include "ads/VideoAdsMgr.h"
#include "analytics/EventLogMgr.h"
#include "analytics/GlobalAnalyticManager.h"
#include "analytics/VeltoManager.h"
#include "records/ClearStageData.h"
#include "records/GameDefine.h"
#include "records/RegionClearStageData.h"
#include "records/SmartPrefs.h"
#include "records/CsvFileLoad.h"
#include "sound/SoundManager.h"
#include "text/LangManager.h"
#include "web/RealTimeRankManager.h"
#include "web/WebJsonManager.h"
#include "ads/VeltoADManager.h"
#include "shell/VeltoDefine.h"
#include "shell/ViewController.h"

namespace testing_support {

void ResetGameStatics() {
  CsvFileLoad::ResetForTests();
  SmartPrefs::ResetForTests();
  GameDefine::ResetForTests();
  RegionClearStageData::ResetForTests();
  ClearStageData::ResetForTests();
  SoundManager::ResetForTests();
  GlobalAdManager::ResetForTests();
  MobileAdsMgr::ResetForTests();
  VideoAdsMgr::ResetForTests();
  GlobalAnalyticManager::ResetForTests();
  EventLogMgr::ResetForTests();
  VeltoManager::ResetForTests();
  LangManager::ResetForTests();
  WebJsonManager::ResetForTests();
  RealTimeRankManager::ResetForTests();
  VeltoADManager::ResetForTests();
  VeltoDefine::ResetForTests();
  ViewController::ResetForTests();
}

}  // namespace testing_support
