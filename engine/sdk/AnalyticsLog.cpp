/*
 * Records analytics events as JSON lines through a queue shared by the calling thread and one
 * writer thread. Append formats a line and queues it; Write takes the whole queue at once and
 * passes it to WriteBatch outside the lock, so disk work does not hold up Append. The mutex guards
 * the queue, the stop flag and the two counters, whose equality tells Flush that nothing is
 * outstanding.
 */
#include "engine/sdk/AnalyticsLog.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Threads.h"

namespace engine {

namespace {

// The current UTC time in ISO 8601 with milliseconds: 2024-05-01T12:34:56.789Z.
std::string UtcNow() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  // The count is since the epoch, so the remainder is the part within the second: 1714566896789
  // gives 789.
  const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
  return text;
}

}  // namespace

AnalyticsLog::AnalyticsLog(const std::filesystem::path& dataDir) {
  if (!dataDir.empty()) file_ = dataDir / kFileName;
}

AnalyticsLog::~AnalyticsLog() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock, so the writer cannot miss it between testing its condition and going to
    // sleep.
    stopping_ = true;
  }
  wake_.notify_one();
  if (writer_.joinable()) writer_.join();
}

void AnalyticsLog::Append(std::string_view service, std::string_view event, const Json& params) {
  if (file_.empty()) return;
  ReportFailure();
  if (failed_) return;
  Json line = Json::object();
  line["time"] = UtcNow();
  line["service"] = std::string(service);
  line["event"] = std::string(event);
  line["params"] = params.is_object() ? params : Json::object();
  // Texts from the game that are not UTF-8 are written with replacement
  // characters rather than lost or left to break the line.
  std::string text = line.dump(-1, ' ', false, Json::error_handler_t::replace);
  text += '\n';
  if (!Threads::Available()) {
    // One thread only (the browser): the line goes to the file at once.
    ++queued_;
    WriteBatch({std::move(text)});
    ++done_;
    ReportFailure();
    return;
  }
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(text));
    ++queued_;
    if (!writer_.joinable()) writer_ = std::thread([this] { Write(); });
  }
  wake_.notify_one();
}

void AnalyticsLog::Flush() {
  {
    std::unique_lock lock(mutex_);
    // Lines dropped after a failed open count as done too, so this wait ends even when the file
    // cannot be written.
    written_.wait(lock, [this] { return done_ == queued_; });
  }
  ReportFailure();
}

void AnalyticsLog::ReportFailure() {
  // The writer only sets the atomic failed_; reported_ is touched just here, on the caller's side,
  // and needs no lock.
  if (!failed_ || reported_) return;
  reported_ = true;
  Log::Warning("analytics: cannot open " + file_.string() + "; events are not recorded");
}

void AnalyticsLog::WriteBatch(const std::vector<std::string>& batch) {
  if (!out_.is_open() && !failed_) {
    // Append mode keeps the lines of earlier runs.
    out_.open(file_, std::ios::app | std::ios::binary);
    if (!out_) failed_ = true;
  }
  if (failed_) return;
  for (const std::string& text : batch) out_ << text;
  out_ << std::flush;
}

void AnalyticsLog::Write() {
  std::vector<std::string> batch;
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    // An empty queue here means stopping_ is set, so lines queued before the destructor ran are
    // written first.
    if (queue_.empty()) return;
    batch.swap(queue_);
    lock.unlock();
    WriteBatch(batch);
    const uint64_t count = batch.size();
    batch.clear();
    lock.lock();
    // Counted after the write, not at the swap: with 3 lines taken the queue is already empty, yet
    // Flush must still wait for them.
    done_ += count;
    written_.notify_all();
  }
}

}  // namespace engine
