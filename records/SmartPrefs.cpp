/*
 * Stores each value together with two more entries, a digest of it and the index of the key used
 * in that digest, and gives a value back only when the digest still matches. Setters write all
 * three through Set in one change; getters read the value, form its text again and ask
 * CheckEncryption, falling back to the caller's default. UncheckedKeys and SealOf apply the same
 * scheme to entries and texts outside the store. The key list is filled on first use by Init,
 * which has to run before CheckText.
 */
#include "records/SmartPrefs.h"

#include <cmath>
#include <cstdio>

#include "engine/Engine.h"
#include "engine/core/DecimalText.h"
#include "engine/core/Statics.h"
#include "engine/crypto/Sha1.h"
#include "engine/prefs/PlayerPrefs.h"
#include "settings/BuildSettings.h"

[[maybe_unused]] static const bool kJoinedStatics = (engine::Statics::Join(&SmartPrefs::ResetForTests), true);

std::string SmartPrefs::privateKey = BuildSettings::PrefsPrivateKey;
// Empty means not loaded yet, which is the sign Init goes by.
std::vector<std::string> SmartPrefs::keys;

namespace {

engine::PlayerPrefs& Facility() { return engine::Engine::Current().Prefs(); }

// These suffixes are part of the stored format: "Score" is checked by "Score_enc_check" and
// "Score_used_key". With other suffixes, values already stored would read back as their defaults.
constexpr const char* kCheckSuffix = "_enc_check";
constexpr const char* kIndexSuffix = "_used_key";

}  // namespace

// Does nothing once keys are present, so those set by SetSecretsForTests stay in force.
void SmartPrefs::Init() {
  if (!keys.empty()) return;
  keys.assign(std::begin(BuildSettings::PrefsKeys), std::end(BuildSettings::PrefsKeys));
}

std::string SmartPrefs::Crypto(std::string_view strToEncrypt) {
  // std::string already holds UTF-8, so its bytes are what gets hashed.
  return engine::Sha1::HexDigest(strToEncrypt);
}

// Joins type, private key, chosen key and value with three underscores, the 3 in the reserve. The
// type letter keeps the number 5 and the string "5" from sharing a digest. The index is used
// unchecked, so callers must keep it in range.
std::string SmartPrefs::CheckText(std::string_view type, int index, std::string_view value) {
  std::string text;
  text.reserve(type.size() + privateKey.size() + keys[static_cast<size_t>(index)].size() + value.size() + 3);
  text.append(type).append("_").append(privateKey).append("_");
  text.append(keys[static_cast<size_t>(index)]).append("_").append(value);
  return text;
}

std::string SmartPrefs::FloatValueText(float value) {
  // The general numeric format with 7 significant digits: from 10 000 up the
  // exponent is written "E+07", as files that format wrote hold it. Only the
  // exponent's letter changes; infinities and NaN keep their stored text.
  char buffer[32];
  // Only whole thousandths enter the check: 0.5 gives "500", and 12345 gives 12345000, which needs
  // eight digits and so becomes "1.2345E+07". The stored float itself is not rounded.
  std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(std::floor(value * 1000.0f)));
  std::string text = buffer;
  if (size_t e = text.find('e'); e != std::string::npos) text[e] = 'E';
  return text;
}

engine::PlayerPrefs::Entries SmartPrefs::CheckEntries(const std::string& key, std::string_view type,
                                                      std::string_view value) {
  Init();
  // The index is stored beside the digest because a reader has no other way to tell which key was
  // drawn.
  int index = engine::Engine::Current().GetRandom().Range(0, static_cast<int>(keys.size()));
  return {{key + kCheckSuffix, Crypto(CheckText(type, index, value))}, {key + kIndexSuffix, index}};
}

void SmartPrefs::SaveEncryption(const std::string& key, std::string_view type, std::string_view value) {
  Facility().SetAll(CheckEntries(key, type, value));
}

// valueText must be exactly the text the matching getter forms from the stored value, or the value
// will read back as the default.
void SmartPrefs::Set(const std::string& key, engine::PlayerPrefs::Value value, std::string_view type,
                     std::string_view valueText) {
  // One change of the facility: its writer saves at any moment, and a value
  // saved without its own check would read back as the default.
  engine::PlayerPrefs::Entries entries = CheckEntries(key, type, valueText);
  entries.emplace(key, std::move(value));
  Facility().SetAll(entries);
}

// Seals a text as if it were a string value. The caller answers for the index being in range.
std::string SmartPrefs::SealOf(std::string_view text, int index) {
  Init();
  return Crypto(CheckText("s", index, text));
}

