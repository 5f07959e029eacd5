/*
 * Fetches a list of house ads, chooses one, loads its GIF or video and reveals the panel. Control
 * runs as a chain: Start sends the request, OnListReceived filters and chooses, LoadMedia starts a
 * player, and that player's ready handler shows the panel. m_nowViewAdIndex holds the choice; at
 * -1, before a choice or after a tap or close, the later steps do nothing. IsCanShow gates the
 * reveal, and ShowStop and ShowPlay pause and resume around it. Tapped codes are kept in the
 * preferences and filter the lists of later starts.
 */
#include "ads/VeltoADManager.h"

#include <sstream>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Saturating.h"
#include "engine/core/Statics.h"
#include "engine/device/Device.h"
#include "engine/net/HttpClient.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/sdk/GifPlayer.h"
#include "engine/sdk/VideoPlayer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "settings/BuildSettings.h"
#include "web/JsonReader.h"
#include "web/WebJsonManager.h"

[[maybe_unused]] static const bool kJoinedStatics = (engine::Statics::Join(&VeltoADManager::ResetForTests), true);

namespace {

constexpr const char* kRunCountKey = "veltoadcount";
constexpr const char* kClickCountKey = "veltoadclick";
const std::string kClickKeyPrefix = "veltod_";

std::string DefaultAdUrl() { return std::string(BuildSettings::HouseAdServer) + "/veltod/get"; }

// The service names the media, but the game fetches them only from the
// hosts its build allows for them.
bool IsAllowedMediaHost(const std::string& url) {
  std::string host = engine::HttpClient::HostOf(url);
  if (host.empty()) return false;
  std::stringstream hosts(BuildSettings::HouseAdMediaHosts);
  // Both sides pass through HostOf, so they are compared in the same form, and only an exact match
  // counts.
  for (std::string allowed; std::getline(hosts, allowed, ',');)
    if (engine::HttpClient::HostOf("http://" + allowed) == host) return true;
  return false;
}

std::string NationName(engine::Device::Language language) {
  return language == engine::Device::Language::Other ? "Unknown" : engine::Device::LanguageName(language);
}

}  // namespace

std::string VeltoADManager::defAdUrl = DefaultAdUrl();

void VeltoADManager::Awake() {
  Manager = this;
  // Either player may be absent from the object, which is why later uses test the pointers.
  Gif = GetComponent<engine::GifPlayer>();
  Video = GetComponent<engine::VideoPlayer>();
  if (Gif) {
    Gif->OnLoaded([this](bool loaded) { OnGifLoaded(loaded); });
    Gif->OnFrame([this](const std::shared_ptr<engine::Sprite>& frame) {
      // Frames that arrive while the title is not showing are dropped.
      if (IsCanShow && GifTargetForUI) GifTargetForUI->Sprite(frame);
    });
  }
}

void VeltoADManager::Start() {
  m_bStarted = true;
  if (Video) {
    Video->IsLooping(true);
    Video->OnPrepared([this] { OnVideoPrepared(); });
    Video->OnError([](const std::string& why) {
      engine::Log::Error("house ad: the video did not load (" + why + "); no ad in this run");
    });
  }
  engine::PlayerPrefs& prefs = GetEngine().Prefs();
  // Saturates so that the count stays at its maximum; a wrap to a negative number would fall below
  // ShowRunCount and stop the requests.
  m_runcount = engine::SaturatingAdd(prefs.GetInt(kRunCountKey, 0), 1);
  prefs.SetInt(kRunCountKey, m_runcount);
  // The tapped codes are stored one by one from 0 up: the list ends at the
  // first one missing, whatever count is stored beside them (a count of
  // 2147483647 would otherwise hold the first frame for minutes).
  int clicks = prefs.GetInt(kClickCountKey, 0);
  for (int i = 0; i < clicks; ++i) {
    const std::string key = kClickKeyPrefix + std::to_string(i);
    if (!prefs.HasKey(key)) break;
    std::string code = prefs.GetString(key, "");
    if (!code.empty()) m_AleadyClickList.push_back(code);
  }
  // Hidden before the early return below, so that a start without a request does not leave an
  // empty panel up.
  ShowPanel(false);
  // The new count is already stored, so starts that end here still add up towards ShowRunCount.
  if (m_runcount < ShowRunCount) return;

  engine::Json request = engine::Json::object();
  request["version"] = AdVersion;
  request["token"] = appKey;
  request["game"] = gameCode;
  request["nation"] = NationName(GetEngine().GetDevice().SystemLanguage());
  request["click"] = toClickList();
  request["os"] = toOS();
  // The answer comes later, when this component may be gone, so the handler tests the reference
  // first.
  engine::ObjectRef<VeltoADManager> self(this);
  WebJsonManager::Request(
      defAdUrl, request.dump(),
      [self](const engine::Json& answer) {
        if (self) self->OnListReceived(answer);
      },
      [](const std::string& errormessage) { engine::Log::Error("house ad: " + errormessage); });
}

