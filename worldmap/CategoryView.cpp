/*
 * Takes the map screen from the title to the playable map and runs the passport overlay. Awake
 * keeps the markers that have a record in _regionCells; ShowRegions, run at each showing and at
 * the start tap, copies the stored states onto them and remembers a region that has just become
 * complete. ShowAllClear starts a chain in which each step starts the next when its tween or timer
 * ends: PassportViewFinished, StampStart, AllClearHide. OpenPassport shows the same overlay
 * without the chain, and _passportBrowsing tells the two uses apart.
 */
#include "worldmap/CategoryView.h"

#include <exception>
#include <string>

#include "ads/GlobalAdManager.h"
#include "ads/VeltoADManager.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "records/GameDefine.h"
#include "records/RegionClearStageData.h"
#include "sound/SoundManager.h"
#include "text/GlobalTextScript.h"
#include "text/LangManager.h"
#include "worldmap/EarthMapControl.h"
#include "worldmap/EarthMapInit.h"
#include "worldmap/MapRegion.h"

using namespace engine;

namespace {

// References wired by the scene may be missing; a null object is skipped, so callers need no check
// of their own.
void Show(GameObject* object, bool on) {
  if (object) object->SetActive(on);
}

void Play(int sound) {
  if (SoundManager::Manager) SoundManager::Manager->SoundPlay(sound, true);
}

Vec3 ScaleOf(GameObject* object) { return object ? object->GetTransform().LocalScale() : Vec3::One(); }

void SetScale(GameObject* object, Vec3 scale) {
  if (object) object->GetTransform().LocalScale(scale);
}

// GetRegionState reports a missing record by throwing, so the exception is the answer here.
// Exceptions of other types pass through to the caller.
bool HasRecord(const std::string& region) {
  try {
    RegionClearStageData::GetRegionState(region);
    return true;
  } catch (const RegionRecordError&) {
    return false;
  }
}

}  // namespace

void CategoryView::Awake() {
  std::vector<MapRegion*> markers;
  if (sRegionObjects) markers = sRegionObjects->GetComponentsInChildren<MapRegion>(true);
  // The map controller runs only once the title has given way to the map.
  if (sEarthMap) sEarthMap->Enabled(false);
  LoadRegions(markers);
  // A no-break space keeps the version with "ver" when the line wraps, so
  // the number never stands alone on the last line.
  if (creditText) creditText->Content(creditText->Content() + " ver\u00A0" + std::string(GameDefine::Version));
  // The scales set in the scene are the end values of the passport tweens, so they are read before
  // an animation first overwrites them with zero.
  vecScalePortOne = ScaleOf(objpassPortOne);
  vecScalePortTwo = ScaleOf(objpassPortTwo);
  vecScalePortStamp = ScaleOf(objpassPortStamp);
  if (auto* drop = objpassPortStamp ? objpassPortStamp->GetComponent<RectTransform>() : nullptr)
    _stampRestPosition = drop->AnchoredPosition();
}

void CategoryView::LoadRegions(const std::vector<MapRegion*>& markers) {
  bool stored = RegionClearStageData::IsSaveClearRegionStageDatas();
  if (stored) RegionClearStageData::LoadDatas();
  // Becomes true when a stored set lacks a region, so that the completed set is written at the
  // end.
  bool mended = false;
  for (MapRegion* region : markers) {
    try {
      if (stored) {
        // A stored text that lacks a region (a damaged or older one) gets
        // that region's first record, so every marker has one from now on.
        mended = mended || !HasRecord(region->RegionName());
        RegionClearStageData::InitRegion(std::vector<MapRegion*>{region});
      } else {
        RegionClearStageData::SaveRegionInitData(region->RegionName(), false);
      }
    } catch (const std::exception& e) {
      // Without a readable stage table the region cannot be played; the
      // others can, and nothing stored is lost.
      Log::Error("the region " + region->RegionName() + " is left off the map: " + e.what());
      region->GetGameObject().SetActive(false);
      continue;
    }
    // ShowRegions asks for the state of each kept region and catches nothing, so a marker without
    // a record must not get into _regionCells, even when the calls above threw nothing.
    if (!HasRecord(region->RegionName())) {
      Log::Error("the region " + region->RegionName() + " is left off the map: it has no record");
      region->GetGameObject().SetActive(false);
      continue;
    }
    _regionCells.push_back(region);
  }
  // One write covers all regions, on a first start or after a record was added. A stored set that
  // was already complete is not written again.
  if (!stored || mended) RegionClearStageData::SaveDataToDisk();
}

