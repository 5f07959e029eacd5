/*
 * Loads the text table of the current language and serves its lines by index, with escapes and
 * placeholders worked out when a text is asked for. Init binds Manager and runs Startup, which
 * settles the language and loads the table; ChangeNationCode later stores a new choice, reloads
 * and then calls the handlers. The static getters go through Manager and give fallbacks without
 * it. The handler list and the region IDs are static, so they do not belong to one instance.
 */
#include "text/LangManager.h"

#include <exception>
#include <optional>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/device/Device.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "engine/sdk/AdOverlay.h"
#include "engine/sdk/SdkServices.h"
#include "records/PhotoAlbum.h"

// The comma expression runs Join and then yields true, so the reset is registered while statics
// are initialized, with no call from elsewhere.
[[maybe_unused]] static const bool kJoinedStatics = (engine::Statics::Join(&LangManager::ResetForTests), true);

void LangManager::Init() {
  if (!Manager) {
    engine::Scene& scene = engine::Engine::Current().GetScene();
    LangManager* found = nullptr;
    // An instance whose object is already being destroyed is passed over, or Manager would be
    // bound to one about to go.
    for (LangManager* candidate : scene.FindObjectsOfType<LangManager>(true))
      if (!candidate->GetGameObject().IsDestroying()) {
        found = candidate;
        break;
      }
    if (!found) found = scene.CreateObject("LangManager")->AddComponent<LangManager>();
    // Has to come before Startup: loading the table ends in handAdTexts, whose static GetString
    // reads through Manager and gives "" while that is empty.
    Manager = found;
  }
  Manager->Startup();
}

void LangManager::Startup() {
  // A later call keeps the language and the table and only empties the handler list, so labels
  // registered before it are no longer refreshed.
  if (m_bInit) {
    LangChangeList.clear();
    return;
  }
  m_bInit = true;
  Enabled(false);
  engine::PlayerPrefs& prefs = GetEngine().Prefs();
  // The device's language is only followed, never written: until the player
  // picks one, the next start follows the device again.
  if (prefs.HasKey(kLangKey))
    NationCode = static_cast<eNATIONCODE>(prefs.GetInt(kLangKey, static_cast<int32_t>(eNATIONCODE::EN)));
  else
    NationCode = GetSystemNationCode();
  // NationCode must be settled by now, as it picks the table.
  loadString();
}

std::string LangManager::GetString(int index) { return Manager ? Manager->GetLangString(index) : std::string(); }

// A table line cannot hold a real line break, because ParseTable splits there, so a break is
// written as a backslash and an n. The four characters A, backslash, n, B come out as three. A
// backslash before any other character, or at the very end, is copied as it stands.
std::string LangManager::GetLangString(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= stringList.size()) return {};
  const std::string& raw = stringList[static_cast<size_t>(index)];
  std::string text;
  text.reserve(raw.size());
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\\' && i + 1 < raw.size() && raw[i + 1] == 'n') {
      text += '\n';
      ++i;
    } else {
      text += raw[i];
    }
  }
  return text;
}

eNATIONCODE LangManager::GetGameNationCode() { return Manager ? Manager->NationCode : eNATIONCODE::EN; }

eNATIONCODE LangManager::GetSystemNationCode() {
  using Language = engine::Device::Language;
  switch (engine::Engine::Current().GetDevice().SystemLanguage()) {
    case Language::Korean: return eNATIONCODE::KO;
    case Language::Japanese: return eNATIONCODE::JP;
    case Language::ChineseSimplified: return eNATIONCODE::CN;
    case Language::ChineseTraditional: return eNATIONCODE::TW;
    case Language::French: return eNATIONCODE::FR;
    case Language::Spanish: return eNATIONCODE::SP;
    default: return eNATIONCODE::EN;
  }
}

// Looks only for the language's own table and does not count the English one that loadString falls
// back to.
bool LangManager::CanChangeNationCode(eNATIONCODE newcode) const {
  return GetEngine().GetResources().Exists(ResourceName(newcode));
}

