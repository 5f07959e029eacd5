/*
 * Passes each request on to the SDK object that made this ad, for as long as the pointer to it is
 * set. Once Destroy has cleared it, Load, Show and Hide only log a warning and IsLoaded answers
 * false.
 */
#include "engine/sdk/MobileAd.h"

#include "engine/core/Log.h"
#include "engine/sdk/MobileAds.h"

namespace engine {

namespace {
void WarnDestroyed(const std::string& unitId) {
  Log::Warning("mobile ads: the ad object of unit " + unitId + " was destroyed; the call is ignored");
}
}  // namespace

void MobileAd::Load() {
  if (!sdk_) return WarnDestroyed(unitId_);
  sdk_->Load(*this);
}

bool MobileAd::IsLoaded() const { return sdk_ && sdk_->IsLoaded(*this); }

void MobileAd::Show() {
  if (!sdk_) return WarnDestroyed(unitId_);
  sdk_->Show(*this);
}

void MobileAd::Hide() {
  if (!sdk_) return WarnDestroyed(unitId_);
  sdk_->Hide(*this);
}

void MobileAd::Destroy() {
  if (!sdk_) return;
  // Released while the object is still whole; clearing the pointer then makes a second Destroy,
  // such as the destructor's, do nothing.
  sdk_->Release(*this);
  sdk_ = nullptr;
}

void MobileAd::NotifyLoaded() const {
  if (onLoaded_) onLoaded_();
}

void MobileAd::NotifyFailedToLoad(const std::string& message) const {
  if (onFailedToLoad_) onFailedToLoad_(message);
}

void MobileAd::NotifyClosed() const {
  if (onClosed_) onClosed_();
}

void MobileAd::NotifyRewardEarned() const {
  if (onRewardEarned_) onRewardEarned_();
}

}  // namespace engine
