// A ranking service on 127.0.0.1 for the tests of its clients: autojoin, get
// and put under /realrank/v1/ each answer the JSON text the test last set
// for them, and every request is kept for the test to look at.
#pragma once

#include <map>
#include <mutex>
#include <string>

#include "tests/support/LocalHttpServer.h"

namespace testing_support {

class RankServiceAnswers {
 public:
  RankServiceAnswers();
  // What an endpoint ("autojoin", "get", "put") answers from now on.
  void Answer(const std::string& endpoint, const std::string& json);
  // The address the client's webServerAddress takes.
  std::string Address() const { return server.Url("/realrank/v1/"); }

  LocalHttpServer server;

 private:
  std::mutex mutex_;
  std::map<std::string, std::string> answers_;
};

}  // namespace testing_support
