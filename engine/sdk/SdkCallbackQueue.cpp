#include "engine/sdk/SdkCallbackQueue.h"

#include "engine/core/ErrorBoundary.h"
#include "engine/time/Time.h"

namespace engine {

void SdkCallbackQueue::Post(std::function<void()> fn, const void* sender) {
  calls_.push_back({time_.FrameCount(), sender, std::move(fn)});
}

void SdkCallbackQueue::Cancel(const void* sender) {
  std::erase_if(calls_, [sender](const Call& c) { return c.sender == sender; });
}

void SdkCallbackQueue::Deliver() {
  // One at a time from the front: a call may post more (they wait for the
  // next frame) or cancel others (they never run).
  const uint64_t frame = time_.FrameCount();
  while (!calls_.empty() && calls_.front().frame < frame) {
    std::function<void()> fn = std::move(calls_.front().fn);
    calls_.erase(calls_.begin());
    ErrorBoundary::Run("a platform service's notification", nullptr, fn);
  }
}

}  // namespace engine
