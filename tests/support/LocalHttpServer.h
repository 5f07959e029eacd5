// A local HTTP server for tests of network clients: listens on 127.0.0.1 at
// a free port and answers from a background thread, recording every request
// it receives so a test can check what went out (or that nothing did).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

class LocalHttpServer {
 public:
  struct Request {
    std::string method;
    std::string path;
    // Names in lower case.
    std::map<std::string, std::string> headers;
    std::string body;
  };
  struct Reply {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain; charset=UTF-8";
  };
  // Runs on a server thread; anything it shares with the test needs care.
  using Handler = std::function<Reply(const Request&)>;

  // Binds the port; register handlers with On, then Start.
  LocalHttpServer();
  // Stops listening and waits for the server's threads.
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  // Answers every method on this path with the handler.
  void On(const std::string& path, Handler handler);
  // Serves from a background thread; returns once it accepts connections.
  void Start();
  // "http://127.0.0.1:<port>" followed by the path.
  std::string Url(const std::string& path) const;
  int Port() const;
  // The requests answered so far, in order.
  std::vector<Request> Received() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace testing_support
