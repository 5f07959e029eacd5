#include "engine/sdk/AnalyticsLog.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "engine/core/Log.h"

namespace engine {

namespace {

// The current UTC time in ISO 8601 with milliseconds: 2024-05-01T12:34:56.789Z.
std::string UtcNow() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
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

void AnalyticsLog::Append(std::string_view service, std::string_view event, const Json& params) {
  if (file_.empty() || failed_) return;
  if (!out_.is_open()) {
    out_.open(file_, std::ios::app | std::ios::binary);
    if (!out_) {
      failed_ = true;
      Log::Warning("analytics: cannot open " + file_.string() + "; events are not recorded");
      return;
    }
  }
  Json line = Json::object();
  line["time"] = UtcNow();
  line["service"] = std::string(service);
  line["event"] = std::string(event);
  line["params"] = params.is_object() ? params : Json::object();
  // Texts from the game that are not UTF-8 are written with replacement
  // characters rather than lost or left to break the line.
  out_ << line.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n' << std::flush;
}

}  // namespace engine
