// How the engine's stand-ins for the ad networks behave, so that every path
// the game must handle (an ad that is ready, one that never is, a load that
// fails, an empty inventory) can be seen on this machine and in the tests.
//
// The program starts from the environment variable GLOBELLE_ADS, a list of
// entries separated by ';' (Parse has the details):
//
//   GLOBELLE_ADS="network=ready:2; mobile.interstitial=fail:Network error; rewarded=6"
//
// Targets: network.<placement> (one placement of the placement network),
// network (all of its placements), mobile.banner, mobile.interstitial,
// mobile.rewarded, mobile (all three), all (both networks).
// Behaviours: ready (after the default second), ready:S (after S seconds),
// never (loads forever), nofill (the network has no ad to give),
// fail (a load error) or fail:MESSAGE.
// Lengths in seconds: video, skip (when a skippable video may be closed),
// rewarded, interstitial.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What one ad format answers when it is asked to load.
struct AdFill {
  enum class Mode { Ready, Never, NoFill, Fail };
  static constexpr const char* kNoFillMessage = "No fill";

  Mode mode = Mode::Ready;
  // Game seconds from the start of a load to its answer (ready, no fill, failure).
  float seconds = 1;
  // A failure's message; empty gives a generic one.
  std::string message{};

  // The text a failed or unfilled load reports.
  std::string FailureMessage() const;
};

struct AdStandInSettings {
  enum class Format { SkippableVideo, RewardedVideo, Banner };
  // A placement as the network's dashboard would define it.
  struct Placement {
    std::string name;
    Format format = Format::SkippableVideo;
    AdFill fill{};
  };

  // The game's placements at the placement network.
  std::vector<Placement> placements = {
      {"video", Format::SkippableVideo}, {"rewardedVideo", Format::RewardedVideo}, {"banner", Format::Banner}};
  AdFill mobileBanner, mobileInterstitial, mobileRewarded;

  // Countdowns of the full-screen ads, in game seconds.
  float videoSeconds = 10;
  // A skippable video shows its close button from this second on.
  float skipAfterSeconds = 5;
  float rewardedSeconds = 10;
  // An interstitial can be closed once its countdown ends.
  float interstitialSeconds = 5;

  // The placement of that name; none when the network does not know it.
  const Placement* FindPlacement(std::string_view name) const;

  // Applies the entries of a GLOBELLE_ADS text on top of these settings; an
  // entry that does not parse is skipped with a log line naming it.
  void Apply(std::string_view text);
  // The defaults with GLOBELLE_ADS applied, when it is set.
  static AdStandInSettings FromEnvironment();

 private:
  // One "target=value" entry; false when it does not parse.
  bool ApplyEntry(std::string_view target, std::string_view value);
  static std::optional<AdFill> ParseFill(std::string_view value);
};

}  // namespace engine