void CategoryView::OnEnable() {
  Show(sPictureBoard, false);
  Show(sBoard, false);
  ShowRegions();
  Show(objAllClear, false);
}

void CategoryView::ShowRegions() {
  // Only their pictures and names wait: the markers keep their states and animations.
  if (sRegionObjects)
    for (Graphic* graphic : sRegionObjects->GetComponentsInChildren<Graphic>(true)) graphic->Enabled(_mapStarted);
  // Until the first journey starts, the places that may start it glow.
  bool firstJourney = true;
  // Holds for one refresh only: at the next one the marker already shows TRAVELCOMPLETE, so the
  // comparison below no longer finds a change.
  _justCompleted = nullptr;
  for (MapRegion* region : _regionCells) {
    auto state = static_cast<MapRegion::TravelState>(RegionClearStageData::GetRegionState(region->RegionName()));
    // The passport's new stamp drops onto this region's place.
    if (state == MapRegion::TRAVELCOMPLETE && region->CurrentState() != MapRegion::TRAVELCOMPLETE)
      _justCompleted = region;
    // Must come after the comparison above, which needs the state the marker showed until now.
    region->CurrentState(state);
    if (state == MapRegion::TRAVELOK || state == MapRegion::TRAVELING || state == MapRegion::TRAVELCOMPLETE)
      firstJourney = false;
    switch (region->CurrentState()) {
      case MapRegion::FIRSTTRAVEL: region->RegionFirstTravelStartLoop(); break;
      case MapRegion::TRAVELING: region->PlayRegionTravelingAnimation(); break;
      default: region->StopRegionTravelingAnimation(true); break;
    }
  }
  // A second pass, because firstJourney is final only once the state of each region has been read:
  // the last marker in the list can still turn it false.
  for (MapRegion* region : _regionCells) region->ShowProgress(firstJourney);
}

void CategoryView::Start() {
  if (GameDefine::MUSICON() && SoundManager::Manager) SoundManager::Manager->BgmStart();
  if (GlobalAdManager::Manager) GlobalAdManager::Manager->ShowBanner();
  Show(sZoomObject, false);
}

void CategoryView::OnClickTapToStartButton() {
  // The tap counts once; a second one would start the title's flight again.
  if (_mapStarted) return;
  // Set before ShowRegions is called below, since that enables the markers' graphics by this flag.
  _mapStarted = true;
  if (SoundManager::Manager) SoundManager::Manager->ButtonClickSound();
  TweenEngine& tweens = GetEngine().Tweens();
  // The drift's tweens and their owner are stopped before EarthMapControl is enabled further down,
  // so that the two never move the map at the same time.
  if (sEarthMapInit) {
    // The map stays where the drift left it.
    tweens.Cancel(sEarthMapInit->EarthMapAnimTweenId1());
    tweens.Cancel(sEarthMapInit->EarthMapAnimTweenId2());
    sEarthMapInit->Enabled(false);
  }
  Show(sHudUI, true);
  ShowRegions();
  if (sEarthMap) sEarthMap->Enabled(true);
  Show(sStartButtonObject, false);
  if (creditText) creditText->GetGameObject().SetActive(false);
  auto* target = sMovePositionObject ? sMovePositionObject->GetComponent<RectTransform>() : nullptr;
  if (sTitleObject && target) {
    Vec2 p = target->AnchoredPosition();
    (void)tweens.Screen().MoveAnchored(sTitleObject, {p.x + 2, p.y - 2}, 0.5f).Ease(Ease::InBack).Start();
    (void)tweens.Screen().Scale(sTitleObject, {0.4f, 0.4f, 0}, 0.5f).Ease(Ease::InBack).Start();
  }
  // Brings the region being travelled to the middle of the map; the first one found is enough, as
  // two moves would pull the map both ways.
  for (MapRegion* region : _regionCells) {
    if (region->CurrentState() == MapRegion::TRAVELING) {
      region->MoveRegionToMiddleOfTheMap();
      break;
    }
  }
  // The flag stays set until the first zoom, which clears it in EarthMapControl::Zoom and asks for
  // the zoom guide to be hidden.
  if (GameDefine::FIRSTSTARTINFOOPEN()) {
    Show(sFirstStartDescriptPopUp, true);
    Show(sZoomObject, true);
  } else {
    Show(sFirstStartDescriptPopUp, false);
  }
  if (VeltoADManager::Manager) VeltoADManager::Manager->ShowStop();
}

