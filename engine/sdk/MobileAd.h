// One ad object of the mobile ad SDK, made by MobileAds: a banner view, an
// interstitial or a rewarded ad, known by its unit ID. The game sets the
// handlers it cares about, loads the ad and shows it; the SDK behind it
// runs the handlers on the main thread during a frame. Destroy (or the
// destructor) ends it: no handler runs after that.
#pragma once

#include <functional>
#include <string>

namespace engine {

class MobileAds;

class MobileAd {
 public:
  enum class Format { Banner, Interstitial, Rewarded };
  // Where a banner view sits; the numbers are the SDK's own.
  enum class Position { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };
  // A banner's size in density-independent pixels; the default is the standard banner.
  struct Size {
    int width = 320, height = 50;
  };

  // Size and position matter to banner views only.
  MobileAd(MobileAds& sdk, Format format, std::string unitId, Size size, Position position)
      : sdk_(&sdk), format_(format), unitId_(std::move(unitId)), size_(size), position_(position) {}
  ~MobileAd() { Destroy(); }
  MobileAd(const MobileAd&) = delete;
  MobileAd& operator=(const MobileAd&) = delete;

  Format GetFormat() const { return format_; }
  const std::string& UnitId() const { return unitId_; }
  Size GetSize() const { return size_; }
  Position GetPosition() const { return position_; }

  // Each replaces the handler set before; an empty one removes it.
  void OnLoaded(std::function<void()> handler) { onLoaded_ = std::move(handler); }
  void OnFailedToLoad(std::function<void(const std::string&)> handler) { onFailedToLoad_ = std::move(handler); }
  // An interstitial or rewarded ad left the screen.
  void OnClosed(std::function<void()> handler) { onClosed_ = std::move(handler); }
  // A rewarded ad was watched far enough to earn its reward (before it closes).
  void OnRewardEarned(std::function<void()> handler) { onRewardEarned_ = std::move(handler); }

  // Asks the network for an ad (the SDK's default request).
  void Load();
  bool IsLoaded() const;
  // A banner view goes on screen (once loaded); a loaded interstitial or rewarded ad starts.
  void Show();
  // Takes a banner view off the screen, keeping it loaded.
  void Hide();
  void Destroy();

  // SDK side: runs the handlers.
  void NotifyLoaded() const;
  void NotifyFailedToLoad(const std::string& message) const;
  void NotifyClosed() const;
  void NotifyRewardEarned() const;

 private:
  MobileAds* sdk_;  // none once destroyed
  Format format_;
  std::string unitId_;
  Size size_;
  Position position_;
  std::function<void()> onLoaded_;
  std::function<void(const std::string&)> onFailedToLoad_;
  std::function<void()> onClosed_;
  std::function<void()> onRewardEarned_;
};

}  // namespace engine
