/*
 * Keeps running totals that request threads add to through the two Count methods, and prints them
 * on demand. One mutex covers both sides, so a page never shows a request half counted.
 */
#include "tools/ServiceMetrics.h"

#include <sstream>

void ServiceMetrics::Count(const std::string& endpoint, const std::string& result, double seconds) {
  std::lock_guard lock(mutex_);
  ++requests_[{endpoint, result}];
  Latency& latency = latency_[endpoint];
  // Buckets are cumulative, as Prometheus expects: 0.003 s raises the 0.005 bucket and all eight
  // above it.
  for (size_t i = 0; i < kBuckets.size(); ++i)
    if (seconds <= kBuckets[i]) ++latency.buckets[i];
  ++latency.count;
  latency.sum += seconds;
}

void ServiceMetrics::CountStoreError() {
  std::lock_guard lock(mutex_);
  ++storeErrors_;
}

// Endpoint and result go into the labels unescaped, so callers must pass names without quotes,
// backslashes or line breaks.
std::string ServiceMetrics::Text() const {
  std::lock_guard lock(mutex_);
  std::ostringstream out;
  out << "# HELP globelle_requests_total Requests answered, by endpoint and result (ok or the error code).\n"
      << "# TYPE globelle_requests_total counter\n";
  for (const auto& [key, count] : requests_)
    out << "globelle_requests_total{endpoint=\"" << key.first << "\",result=\"" << key.second << "\"} " << count
        << "\n";
  out << "# HELP globelle_request_seconds Time from a request's arrival to its answer.\n"
      << "# TYPE globelle_request_seconds histogram\n";
  for (const auto& [endpoint, latency] : latency_) {
    for (size_t i = 0; i < kBuckets.size(); ++i)
      out << "globelle_request_seconds_bucket{endpoint=\"" << endpoint << "\",le=\"" << kBuckets[i] << "\"} "
          << latency.buckets[i] << "\n";
    // Requests slower than the last bound appear only in +Inf, which must equal the count.
    out << "globelle_request_seconds_bucket{endpoint=\"" << endpoint << "\",le=\"+Inf\"} " << latency.count << "\n"
        << "globelle_request_seconds_sum{endpoint=\"" << endpoint << "\"} " << latency.sum << "\n"
        << "globelle_request_seconds_count{endpoint=\"" << endpoint << "\"} " << latency.count << "\n";
  }
  out << "# HELP globelle_store_errors_total Requests the store failed to answer.\n"
      << "# TYPE globelle_store_errors_total counter\n"
      << "globelle_store_errors_total " << storeErrors_ << "\n";
  return out.str();
}
