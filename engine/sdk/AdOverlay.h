// The ads the stand-in networks serve, drawn by the engine over everything:
// a canvas of its own, sorted after every other one, that holds the banner
// strips and, while a full-screen ad is up, a dimmed backdrop with the ad
// panel (its title, what is showing, a countdown and a close button that
// is there once the ad may be closed). A full-screen ad takes all input:
// the backdrop stops the pointer, the touches and the back key are hidden
// from the game below, and the back key closes the ad as its button would.
// Its objects are made the first time they are needed, as a root of the
// scene named "AdStandIn".
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Tracked.h"
#include "engine/core/Vector.h"

namespace engine {

class Button;
class Canvas;
class GameObject;
class Input;
class Scene;
struct Sprite;
class Text;
class Time;

class AdOverlay {
 public:
  // After every canvas of the game, whatever its order.
  static constexpr int kSortingOrder = 32000;
  // Canvas units per density-independent pixel of an ad size (720 across is a 360 dp phone).
  static constexpr float kUnitsPerDp = 2;

  enum class Kind { SkippableVideo, RewardedVideo, Interstitial };
  struct FullScreenAd {
    Kind kind = Kind::SkippableVideo;
    // Which ad it is, for the log, the tests and the dumps, in any language:
    // its network and placement ("network.rewardedVideo", "mobile.rewarded").
    // The panel names the kind under its title in the player's words.
    std::string slot{};
    // The countdown, in game seconds.
    float seconds = 10;
    // The close button is there from this second of the countdown on.
    float closableAfter = 0;
    // Runs when the player closes it: true once the countdown had ended.
    std::function<void(bool watchedToEnd)> onClosed{};
    // The SDK object showing it, for Dismiss.
    const void* owner = nullptr;
  };

  // The panel's and the banners' own words, in the player's language: the
  // game hands them over, and again when the language changes; until then
  // they are English. The two counts take the whole seconds left.
  struct Texts {
    std::string title = "Advertisement";
    std::string badge = "AD";
    std::string skip = "Skip";
    std::string close = "Close";
    std::string watchForReward = "Watch to the end to earn your reward.";
    std::string rewardEarned = "Reward earned! Close to collect it.";
    std::string skipNow = "You can skip this video now.";
    std::function<std::string(int)> skipIn = [](int s) { return "You can skip in " + std::to_string(s) + " s"; };
    std::string watched = "Thanks for watching!";
    std::function<std::string(int)> closeIn = [](int s) { return "You can close this in " + std::to_string(s) + " s"; };
    std::string waited = "Thanks for your patience!";
    // The kinds, under the panel's title, and the banners' label.
    std::string video = "Video";
    std::string rewardedVideo = "Rewarded video";
    std::string interstitial = "Interstitial ad";
    std::string banner = "Banner ad";
  };

  AdOverlay(Scene& scene, const Time& time) : scene_(scene), time_(time) {}
  AdOverlay(const AdOverlay&) = delete;
  AdOverlay& operator=(const AdOverlay&) = delete;

  // Puts the ad on screen at once; false when another one is up.
  bool Open(FullScreenAd ad);
  bool IsOpen() const { return open_; }
  // The slot of the ad up; empty when none is.
  std::string ShowingSlot() const { return open_ ? ad_.slot : std::string(); }
  // The slots of the banners on screen, sorted.
  std::vector<std::string> BannerSlots() const;
  // Whether the close button is there now.
  bool CanClose() const;
  // Game seconds left on the countdown (0 when none is up).
  float Remaining() const;
  // Closes the ad as its close button does; false while it may not be closed.
  bool Close();
  // Takes the owner's ad away without running its onClosed (its SDK object is gone).
  void Dismiss(const void* owner);

  // Shows (or moves) the owner's banner: a strip of sizeDp at the anchor,
  // given as fractions of the screen from its bottom-left corner; slot as
  // for a full-screen ad ("mobile.banner").
  void ShowBanner(const void* owner, const std::string& slot, Vec2 anchor, Vec2 sizeDp);
  // Takes the owner's banner off the screen; nothing when it has none.
  void HideBanner(const void* owner);

  // Relabels what is on screen at once.
  void SetTexts(Texts texts);

  // Engine side: a full-screen ad takes the back key and hides the touches.
  void TakeInput(Input& input);
  // Engine side: brings the countdown, caption and close button up to date.
  void Step();

 private:
  // The canvas, made (again, if the scene lost it) when first needed.
  GameObject& Root();
  void Build();
  void Refresh();
  float Elapsed() const;

  Scene& scene_;
  const Time& time_;
  ObjectRef<GameObject> root_;
  ObjectRef<Canvas> canvas_;
  ObjectRef<GameObject> fullScreen_;
  ObjectRef<GameObject> banners_;
  ObjectRef<Text> title_, subtitle_, countdown_, caption_, closeLabel_;
  ObjectRef<Button> close_;
  struct Banner {
    ObjectRef<GameObject> strip;
    std::string slot;
  };
  std::map<const void*, Banner> bannerStrips_;
  std::shared_ptr<Sprite> bannerSprite_;
  bool open_ = false;
  FullScreenAd ad_;
  Texts texts_;
  double openedAt_ = 0;
};

}  // namespace engine
