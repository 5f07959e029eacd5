#include "web/RankerRecord.h"

#include "web/JsonReader.h"
#include "web/RealTimeRankManager.h"

namespace {

constexpr size_t kShownUnits = 4;

// Bytes of the UTF-8 sequence that starts with this byte (1 for a stray one).
size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

void RankerRecord::Set(const engine::Json& rankdata) {
  rank = JsonReader::ToInt(rankdata, "rank");
  isme = JsonReader::ToBool(rankdata, "isme");
  name = MaskName(JsonReader::ToString(rankdata, "name"), isme, RealTimeRankManager::OptionNameHide);
  score = JsonReader::ToLong(rankdata, "score");
}

std::string RankerRecord::MaskName(const std::string& name, bool isme, bool hide) {
  if (isme) return name.empty() ? "★★★" : name;
  if (name.empty()) return "player***";
  if (!hide) return name;
  // Characters beyond the basic plane take two UTF-16 units (four UTF-8 bytes).
  size_t units = 0, bytes = 0, keep = 0;
  while (bytes < name.size()) {
    size_t length = SequenceLength(static_cast<unsigned char>(name[bytes]));
    units += length == 4 ? 2 : 1;
    bytes += length;
    if (units <= kShownUnits) keep = std::min(bytes, name.size());
  }
  if (units <= kShownUnits) return name;
  return name.substr(0, keep) + "***";
}
