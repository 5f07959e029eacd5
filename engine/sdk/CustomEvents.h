// The engine's custom-event analytics service: named events, each with one
// named text parameter. A real service's adapter and the stand-in implement it.
#pragma once

#include <string_view>

namespace engine {

class CustomEvents {
 public:
  virtual ~CustomEvents() = default;
  // Queued or dropped by the service on its own; nothing comes back.
  virtual void CustomEvent(std::string_view name, std::string_view parameter, std::string_view value) = 0;
};

}  // namespace engine