void LangManager::ChangeNationCode(eNATIONCODE newcode) {
  if (newcode == NationCode) return;
  NationCode = newcode;
  GetEngine().Prefs().SetInt(kLangKey, static_cast<int32_t>(newcode));
  // The table is replaced before the handlers run, because they fetch their texts from it.
  loadString();
  RunLangChangeEvent();
}

void LangManager::AddLangChangeEvent(std::function<void()> methodName) {
  // Init comes before the handler is added, since Startup may empty the list.
  if (!Manager) Init();
  if (!Manager) return;
  LangChangeList.push_back(std::move(methodName));
}

void LangManager::RunLangChangeEvent() {
  // A copy: a handler may start a label that registers another.
  std::vector<std::function<void()>> handlers = LangChangeList;
  for (size_t i = 0; i < handlers.size(); ++i) {
    try {
      // An empty function is skipped; calling it would throw and keep the later handlers from
      // running.
      if (handlers[i]) handlers[i]();
    } catch (const std::exception& error) {
      engine::Log::Error("LangManager: language-change handler " + std::to_string(i) + " failed (" + error.what() +
                         "); the ones after it were not run");
      return;
    }
  }
}

std::string LangManager::ResourceName(eNATIONCODE code) {
  switch (code) {
    case eNATIONCODE::KO: return "lang/str_ko";
    case eNATIONCODE::EN: return "lang/str_en";
    case eNATIONCODE::JP: return "lang/str_jp";
    case eNATIONCODE::CN: return "lang/str_cn";
    case eNATIONCODE::TW: return "lang/str_tw";
    case eNATIONCODE::RU: return "lang/str_ru";
    case eNATIONCODE::SP: return "lang/str_sp";
    case eNATIONCODE::FR: return "lang/str_fr";
    case eNATIONCODE::TR: return "lang/str_tr";
    case eNATIONCODE::DE: return "lang/str_de";
    case eNATIONCODE::ID: return "lang/str_id";
    default: return "lang/str";
  }
}

std::vector<std::string> LangManager::ParseTable(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = bytes.size();
    if (end == start) break;  // an empty line ends the table
    lines.emplace_back(bytes.substr(start, end - start));
    start = end;
    // CR LF is taken as one line end. Counted as two, the gap between them would look like an
    // empty line and end the table after its first text.
    if (start < bytes.size() && bytes[start] == '\r') {
      ++start;
      if (start < bytes.size() && bytes[start] == '\n') ++start;
    } else if (start < bytes.size()) {
      ++start;
    }
  }
  return lines;
}

namespace {
// The direction particle written for both kinds of word, as the Korean table has it.
constexpr std::string_view kEither = "(으)로";
}  // namespace

std::string_view LangManager::DirectionParticle(std::string_view word) {
  // The last character, decoded only when it is a three-byte sequence:
  // every Hangul syllable is one.
  if (word.size() < 3) return kEither;
  // Counts from the end: byte(1) is the last byte, byte(3) the lead byte of a three-byte sequence.
  auto byte = [&](size_t back) { return static_cast<unsigned char>(word[word.size() - back]); };
  if ((byte(3) & 0xF0) != 0xE0 || (byte(2) & 0xC0) != 0x80 || (byte(1) & 0xC0) != 0x80) return kEither;
  // The lead byte gives 4 bits and the other two 6 each: EA B0 81 becomes 0xAC01.
  const char32_t code = ((byte(3) & 0x0Fu) << 12) | ((byte(2) & 0x3Fu) << 6) | (byte(1) & 0x3Fu);
  if (code < 0xAC00 || code > 0xD7A3) return kEither;  // not a Hangul syllable: no sound to follow
  // The syllable's final consonant: none or ㄹ takes 로, any other 으로.
  const char32_t jongseong = (code - 0xAC00) % 28;
  // Unicode orders the syllables in groups of 28, one for each final consonant with none first, so
  // the remainder is the final's index. For 서울 the last syllable is 0xC6B8, 6840 past 0xAC00; 6840
  // % 28 is 8, which is ㄹ, so the particle is 로.
  constexpr char32_t kNone = 0, kRieul = 8;
  return jongseong == kNone || jongseong == kRieul ? std::string_view("로") : std::string_view("으로");
}

