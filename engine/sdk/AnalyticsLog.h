// Where the analytics stand-ins send their events: one JSON line per event,
//   {"time":"2024-05-01T12:34:56.789Z","service":"...","event":"...","params":{...}}
// appended to analytics.jsonl in the data folder and flushed at once, so a
// crash loses nothing already reported. Without a data folder nothing is
// written; a file that cannot be opened is reported once in the log.
#pragma once

#include <filesystem>
#include <fstream>
#include <string_view>

#include "engine/net/Json.h"

namespace engine {

class AnalyticsLog {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";

  // Empty: the events go nowhere.
  explicit AnalyticsLog(const std::filesystem::path& dataDir);

  // params must be a JSON object (an empty one when the event has none).
  void Append(std::string_view service, std::string_view event, const Json& params);
  // The file the lines go to; empty when there is none.
  const std::filesystem::path& File() const { return file_; }

 private:
  std::filesystem::path file_;
  std::ofstream out_;
  bool failed_ = false;
};

}  // namespace engine