void CategoryView::OnClickPrevButton() {
  if (SoundManager::Manager) SoundManager::Manager->ButtonClickSound();
  GetGameObject().SetActive(false);
  if (sViewController) sViewController->ShowCategoryView(true);
  if (VeltoADManager::Manager) VeltoADManager::Manager->ShowPlay();
  if (GameDefine::IsAdsInterstitialShow()) GlobalAdManager::Manager->ShowInterstitial(false, {});
}

bool CategoryView::IsShow() const { return GetGameObject().ActiveSelf(); }

void CategoryView::SetShowOrHide(bool onoff) {
  Show(objAllClear, false);
  GetGameObject().SetActive(onoff);
}

void CategoryView::SetScore(int score) {
  if (sScoreText) sScoreText->Content(std::to_string(score));
}

void CategoryView::SetZoomInOutOff() { Show(sZoomObject, false); }

void CategoryView::ShowRegionStamps() {
  // Every region has its place on the pages; a complete one's stamp is in colour.
  for (auto& [region, stamp] : sRegionStamps) {
    Show(stamp, true);
    if (auto* image = stamp->GetComponentInChildren<Image>(true)) {
      // ShowAllClear switches this image off for the region whose new stamp is dropping, so it has
      // to be switched on again for the next showing.
      image->GetGameObject().SetActive(true);
      image->Look(region->CurrentState() == MapRegion::TRAVELCOMPLETE ? Texture::Look::Color : Texture::Look::Grey);
    }
  }
}

void CategoryView::PassportTitle(bool browsing) {
  // Set ahead of the null check, so that PassportOpen answers correctly even without a title
  // object.
  _passportBrowsing = browsing;
  Show(sPassportCloseHint, browsing);
  if (!sPassportTitle) return;
  sPassportTitle->TextID = browsing ? LangText::PassportTitle : LangText::JourneyComplete;
  sPassportTitle->OnSetText();
}

void CategoryView::OpenPassport() {
  if (SoundManager::Manager) SoundManager::Manager->ButtonClickSound();
  ShowRegionStamps();
  PassportTitle(true);
  Show(objpassPortOne, false);
  Show(objpassPortStamp, false);
  // PassportViewFinished starts this page at scale zero and lets it grow, so the full scale is put
  // back before the page is shown without a tween.
  SetScale(objpassPortTwo, vecScalePortTwo);
  Show(objpassPortTwo, true);
  Show(objAllClear, true);
  Play(SoundManager::openPassport);
}

// A visible overlay is not enough, as the new stamp's animation shows it too. The answer is false
// then, and ClosePassport leaves that animation alone.
bool CategoryView::PassportOpen() const { return _passportBrowsing && objAllClear && objAllClear->ActiveSelf(); }

void CategoryView::ClosePassport() {
  if (!PassportOpen()) return;
  _passportBrowsing = false;
  Play(SoundManager::closePassport);
  Show(objAllClear, false);
}