// "{0}(으)로" with 서울 gives 서울로; with "3" the particle stays "(으)로", as a digit is no Hangul
// syllable. Only the format is searched, so a {0} inside the value is left as it is.
std::string LangManager::FillIn(std::string format, std::string_view value) {
  constexpr std::string_view kSlot = "{0}";
  // In one pass: replacing in place moved the rest of the text for every
  // slot, which a long line full of them made take seconds.
  size_t from = 0, at = format.find(kSlot);
  if (at == std::string::npos) return format;
  std::string filled;
  for (; at != std::string::npos; at = format.find(kSlot, from)) {
    filled.append(format, from, at - from).append(value);
    from = at + kSlot.size();
    // A Korean particle written for both kinds of word takes the form the
    // filled-in word's sound asks for.
    if (std::string_view(format).substr(from, kEither.size()) == kEither) {
      filled.append(DirectionParticle(value));
      from += kEither.size();
    }
  }
  return filled.append(format, from, std::string::npos);
}

int32_t LangManager::GetRegionTextID(std::string_view regionName) {
  // The photo album's title has a fixed line and needs no entry in RegionTextIDs.
  if (regionName == PhotoAlbum::RegionName) return LangText::MyPhotosTitle;
  auto found = RegionTextIDs.find(regionName);
  return found == RegionTextIDs.end() ? -1 : found->second;
}

std::string LangManager::GetRegionTitle(std::string_view regionName) {
  int32_t id = GetRegionTextID(regionName);
  std::string title = id >= 0 ? GetString(id) : "";
  // An empty title covers an unknown region, a line past the end of the table and a missing
  // Manager alike.
  return title.empty() ? std::string(regionName) : title;
}

void LangManager::ResetForTests() {
  Manager.Reset();
  LangChangeList.clear();
  RegionTextIDs.clear();
}

void LangManager::loadString() {
  // Emptied first, so that when no table can be loaded the texts are empty rather than those of
  // the previous language.
  stringList.clear();
  engine::Resources& resources = GetEngine().GetResources();
  std::string name = ResourceName(NationCode);
  if (!resources.Exists(name)) {
    engine::Log::Warning("LangManager: no text table " + name + "; the English one is used");
    name = ResourceName(eNATIONCODE::EN);
    if (!resources.Exists(name)) {
      engine::Log::Error("LangManager: no English text table either; every text is empty");
      return;
    }
  }
  std::optional<std::vector<uint8_t>> bytes = resources.LoadBytes(name);
  if (!bytes) return;
  stringList = ParseTable(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  handAdTexts();
}

void LangManager::handAdTexts() {
  engine::AdOverlay::Texts texts;
  texts.title = GetString(LangText::AdTitle);
  texts.badge = GetString(LangText::AdBadge);
  texts.skip = GetString(LangText::Skip);
  texts.close = GetString(LangText::Close);
  texts.watchForReward = GetString(LangText::AdWatchForReward);
  texts.rewardEarned = GetString(LangText::AdRewardEarned);
  texts.skipNow = GetString(LangText::AdSkipNow);
  // The format is captured by value because the callback outlives this function. FillIn takes its
  // own copy, so the captured one stays whole for the next second's call.
  texts.skipIn = [format = GetString(LangText::AdSkipIn)](int s) { return FillIn(format, std::to_string(s)); };
  texts.watched = GetString(LangText::AdWatched);
  texts.closeIn = [format = GetString(LangText::AdCloseIn)](int s) { return FillIn(format, std::to_string(s)); };
  texts.waited = GetString(LangText::AdWaited);
  texts.video = GetString(LangText::AdVideo);
  texts.rewardedVideo = GetString(LangText::AdRewardedVideo);
  texts.interstitial = GetString(LangText::AdInterstitial);
  texts.banner = GetString(LangText::AdBanner);
  GetEngine().Sdk().Overlay().SetTexts(std::move(texts));
}