void VeltoADManager::OnListReceived(const engine::Json& answer) {
  m_AdList.clear();
  if (JsonReader::ContainsKey(answer, "list") && answer["list"].is_array()) {
    for (const engine::Json& entry : answer["list"]) {
      VeltoAd ad;
      // Caught per entry, so a malformed one costs only itself and the rest of the list still
      // counts.
      try {
        ad.gameCode = JsonReader::ToString(entry, "game");
        ad.title = JsonReader::Shorten(JsonReader::ToString(entry, "title"), VeltoAd::kTitleCharacters);
        ad.url = JsonReader::ToString(entry, "url");
        ad.gifpath = JsonReader::ToString(entry, "gif");
      } catch (const engine::Json::exception& error) {
        engine::Log::Warning(std::string("house ad: an entry of the list is left out: ") + error.what());
        continue;
      }
      // The tapped codes also went out with the request; checking them here keeps a tapped game
      // out whatever the service returns.
      if (std::find(m_AleadyClickList.begin(), m_AleadyClickList.end(), ad.gameCode) != m_AleadyClickList.end())
        continue;
      m_AdList.push_back(std::move(ad));
    }
  }
  // With nothing left to offer, the index stays at -1 and the panel stays hidden.
  if (m_AdList.empty()) return;
  int index = 0;
  // Before start number RanomCount, or with a single entry, the first untapped entry is taken, so
  // the service's order decides.
  if (m_AdList.size() > 1 && m_runcount >= RanomCount)
    index = GetEngine().GetRandom().Range(0, static_cast<int>(m_AdList.size()));
  m_nowViewAdIndex = index;
  const VeltoAd& ad = m_AdList[index];
  if (TitleForUI) TitleForUI->Content(ad.title);
  LoadMedia(ad);
}

void VeltoADManager::LoadMedia(const VeltoAd& ad) {
  // The kind is read from the address text, wherever the ending stands in it. GIF wins when both
  // occur, the match is case-sensitive, and an address with neither loads nothing.
  bool gif = ad.gifpath.find(".gif") != std::string::npos;
  bool mp4 = !gif && ad.gifpath.find(".mp4") != std::string::npos;
  if (!gif && !mp4) return;
  if (!IsAllowedMediaHost(ad.gifpath)) {
    engine::Log::Error("house ad: the media address " + engine::Log::Quote(ad.gifpath) +
                       " is not on a host this game takes house-ad media from; no ad in this run");
    return;
  }
  // Both players feed GifTargetForUI, so the one not in use is switched off. If the matching
  // player is absent, nothing loads.
  if (gif && Gif) {
    Gif->Load(ad.gifpath);
    if (Video) Video->Enabled(false);
  } else if (mp4 && Video) {
    Video->Url(ad.gifpath);
    Video->Prepare();
    if (Gif) Gif->Enabled(false);
  }
}

void VeltoADManager::OnGifLoaded(bool loaded) {
  if (!loaded) {
    engine::Log::Error("house ad: the picture did not load; no ad in this run");
    return;
  }
  // Closed or tapped while its picture was on its way.
  if (!IsCanShow || m_nowViewAdIndex < 0) return;
  ShowPanel(true);
  // Gif needs no test here, because Awake attaches this handler only when it exists.
  Gif->Play();
}