void CategoryView::ShowAllClear() {
  PassportTitle(false);
  ShowRegionStamps();
  // The new stamp drops onto the place of the region just completed, in
  // place of the small one there; without one, onto its own place.
  auto* drop = objpassPortStamp ? objpassPortStamp->GetComponent<RectTransform>() : nullptr;
  // Put back first, because an earlier run may have left the stamp on another region's place.
  if (drop) drop->AnchoredPosition(_stampRestPosition);
  for (auto& [region, stamp] : sRegionStamps)
    if (region == _justCompleted && drop) {
      if (auto* place = stamp->GetComponent<RectTransform>()) drop->AnchoredPosition(place->AnchoredPosition());
      if (auto* image = stamp->GetComponentInChildren<Image>(true)) image->GetGameObject().SetActive(false);
    }
  Show(objpassPortStamp, false);
  Show(objpassPortTwo, false);
  Show(objAllClear, true);
  Show(objpassPortOne, true);
  // Start values for the tweens: the page grows out of nothing, while the stamp waits hidden at
  // scale 8 and shrinks to its own size in StampStart, which looks like a fall onto the page.
  SetScale(objpassPortOne, {0, 0, 0});
  SetScale(objpassPortStamp, {8, 8, 0});
  Play(SoundManager::openPassport);
  // A missing page does not end the run; it goes on with the next step at once.
  if (!objpassPortOne) return PassportViewFinished();
  TweenFacility& tweens = GetEngine().Tweens().Screen();
  (void)tweens.Scale(objpassPortOne, {2, 2, 2}, 0.15f)
      .OnComplete([this] {
        (void)GetEngine()
            .Tweens()
            .Screen()
            .Scale(objpassPortOne, vecScalePortOne, 0.1f)
            .Delay(0.5f)
            .OnComplete([this] { PassportViewFinished(); })
            .Start();
      })
      .Start();
}

// Swaps the pages: page one shrinks away while page two grows, both in 0.1 seconds.
void CategoryView::PassportViewFinished() {
  TweenFacility& tweens = GetEngine().Tweens().Screen();
  if (objpassPortOne)
    (void)tweens.Scale(objpassPortOne, {0, 0, 0}, 0.1f)
        .OnComplete([this] { objpassPortOne->SetActive(false); })
        .Start();
  Play(SoundManager::openPassport);
  // The waits are timers of this component, not of the overlay: they run
  // out even when the screen is hidden meanwhile.
  auto thenStamp = [this] { Invoke([this] { StampStart(); }, 1.2f); };
  // Without page two only its tween is left out; the stamp still follows after 1.2 seconds.
  if (!objpassPortTwo) return thenStamp();
  SetScale(objpassPortTwo, {0, 0, 0});
  objpassPortTwo->SetActive(true);
  (void)tweens.Scale(objpassPortTwo, vecScalePortTwo, 0.1f).OnComplete(thenStamp).Start();
}

void CategoryView::StampStart() {
  Play(SoundManager::passportStamp);
  auto thenHide = [this] { Invoke([this] { AllClearHide(); }, 1.5f); };
  // The closing timer starts without a stamp object too, or the overlay would stay open.
  if (!objpassPortStamp) return thenHide();
  objpassPortStamp->SetActive(true);
  (void)GetEngine().Tweens().Screen().Scale(objpassPortStamp, vecScalePortStamp, 0.3f).OnComplete(thenHide).Start();
}

void CategoryView::AllClearHide() {
  Play(SoundManager::closePassport);
  if (!objAllClear) return;
  (void)GetEngine()
      .Tweens()
      .Screen()
      .Scale(objAllClear, {0, 0, 0}, 0.2f)
      .Ease(Ease::InBack)
      .OnComplete([this] {
        // The scale goes back to one because neither ShowAllClear nor OpenPassport sets it; left
        // at zero, the overlay would be active but invisible next time.
        objAllClear->GetTransform().LocalScale({1, 1, 1});
        objAllClear->SetActive(false);
      })
      .Start();
}
