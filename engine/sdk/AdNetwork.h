// A placement-based ad network, as the game's video ad adapter sees it: it
// serves ads by placement name (a skippable video, a rewarded video, a
// banner) and tells its listeners what happened. A real SDK's adapter and
// the engine's stand-in implement it alike. Notifications arrive on the
// main thread during a frame, never inside the call that caused them.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class AdNetwork {
 public:
  // How a shown placement ended.
  enum class ShowResult { Failed, Skipped, Finished };
  // What a placement has for its next show: an ad, a load under way, or
  // nothing: the network had no ad to give, or its load failed (neither is
  // tried again until the placement is shown).
  enum class PlacementState { Ready, Waiting, NoFill, NotAvailable };
  // Where the banner sits; the numbers are the network's own.
  enum class BannerPosition {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    BottomLeft = 3,
    BottomCenter = 4,
    BottomRight = 5,
    Center = 6
  };

  class Listener {
   public:
    virtual ~Listener() = default;
    // The placement has an ad to show.
    virtual void OnAdReady(const std::string& placement) = 0;
    // Its ad went on screen.
    virtual void OnAdStarted(const std::string& placement) = 0;
    // Its ad was watched to the end, skipped, or could not be shown.
    virtual void OnAdFinished(const std::string& placement, ShowResult result) = 0;
    // Something went wrong (no ad to load, a show that could not happen).
    virtual void OnAdError(const std::string& message) = 0;
  };

  virtual ~AdNetwork() = default;

  // Listeners must be removed before they go away.
  virtual void AddListener(Listener* listener) = 0;
  virtual void RemoveListener(Listener* listener) = 0;
  // Starts the SDK for the game's ID at the network; placements begin to load.
  virtual void Initialize(const std::string& gameId, bool testMode) = 0;
  // Hands the network a setting such as a consent: category "gdpr", key "consent", value "false".
  virtual void SetMetaData(const std::string& category, const std::string& key, const std::string& value) = 0;
  virtual bool IsReady(std::string_view placement) const = 0;
  virtual PlacementState GetPlacementState(std::string_view placement) const = 0;
  // Shows the placement's ad; the listeners hear how it went.
  virtual void Show(std::string_view placement) = 0;
  // Takes effect at the next ShowBanner.
  virtual void SetBannerPosition(BannerPosition position) = 0;
  virtual void ShowBanner(std::string_view placement) = 0;
  // Takes the banner off the screen but keeps it loaded for the next ShowBanner.
  virtual void HideBanner() = 0;
};

}  // namespace engine
