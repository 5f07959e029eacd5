// The JSON tree the game's web clients read and write. Members keep the order
// they were written or received in, so a request goes out exactly as built.
#pragma once

#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::ordered_json;

}  // namespace engine
