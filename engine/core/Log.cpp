/*
 * Sends each log line to up to three places in turn: standard error, the open log file and one
 * listener. One process-wide state holds these targets, and its mutex is taken by the writer and
 * the setters alike. Quote touches none of it and only turns raw text into one bounded line.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>

namespace engine {

namespace {
struct LogState {
  std::ofstream file;
  bool echo = true;
  Log::Listener listener;
  // Worker threads (the settings writer, picture decoding) log too; a
  // listener may log in turn.
  std::recursive_mutex mutex;
};

LogState& State() {
  static LogState state;
  return state;
}
}  // namespace

const char* Log::LevelName(Level level) {
  switch (level) {
    case Level::Info: return "info";
    case Level::Warning: return "warning";
    case Level::Error: return "error";
  }
  return "info";
}

std::string Log::Quote(std::string_view input) {
  std::string quoted = "\"";
  size_t characters = 0, at = 0;
  for (; at < input.size(); ++at) {
    // Unsigned, because a negative char from 0x80 up would pass the control character test below.
    const unsigned char c = static_cast<unsigned char>(input[at]);
    // A UTF-8 continuation byte belongs to the character before it.
    if ((c & 0xC0) != 0x80 && characters++ == kQuoteLimit) break;
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7F) {
      // Backslash, x, two hex digits and the terminator: byte 0x1f fills all five.
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
      quoted += escaped;
    } else {
      quoted += static_cast<char>(c);
    }
  }
  quoted += '"';
  // Short of the end only after a cut: 200 letters pass whole, 201 lose the last.
  if (at < input.size()) quoted += "... (" + std::to_string(input.size()) + " bytes in all)";
  return quoted;
}

void Log::Write(Level level, std::string_view message) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.echo) std::cerr << "[" << LevelName(level) << "] " << message << "\n";
  if (s.file.is_open()) s.file << "[" << LevelName(level) << "] " << message << "\n" << std::flush;
  if (s.listener) s.listener(level, message);
}

void Log::OpenFile(const std::filesystem::path& file) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.file.close();
  s.file.open(file, std::ios::app);
  // Runs with the lock held, so Write locks the same mutex again; it skips the file, which is not
  // open.
  if (!s.file) Warning("cannot open the log file " + file.string());
}

void Log::CloseFile() {
  std::lock_guard lock(State().mutex);
  State().file.close();
}

void Log::SetEcho(bool echo) {
  std::lock_guard lock(State().mutex);
  State().echo = echo;
}

void Log::SetListener(Listener listener) {
  std::lock_guard lock(State().mutex);
  State().listener = std::move(listener);
}

}  // namespace engine
