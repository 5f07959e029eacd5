// A ranking answer on any text, read as the ranking client reads it: a text
// that is not JSON fails to parse, anything else is applied without a crash,
// and it either succeeds with exactly the rows it lists, or fails with a
// text and leaves the rows as they were.
// Every typed reader also reads every member, as the answers' readers may.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "web/JsonReader.h"
#include "web/RealTimeRankManager.h"

namespace {
engine::Engine& FuzzEngine() {
  static std::unique_ptr<engine::Engine> engine = [] {
    engine::Log::SetEcho(false);
    engine::EngineOptions options;
    options.assets = "";
    return std::make_unique<engine::Engine>(std::move(options));
  }();
  return *engine;
}

void ReadEveryWay(const engine::Json& value) {
  JsonReader::ToString(value);
  JsonReader::ToInt(value);
  JsonReader::ToLong(value);
  JsonReader::ToFloat(value);
  JsonReader::ToFloat(value, 3);
  if (!value.is_object()) return;
  for (const auto& [name, member] : value.items()) {
    JsonReader::ContainsKey(value, name);
    JsonReader::ToBool(value, name);
    JsonReader::ToDateTime(value, name);
    ReadEveryWay(member);
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEngine();
  engine::Json answer;
  try {
    answer = JsonReader::GetJsonData(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const engine::Json::exception&) {
    return 0;  // "invalid json: ..." to the caller
  }
  ReadEveryWay(answer);

  static RealTimeRankManager* ranking = [] {
    engine::Statics::ResetAll();
    RealTimeRankManager::Init("fuzz", "ZGV2LWtleS0xMjM0NTY3OA==");
    return RealTimeRankManager::Instance();
  }();
  int rowsBefore = RealTimeRankManager::GetRankCount();
  bool succeeded = false, failed = false;
  ranking->ApplyAnswer(
      answer, [&] { succeeded = true; }, [&](const std::string& text) { failed = !text.empty(); });
  if (succeeded == failed) std::abort();  // exactly one callback, a failure with a text
  if (failed && RealTimeRankManager::GetRankCount() != rowsBefore) std::abort();  // a failed answer changed the rows
  if (succeeded && JsonReader::ContainsKey(answer, "rank") &&
      RealTimeRankManager::GetRankCount() != static_cast<int>(answer["rank"].size()))
    std::abort();  // rows lost or made up
  return 0;
}
