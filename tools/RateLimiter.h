// A token bucket per key (a player, an address): `burst` requests at once,
// then `perSecond` more each second. A refused request is answered at once
// with an error, never held back. The buckets live in the service instance:
// with N instances behind a balancer a client gets at most N times the rate.
#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

class RateLimiter {
 public:
  struct Rule {
    // 0: no limit.
    double perSecond = 0;
    double burst = 0;
  };
  using Clock = std::chrono::steady_clock;

  explicit RateLimiter(Rule rule) : rule_(rule) {}

  // True when the request may go on; counts it.
  bool Allow(const std::string& key, Clock::time_point now = Clock::now());

 private:
  struct Bucket {
    double tokens = 0;
    Clock::time_point at;
  };

  Rule rule_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
  Clock::time_point lastSweep_;
};
