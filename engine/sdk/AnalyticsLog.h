// Where the analytics stand-ins send their events: one JSON line per event,
//   {"time":"2024-05-01T12:34:56.789Z","service":"...","event":"...","params":{...}}
// appended to analytics.jsonl in the data folder. The frame thread only
// formats the line and queues it; a writer thread of its own appends and
// flushes it, so an event never waits for the disk during a frame, and a
// line reaches the file within moments (a crash loses at most the lines of
// that moment). A build without threads (the browser's) appends in place.
// Without a data folder nothing is written; a file that
// cannot be opened is reported once in the log.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/net/Json.h"

namespace engine {

class AnalyticsLog {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";

  // Empty: the events go nowhere.
  explicit AnalyticsLog(const std::filesystem::path& dataDir);
  // Writes every queued line before it returns.
  ~AnalyticsLog();
  AnalyticsLog(const AnalyticsLog&) = delete;
  AnalyticsLog& operator=(const AnalyticsLog&) = delete;

  // params must be a JSON object (an empty one when the event has none).
  void Append(std::string_view service, std::string_view event, const Json& params);
  // Waits until every line appended so far is in the file (for readers of it).
  void Flush();
  // The file the lines go to; empty when there is none.
  const std::filesystem::path& File() const { return file_; }

 private:
  // The writer thread's loop.
  void Write();
  // Appends lines to the file, opening it the first time.
  void WriteBatch(const std::vector<std::string>& batch);
  // On the frame thread: the writer's failure to open the file, logged once.
  void ReportFailure();

  std::filesystem::path file_;
  // Written by the writer thread only (or by Append where there is none).
  std::ofstream out_;
  std::mutex mutex_;
  std::condition_variable wake_, written_;
  std::vector<std::string> queue_;
  uint64_t queued_ = 0, done_ = 0;
  bool stopping_ = false;
  std::atomic<bool> failed_ = false;
  bool reported_ = false;
  // Started with the first line.
  std::thread writer_;
};

}  // namespace engine
