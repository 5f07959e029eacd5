// What GET /metrics shows, in Prometheus' text format: requests by endpoint
// and result, how long they took (a histogram per endpoint), and how often
// the store failed. Counted since the instance started.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>

class ServiceMetrics {
 public:
  void Count(const std::string& endpoint, const std::string& result, double seconds);
  void CountStoreError();
  std::string Text() const;

  // Upper bounds of the latency buckets, in seconds.
  static constexpr std::array<double, 12> kBuckets = {0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025,
                                                      0.05,   0.1,   0.25,   0.5,   1,    2.5};

 private:
  struct Latency {
    std::array<uint64_t, kBuckets.size()> buckets{};
    uint64_t count = 0;
    double sum = 0;
  };

  mutable std::mutex mutex_;
  std::map<std::pair<std::string, std::string>, uint64_t> requests_;
  std::map<std::string, Latency> latency_;
  uint64_t storeErrors_ = 0;
};
