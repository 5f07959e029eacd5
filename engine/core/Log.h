// The debug log: plain text lines of three levels, echoed to standard error
// and, once the data folder is known, appended to the log file there.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Log {
 public:
  enum class Level { Info, Warning, Error };
  using Listener = std::function<void(Level, std::string_view)>;

  static void Info(std::string_view message) { Write(Level::Info, message); }
  static void Warning(std::string_view message) { Write(Level::Warning, message); }
  static void Error(std::string_view message) { Write(Level::Error, message); }
  static void Write(Level level, std::string_view message);

  // Appends every later line to this file (created when missing).
  static void OpenFile(const std::filesystem::path& file);
  static void CloseFile();
  // Standard error echo; tests that expect errors may silence it.
  static void SetEcho(bool echo);
  // One observer, for tests that assert on what was logged; empty to remove.
  static void SetListener(Listener listener);

  static const char* LevelName(Level level);

  // Bad input as a log line shows it: in double quotes, at most
  // kQuoteLimit characters (a longer text is cut where a character ends and
  // says how long it was), quotes, backslashes and control characters
  // escaped, so that a damaged 2 MB record costs one short line.
  static constexpr size_t kQuoteLimit = 200;
  static std::string Quote(std::string_view input);
};

}  // namespace engine
