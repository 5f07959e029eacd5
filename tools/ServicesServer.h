// The HTTP side of globelle-services: the game's requests handed to
// StandInServices, and around them what a service on the open network
// needs: bodies over 16 KB refused unread, a rate per client address, CORS
// for the game's web build on every answer (preflights and media too),
// GET /healthz (is the store there) and GET /metrics, one log line per
// request that names no token, key or body, and a stop that lets requests
// under way finish.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tools/RateLimiter.h"
#include "tools/StandInServices.h"

class ServicesServer {
 public:
  struct Settings {
    // Origins of the game's web build: exact ("https://play.example"), or
    // ending in ":*" for any port ("http://127.0.0.1:*").
    std::vector<std::string> corsOrigins = {"http://127.0.0.1:*"};
    RateLimiter::Rule perAddress{20, 60};
    // Threads answering; each holds one client's connection while it is open.
    int threads = 128;
    // How long an idle connection is kept open for the client's next
    // request (0: none kept); a stop waits for idle connections this long.
    int keepAliveSeconds = 2;
    // Request lines go here; none when null.
    std::FILE* log = stdout;
  };

  explicit ServicesServer(Settings settings);
  ~ServicesServer();
  ServicesServer(const ServicesServer&) = delete;
  ServicesServer& operator=(const ServicesServer&) = delete;

  // The port bound (a free one for 0), or -1.
  int Bind(const std::string& host, int port);
  // Answers until Stop, then returns once the requests under way are answered.
  void Listen(StandInServices& services, RankingStore& store);
  // From any thread.
  void Stop();
  // Accepts connections (Listen has started and Stop not come).
  bool Running() const;

  static bool OriginAllowed(const std::vector<std::string>& patterns, const std::string& origin);

  static constexpr size_t kMaxBodyBytes = 16 * 1024;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
