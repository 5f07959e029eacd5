// The placement network as this machine serves it: placements load in game
// time as AdStandInSettings say (ready after some seconds, never, no fill, a
// failure), and a shown placement goes on the engine's own ad panel. A
// skippable video may be skipped after a few seconds; a rewarded one may be
// closed at any time and counts as finished only once its countdown has run
// out. After each showing the placement loads its next ad; a failed load is
// not tried again. Every listener call comes from the SDK step of a frame.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/sdk/AdNetwork.h"

namespace engine {

class AdOverlay;
class SdkCallbackQueue;
class Time;
struct AdStandInSettings;

class AdNetworkStandIn : public AdNetwork {
 public:
  struct MetaDataRecord {
    std::string category, key, value;
    bool operator==(const MetaDataRecord&) const = default;
  };

  AdNetworkStandIn(const AdStandInSettings& settings, AdOverlay& overlay, SdkCallbackQueue& callbacks, const Time& time)
      : settings_(settings), overlay_(overlay), callbacks_(callbacks), time_(time) {}

  void AddListener(Listener* listener) override;
  void RemoveListener(Listener* listener) override;
  void Initialize(const std::string& gameId, bool testMode) override;
  void SetMetaData(const std::string& category, const std::string& key, const std::string& value) override;
  bool IsReady(std::string_view placement) const override;
  PlacementState GetPlacementState(std::string_view placement) const override;
  void Show(std::string_view placement) override;
  void SetBannerPosition(BannerPosition position) override { bannerPosition_ = position; }
  void ShowBanner(std::string_view placement) override;
  void HideBanner() override;

  bool IsInitialized() const { return initialized_; }
  const std::string& GameId() const { return gameId_; }
  bool TestMode() const { return testMode_; }
  // Every metadata record handed over, in order.
  const std::vector<MetaDataRecord>& MetaData() const { return metaData_; }

  // Engine side: loads whose time has come answer the listeners.
  void Step();

 private:
  enum class State { Loading, Ready, NoFill, Failed, Showing };
  struct Placement {
    State state = State::Loading;
    double loadStartedAt = 0;
  };

  void StartLoad(const std::string& placement);
  // Tells the listeners, in a later frame, that the placement could not be shown.
  void Refuse(const std::string& placement, const std::string& problem);
  // Runs fn on every listener still registered when its turn comes.
  void Tell(const std::function<void(Listener&)>& fn);

  const AdStandInSettings& settings_;
  AdOverlay& overlay_;
  SdkCallbackQueue& callbacks_;
  const Time& time_;
  std::vector<Listener*> listeners_;
  bool initialized_ = false;
  std::string gameId_;
  bool testMode_ = false;
  std::vector<MetaDataRecord> metaData_;
  std::map<std::string, Placement, std::less<>> placements_;
  BannerPosition bannerPosition_ = BannerPosition::BottomCenter;
};

}  // namespace engine
