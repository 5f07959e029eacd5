// Placeholder until the HTTP client lands.
#pragma once

namespace engine {

class HttpClient {
 public:
  void Poll() {}
};

}  // namespace engine
