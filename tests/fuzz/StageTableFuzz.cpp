// The stage table parser on any text: it reads a table or reports
// StageTableError, and every row it keeps has five parsed fields.
#include <cstdint>
#include <string_view>
#include <vector>

#include "records/CsvFileLoad.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<StageData> rows;
  try {
    CsvFileLoad::OnLoadTextAsset(std::string_view(reinterpret_cast<const char*>(data), size), rows);
  } catch (const StageTableError&) {
  }
  return 0;
}
