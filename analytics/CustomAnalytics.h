// The custom-event analytics service as the game writes to it: one named
// event with one named text parameter.
#pragma once

#include <string_view>

class CustomAnalytics {
 public:
  // Sends the event `subject` with the single parameter name = msg; nothing
  // when no engine runs (the service belongs to it).
  static void WriteCustom(std::string_view subject, std::string_view name, std::string_view msg);
};