void VeltoADManager::OnVideoPrepared() {
  if (!IsCanShow || m_nowViewAdIndex < 0) return;
  ShowPanel(true);
  // The image gets the video's frame once, at this point, whereas GIF frames are handed over one
  // by one by the handler set in Awake.
  if (GifTargetForUI) GifTargetForUI->Sprite(Video->Frame());
  Video->Play();
}

void VeltoADManager::ShowPlay() {
  IsCanShow = true;
  // A tapped ad stays gone for the rest of the run.
  if (m_nowViewAdIndex < 0) return;
  // Only paused media is resumed here. Media still loading reveals itself from its ready handler,
  // now that IsCanShow is true.
  if (Video && Video->IsPaused()) {
    ShowPanel(true);
    Video->Play();
  } else if (Gif && Gif->IsPaused()) {
    ShowPanel(true);
    Gif->Resume();
  }
}

void VeltoADManager::ShowStop() {
  // This alone holds back media still loading, since its ready handler tests the flag before it
  // shows the panel.
  IsCanShow = false;
  if (Video && Video->IsPlaying()) {
    ShowPanel(false);
    Video->Pause();
  } else if (Gif && Gif->IsPlaying()) {
    ShowPanel(false);
    Gif->Pause();
  }
}

void VeltoADManager::ButtonRun() {
  if (m_nowViewAdIndex < 0) return;
  const VeltoAd ad = m_AdList[m_nowViewAdIndex];
  // Taken before the push, so it is the index of the new code. With two codes in the list, k is 2,
  // the code is stored under veltod_2 and the count becomes 3.
  size_t k = m_AleadyClickList.size();
  m_AleadyClickList.push_back(ad.gameCode);
  engine::PlayerPrefs& prefs = GetEngine().Prefs();
  prefs.SetInt(kClickCountKey, static_cast<int>(m_AleadyClickList.size()));
  prefs.SetString(kClickKeyPrefix + std::to_string(k), ad.gameCode);
  // Written out before the store page opens, since that can send the game to the background, where
  // it may be ended.
  prefs.Save();
  if (Video && Video->IsPlaying()) Video->Pause();
  if (Gif) Gif->Enabled(false);
  // From here a second tap, ShowPlay and the ready handlers all find no ad, so nothing brings the
  // panel back.
  m_nowViewAdIndex = -1;
  GetEngine().GetDevice().OpenURL(ad.makeUrl(gameCode));
  ShowPanel(false);
}

void VeltoADManager::Close() {
  if (Video && Video->IsPlaying()) Video->Pause();
  if (Gif) Gif->Enabled(false);
  // Not remembered as tapped: only this start goes without it.
  m_nowViewAdIndex = -1;
  ShowPanel(false);
}

std::string VeltoADManager::toClickList() const {
  std::string list;
  // Codes a and b give a|b|, and an empty list gives an empty string.
  for (const std::string& code : m_AleadyClickList) list += code + "|";
  return list;
}

void VeltoADManager::OnDisable() {
  if (Video && Video->IsPlaying()) {
    // Remembers that the pause came from here, so that OnEnable does not start a video that
    // ShowStop had paused.
    m_bPaused = true;
    Video->Pause();
  }
  if (Gif && Gif->IsPlaying()) Gif->Pause();
}

void VeltoADManager::OnEnable() {
  // An enable before Start has nothing to resume.
  if (!m_bStarted) return;
  if (Video && m_bPaused) {
    m_bPaused = false;
    Video->Play();
  }
  if (Gif && Gif->IsPaused()) Gif->Resume();
}

void VeltoADManager::OnDestroy() {
  if (Gif) {
    // These handlers hold a bare this, so they are detached before the component goes.
    Gif->OnLoaded({});
    Gif->OnFrame({});
  }
  if (Video && Video->IsPlaying()) Video->Stop();
  // Another instance may have taken Manager in its own Awake by now; only its current holder
  // clears it.
  if (Manager == this) Manager.Reset();
}

void VeltoADManager::ShowPanel(bool shown) {
  if (Panel) Panel->SetActive(shown);
}

void VeltoADManager::ResetForTests() {
  Manager.Reset();
  IsCanShow = true;
  defAdUrl = DefaultAdUrl();
}
