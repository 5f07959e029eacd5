/*
 * Recomputes the checks of stored values without going through the store. Each check entry leads
 * to its value and to the index of the key it was made with; a SHA-1 over type tag, private key,
 * that key and the value's text must equal the stored digest. Values that have no check entry are
 * not reported.
 */
#include "tests/support/StoredChecks.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "engine/crypto/Sha1.h"

namespace testing_support {

namespace {

constexpr std::string_view kCheckSuffix = "_enc_check";

// The tag and value text a check is taken over, by the entry's type.
std::pair<std::string, std::string> Checked(const engine::PlayerPrefs::Value& value) {
  if (const int32_t* i = std::get_if<int32_t>(&value)) return {"i", std::to_string(*i)};
  if (const float* f = std::get_if<float>(&value)) {
    char text[32];
    // Thousandths, rounded down, in at most seven digits: 1.5 gives "1500", and 20000 gives
    // "2e+07", which becomes "2E+07" below.
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(std::floor(*f * 1000.0f)));
    std::string written = text;
    if (size_t e = written.find('e'); e != std::string::npos) written[e] = 'E';
    return {"f", written};
  }
  return {"s", std::get<std::string>(value)};
}

}  // namespace

std::vector<std::string> UncheckedValues(const engine::PlayerPrefs& prefs, const std::string& privateKey,
                                         const std::array<std::string, 3>& keys) {
  std::map<std::string, engine::PlayerPrefs::Value> entries;
  prefs.ForEach([&](const std::string& key, const engine::PlayerPrefs::Value& value) { entries[key] = value; });
  std::vector<std::string> unchecked;
  for (const auto& [checkKey, check] : entries) {
    if (!checkKey.ends_with(kCheckSuffix)) continue;
    const std::string key = checkKey.substr(0, checkKey.size() - kCheckSuffix.size());
    auto value = entries.find(key);
    auto index = entries.find(key + "_used_key");
    // The type tests also keep the std::get calls below from throwing.
    bool whole = value != entries.end() && index != entries.end() && std::holds_alternative<int32_t>(index->second) &&
                 std::holds_alternative<std::string>(check);
    if (whole) {
      int32_t i = std::get<int32_t>(index->second);
      auto [tag, text] = Checked(value->second);
      // The range test comes first, so a bad index never reaches keys. An int 7 with index 1 is
      // hashed as "i_", the private key, "_", keys[1] and "_7".
      whole = i >= 0 && i < 3 &&
              engine::Sha1::HexDigest(tag + "_" + privateKey + "_" + keys[static_cast<size_t>(i)] + "_" + text) ==
                  std::get<std::string>(check);
    }
    if (!whole) unchecked.push_back(key);
  }
  return unchecked;
}

}  // namespace testing_support
