/*
 * Registers the three endpoints before the server starts; their handlers and Answer share the map
 * of answers under one mutex.
 */
#include "tests/support/RankServiceAnswers.h"

namespace testing_support {

RankServiceAnswers::RankServiceAnswers() {
  for (const char* endpoint : {"autojoin", "get", "put"}) {
    std::string name = endpoint;
    server.On("/realrank/v1/" + name, [this, name](const LocalHttpServer::Request&) {
      std::lock_guard lock(mutex_);
      // An endpoint with no answer set replies 200 with an empty body.
      return LocalHttpServer::Reply{200, answers_[name], "application/json"};
    });
  }
  server.Start();
}

void RankServiceAnswers::Answer(const std::string& endpoint, const std::string& json) {
  std::lock_guard lock(mutex_);
  answers_[endpoint] = json;
}

}  // namespace testing_support
