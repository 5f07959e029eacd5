// One row of a ranking list, with other players' names shortened.
#pragma once

#include <cstdint>
#include <string>

#include "engine/net/Json.h"

class RankerRecord {
 public:
  // A name from the service is cut to what a row's name column holds.
  static constexpr size_t kNameCharacters = 32;

  int32_t rank = 0;
  bool isme = false;
  std::string name;
  int64_t score = 0;

  // Reads "rank", "isme", "name" (at most kNameCharacters) and "score" of
  // one element; a missing one is a JSON reader error (engine::Json::exception).
  void Set(const engine::Json& rankdata);

  // The player's own row keeps its name ("★★★" when empty); another player's
  // empty name is "player***", and with `hide` a name longer than four
  // UTF-16 units keeps its first four, never splitting a character, and "***".
  static std::string MaskName(const std::string& name, bool isme, bool hide);
};
