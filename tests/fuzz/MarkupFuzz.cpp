// Text markup on any string: it always splits into runs, and never shows
// more characters than it was given.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/ui/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  size_t shown = 0;
  for (const engine::TextRun& run : engine::Text::ParseMarkup(text, engine::Color::White(), false))
    shown += run.text.size();
  if (shown > size) std::abort();
  return 0;
}
