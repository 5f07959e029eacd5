/*
 * Spends one token per request from the key's bucket and refills it by the time elapsed when that
 * key asks again, so no timer is needed.
 */
#include "tools/RateLimiter.h"

#include <algorithm>

bool RateLimiter::Allow(const std::string& key, Clock::time_point now) {
  if (rule_.perSecond <= 0) return true;
  std::lock_guard lock(mutex_);
  // Buckets that have filled up again hold nothing worth keeping.
  auto full = std::chrono::duration<double>(rule_.burst / rule_.perSecond);
  if (now - lastSweep_ > std::chrono::minutes(1)) {
    std::erase_if(buckets_, [&](const auto& entry) { return now - entry.second.at > full; });
    lastSweep_ = now;
  }
  auto [it, fresh] = buckets_.try_emplace(key, Bucket{rule_.burst, now});
  Bucket& bucket = it->second;
  if (!fresh) {
    double refill = std::chrono::duration<double>(now - bucket.at).count() * rule_.perSecond;
    // With burst 5 and perSecond 2, a bucket left at 0.5 and asked 1 s later holds 2.5 here, then
    // 1.5.
    bucket.tokens = std::min(rule_.burst, bucket.tokens + refill);
    bucket.at = now;
  }
  if (bucket.tokens < 1) return false;
  bucket.tokens -= 1;
  return true;
}
