// The scripted driver's commands on any bytes: every line either parses
// into a command within the driver's bounds or is reported, never both;
// commands keep the order and numbers of their lines.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/ScriptDriver.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Log::SetEcho(false);
  std::string_view text(reinterpret_cast<const char*>(data), size);
  ScriptDriver driver = ScriptDriver::FromText(text, "fuzz");
  size_t lines = 1;
  for (char c : text) lines += c == '\n';
  if (driver.Commands().size() + driver.Errors().size() > lines) std::abort();
  int previous = 0;
  for (const ScriptCommand& c : driver.Commands()) {
    if (c.line <= previous || size_t(c.line) > lines) std::abort();
    previous = c.line;
    if (!std::isfinite(c.position.x) || !std::isfinite(c.position.y) || !std::isfinite(c.amount)) std::abort();
    if (std::fabs(c.position.x) > 100000 || std::fabs(c.position.y) > 100000 || std::fabs(c.amount) > 100000)
      std::abort();
    if (c.frames < 0 || c.frames > 1000000 || c.finger < 0 || c.finger > 99) std::abort();
    if (c.kind == ScriptCommand::Kind::Wait && (c.amount < 0 || c.amount > 3600)) std::abort();
    if ((c.kind == ScriptCommand::Kind::Screenshot || c.kind == ScriptCommand::Kind::Dump) && c.file.empty())
      std::abort();
  }
  return 0;
}