// Lists the keys that fail, in the map's order. A value with neither check entry passes here,
// although the getters would not return it.
std::vector<std::string> SmartPrefs::UncheckedKeys(const engine::PlayerPrefs::Entries& entries) {
  Init();
  std::vector<std::string> bad;
  for (const auto& [key, value] : entries) {
    // A check entry without its value, or a value with half its checks,
    // was not written by the store.
    bool orphan = false;
    for (std::string_view suffix : {kCheckSuffix, kIndexSuffix})
      if (key.ends_with(suffix) && !entries.contains(key.substr(0, key.size() - suffix.size()))) orphan = true;
    if (orphan) {
      bad.push_back(key);
      continue;
    }
    auto check = entries.find(key + kCheckSuffix);
    auto index = entries.find(key + kIndexSuffix);
    // Check entries come through this loop as well: "Score_enc_check" has no check of its own and
    // passes here once "Score" is known to exist.
    if (check == entries.end() && index == entries.end()) continue;
    if (check == entries.end()) {
      bad.push_back(key);
      continue;
    }
    const int32_t* i = index == entries.end() ? nullptr : std::get_if<int32_t>(&index->second);
    const std::string* sha = std::get_if<std::string>(&check->second);
    std::string_view type;
    std::string text;
    // Type letters and texts must mirror those of SetInt, SetFloat and SetString, or sound entries
    // would be listed as bad.
    if (const auto* n = std::get_if<int32_t>(&value)) {
      type = "i";
      text = std::to_string(*n);
    } else if (const auto* f = std::get_if<float>(&value)) {
      type = "f";
      text = FloatValueText(*f);
    } else {
      type = "s";
      text = std::get<std::string>(value);
    }
    // A missing or wrongly typed index or digest is a null pointer here. Those tests and the range
    // test come first because CheckText indexes the key list directly.
    if (!i || !sha || *i < 0 || *i >= static_cast<int32_t>(keys.size()) || Crypto(CheckText(type, *i, text)) != *sha)
      bad.push_back(key);
  }
  return bad;
}

// False also when there is no digest at all, so a value written past the setters reads as the
// default.
bool SmartPrefs::CheckEncryption(const std::string& key, std::string_view type, std::string_view value) {
  Init();
  engine::PlayerPrefs& facility = Facility();
  const std::string checkKey = key + kCheckSuffix;
  if (!facility.HasKey(checkKey)) return false;
  int32_t index = facility.GetInt(key + kIndexSuffix, 0);
  if (index < 0 || index >= static_cast<int32_t>(keys.size())) return false;
  return Crypto(CheckText(type, index, value)) == facility.GetString(checkKey, "");
}

void SmartPrefs::SetInt(const std::string& key, int32_t value) { Set(key, value, "i", std::to_string(value)); }

int32_t SmartPrefs::GetInt(const std::string& key, int32_t defaultValue) {
  int32_t value = Facility().GetInt(key, defaultValue);
  return CheckEncryption(key, "i", std::to_string(value)) ? value : defaultValue;
}

void SmartPrefs::SetBool(const std::string& key, bool value) { SetInt(key, value ? 1 : 0); }

// Stored as an int, so GetInt reads it too; any positive number counts as true.
bool SmartPrefs::GetBool(const std::string& key, bool defaultvale) { return GetInt(key, defaultvale ? 1 : 0) > 0; }

void SmartPrefs::SetString(const std::string& key, const std::string& value) { Set(key, value, "s", value); }

std::string SmartPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  std::string value = Facility().GetString(key, "");
  return CheckEncryption(key, "s", value) ? value : defaultValue;
}

// Kept as decimal text under the string type, because the store's integers have 32 bits.
void SmartPrefs::SetLong(const std::string& key, int64_t value) { SetString(key, std::to_string(value)); }

int64_t SmartPrefs::GetLong(const std::string& key, int64_t defaultValue) {
  // A failed check yields the default's own text, which parses back to the default. Text that
  // passes its check but is not a number gives 0 instead.
  return engine::ParseDecimal<int64_t>(GetString(key, std::to_string(defaultValue))).value_or(0);
}

void SmartPrefs::SetFloat(const std::string& key, float value) { Set(key, value, "f", FloatValueText(value)); }

float SmartPrefs::GetFloat(const std::string& key, float defaultValue) {
  float value = Facility().GetFloat(key, 0.0f);
  return CheckEncryption(key, "f", FloatValueText(value)) ? value : defaultValue;
}

// Looks at the value alone, so it can be true for a key whose getter returns the default.
bool SmartPrefs::HasKey(const std::string& key) { return Facility().HasKey(key); }

void SmartPrefs::DeleteKey(const std::string& key) {
  engine::PlayerPrefs& facility = Facility();
  // These are three separate changes, with the value going first. A save between them leaves check
  // entries without a value, which UncheckedKeys lists and SaveFile::Export drops.
  facility.DeleteKey(key);
  facility.DeleteKey(key + kCheckSuffix);
  facility.DeleteKey(key + kIndexSuffix);
}

void SmartPrefs::SetSecretsForTests(std::string privateKeyText, const std::array<std::string, 3>& keyTexts) {
  privateKey = std::move(privateKeyText);
  keys.assign(keyTexts.begin(), keyTexts.end());
}

void SmartPrefs::ResetForTests() {
  privateKey = BuildSettings::PrefsPrivateKey;
  // Emptied, not refilled, so that the next Init loads the build's keys again.
  keys.clear();
}
