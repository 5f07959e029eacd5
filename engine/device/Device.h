// Placeholder until the device services land.
#pragma once

namespace engine {

class Device {
 public:
  virtual ~Device() = default;
};

}  // namespace engine
