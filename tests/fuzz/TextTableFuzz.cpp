// Text tables of any bytes: every line read is non-empty and holds no line
// end, and the lines never add up to more than the bytes they came from.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "text/LangManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  size_t total = 0;
  for (const std::string& line : LangManager::ParseTable(bytes)) {
    if (line.empty() || line.find_first_of("\r\n") != std::string::npos) std::abort();
    total += line.size();
    if (LangManager::FillIn(line, "7").size() > line.size()) std::abort();
  }
  if (total > size) std::abort();
  return 0;
}
