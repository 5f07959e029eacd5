/*
 * Fills a ranking row from one JSON element and decides how its name is shown, counting length in
 * UTF-16 units over UTF-8 text.
 */
#include "web/RankerRecord.h"

#include "web/JsonReader.h"
#include "web/RealTimeRankManager.h"

namespace {

constexpr size_t kShownUnits = 4;

}  // namespace

void RankerRecord::Set(const engine::Json& rankdata) {
  rank = JsonReader::ToInt(rankdata, "rank");
  isme = JsonReader::ToBool(rankdata, "isme");
  // isme must already be read, since it decides the masking.
  name = MaskName(JsonReader::Shorten(JsonReader::ToString(rankdata, "name"), kNameCharacters), isme,
                  RealTimeRankManager::OptionNameHide);
  score = JsonReader::ToLong(rankdata, "score");
}

std::string RankerRecord::MaskName(const std::string& name, bool isme, bool hide) {
  if (isme) return name.empty() ? "★★★" : name;
  if (name.empty()) return "player***";
  if (!hide) return name;
  // Characters beyond the basic plane take two UTF-16 units (four UTF-8 bytes).
  size_t units = 0, bytes = 0, keep = 0;
  while (bytes < name.size()) {
    size_t length = JsonReader::CharacterBytes(name, bytes);
    units += length == 4 ? 2 : 1;
    bytes += length;
    // keep stays at the last character boundary within the limit: after "abc", a four-byte
    // character makes five units, so the result is "abc***".
    if (units <= kShownUnits) keep = bytes;
  }
  if (units <= kShownUnits) return name;
  return name.substr(0, keep) + "***";
}
