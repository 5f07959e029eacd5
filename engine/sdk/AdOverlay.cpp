#include "engine/sdk/AdOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/input/Camera.h"
#include "engine/input/Input.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/Texture.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Layout below is in units of this portrait screen; Step decides whether its width or its height
// is fitted to the window.
constexpr Vec2 kReference{720, 1280};
// Matches the viewBox of kPanelSvg, so one canvas unit is one unit of the picture and label
// offsets can be read off it; change both together.
constexpr Vec2 kPanelSize{600, 780};
constexpr Color kInk{0.043f, 0.224f, 0.329f};   // #0B3954, the game's deep blue
constexpr Color kOrange{1.0f, 0.624f, 0.263f};  // #FF9F43

// The panel: a warm card with an orange header and, in the middle, a little
// landscape where the advert's picture would play. Drawn at the panel's size
// in canvas units, so it is rasterised sharp at any screen size.
constexpr const char* kPanelSvg =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="600" height="780" viewBox="0 0 600 780">
<defs>
<linearGradient id="head" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#FFC27A"/><stop offset="1" stop-color="#FF9F43"/></linearGradient>
<linearGradient id="card" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#FFFBF3"/><stop offset="1" stop-color="#FBEBD0"/></linearGradient>
<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#8FDBFA"/><stop offset="1" stop-color="#D9F3FF"/></linearGradient>
</defs>
<rect x="10" y="18" width="580" height="756" rx="44" ry="44" fill="#0B3954" opacity="0.28"/>
<rect x="4" y="4" width="592" height="756" rx="44" ry="44" fill="url(#card)"/>
<path d="M4 48 A44 44 0 0 1 48 4 L552 4 A44 44 0 0 1 596 48 L596 134 L4 134 Z" fill="url(#head)"/>
<rect x="44" y="12" width="512" height="20" rx="10" ry="10" fill="#FFFFFF" opacity="0.3"/>
<rect x="50" y="190" width="500" height="330" rx="28" ry="28" fill="url(#sky)"/>
<circle cx="468" cy="250" r="30" fill="#FFE07A"/>
<ellipse cx="150" cy="250" rx="52" ry="18" fill="#FFFFFF" opacity="0.9"/>
<ellipse cx="188" cy="238" rx="34" ry="20" fill="#FFFFFF" opacity="0.9"/>
<path d="M50 440 Q170 360 300 430 Q420 370 550 420 L550 492 A28 28 0 0 1 522 520 L78 520 A28 28 0 0 1 50 492 Z" fill="#7BC86C"/>
<path d="M50 480 Q200 430 330 482 Q450 450 550 474 L550 492 A28 28 0 0 1 522 520 L78 520 A28 28 0 0 1 50 492 Z" fill="#4FA65B"/>
<circle cx="300" cy="355" r="66" fill="#0B3954" opacity="0.18"/>
<circle cx="300" cy="351" r="62" fill="#FFFFFF" opacity="0.92"/>
<circle cx="300" cy="351" r="62" fill="none" stroke="#FF9F43" stroke-width="6"/>
</svg>)svg";

// The close button: an orange pill, like the game's own plates.
constexpr const char* kButtonSvg =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="280" height="100" viewBox="0 0 280 100">
<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#FFC27A"/><stop offset="1" stop-color="#FF9F43"/></linearGradient></defs>
<rect x="4" y="8" width="272" height="90" rx="45" ry="45" fill="#0B3954" opacity="0.22"/>
<rect x="4" y="2" width="272" height="90" rx="45" ry="45" fill="#D9771C"/>
<rect x="8" y="5" width="264" height="80" rx="41" ry="41" fill="url(#g)"/>
<rect x="31" y="11" width="218" height="20" rx="10" ry="10" fill="#FFFFFF" opacity="0.25"/>
</svg>)svg";

// A banner strip of the standard 320 x 50 shape: white, an orange edge and an "AD" badge.
constexpr const char* kBannerSvg =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="640" height="100" viewBox="0 0 640 100">
<rect x="3" y="3" width="634" height="94" rx="18" ry="18" fill="#FFFBF3" stroke="#FF9F43" stroke-width="4"/>
<rect x="18" y="28" width="64" height="44" rx="10" ry="10" fill="#FF9F43"/>
</svg>)svg";

std::shared_ptr<Sprite> SvgSprite(const char* name, const char* svg) {
  std::string text(svg);
  auto texture = Texture::FromSvg(name, std::vector<uint8_t>(text.begin(), text.end()));
  return texture ? Sprite::Whole(texture) : nullptr;
}

// The position is an offset from the anchor point in the parent, with y pointing up, so parts hung
// from the panel's top edge have a negative y.
GameObject* Box(Scene& scene, const char* name, GameObject* parent, Vec2 anchor, Vec2 size, Vec2 position = {}) {
  GameObject* o = scene.CreateObject(name, parent);
  auto* rect = o->AddComponent<RectTransform>();
  rect->SetAnchorsAndSize(anchor, size);
  rect->AnchoredPosition(position);
  return o;
}

Text* Label(Scene& scene, const char* name, GameObject* parent, Vec2 position, Vec2 size, float fontSize, Color color,
            bool bold = false) {
  GameObject* o = Box(scene, name, parent, {0.5f, 1}, size, position);
  auto* text = o->AddComponent<Text>();
  text->FontSize(fontSize);
  text->Color(color);
  text->Bold(bold);
  return text;
}

// Whole seconds left, as a countdown shows them: 9.2 s left reads 10.
int CeilSeconds(float seconds) { return static_cast<int>(std::ceil(std::max(0.0f, seconds) - 1e-4f)); }

}  // namespace

// Call this before using the panel's parts: it rebuilds them if the scene has destroyed the root.
GameObject& AdOverlay::Root() {
  if (!root_) Build();
  return *root_;
}

void AdOverlay::Build() {
  GameObject* root = scene_.CreateObject("AdStandIn");
  root_ = root;
  auto* canvas = root->AddComponent<Canvas>();
  canvas->ReferenceResolution(kReference);
  canvas->SortingOrder(kSortingOrder);
  canvas_ = canvas;
  // Strips of an earlier build hung under the old root, so their records are dropped and their
  // owners must call ShowBanner again.
  bannerStrips_.clear();

  GameObject* banners = scene_.CreateObject("AdBanners", root);
  banners->AddComponent<RectTransform>()->Stretch();
  banners_ = banners;

  GameObject* full = scene_.CreateObject("AdFullScreen", root);
  full->AddComponent<RectTransform>()->Stretch();
  fullScreen_ = full;
  GameObject* backdrop = scene_.CreateObject("AdBackdrop", full);
  backdrop->AddComponent<RectTransform>()->Stretch();
  backdrop->AddComponent<Image>()->Color(Color(0.02f, 0.07f, 0.12f, 0.78f));

  GameObject* panel = Box(scene_, "AdPanel", full, {0.5f, 0.5f}, kPanelSize);
  panel->AddComponent<Image>()->Sprite(SvgSprite("AdStandIn/panel", kPanelSvg));
  // Offsets follow the picture: the header spans y 4 to 134, whose middle is 69, and the white
  // disc behind the countdown is centred at 351.
  title_ = Label(scene_, "AdTitle", panel, {0, -69}, {520, 80}, 46, Color::White(), true);
  title_->Content(texts_.title);
  subtitle_ = Label(scene_, "AdSubtitle", panel, {0, -162}, {540, 48}, 26, Color(0.36f, 0.42f, 0.48f));
  countdown_ = Label(scene_, "AdCountdown", panel, {0, -351}, {120, 100}, 64, kInk, true);
  caption_ = Label(scene_, "AdCaption", panel, {0, -572}, {540, 84}, 30, kInk);

  GameObject* close = Box(scene_, "AdClose", panel, {0.5f, 1}, {280, 100}, {0, -680});
  close->AddComponent<Image>()->Sprite(SvgSprite("AdStandIn/button", kButtonSvg));
  auto* button = close->AddComponent<Button>();
  button->AddListener([this] { Close(); });
  close_ = button;
  // The shadow takes the bottom of the button picture, so its face, y 5 to 85, centres at 45
  // rather than 50; the label is raised 4 units to sit on it.
  GameObject* label = Box(scene_, "AdCloseLabel", close, {0.5f, 0.5f}, {260, 90}, {0, 4});
  auto* labelText = label->AddComponent<Text>();
  labelText->FontSize(38);
  labelText->Bold(true);
  closeLabel_ = labelText;
  full->SetActive(false);
}

// False means another ad is up: the new one is dropped and its onClosed is never called, so the
// caller must report the failure itself.
bool AdOverlay::Open(FullScreenAd ad) {
  if (open_) return false;
  Root();
  ad_ = std::move(ad);
  open_ = true;
  openedAt_ = time_.Now();
  fullScreen_->SetActive(true);
  Refresh();
  return true;
}

float AdOverlay::Elapsed() const { return open_ ? static_cast<float>(time_.Now() - openedAt_) : 0; }

// For a 15 s ad opened at 100, time 112 leaves 3 s, and 115 or later leaves 0.
float AdOverlay::Remaining() const { return open_ ? std::max(0.0f, ad_.seconds - Elapsed()) : 0; }

// The small margin absorbs float rounding at the boundary. The second test frees an ad that is
// shorter than its lock: with seconds 5 and closableAfter 10, it can be closed from 5 s on.
bool AdOverlay::CanClose() const { return open_ && (Elapsed() + 1e-4f >= ad_.closableAfter || Remaining() <= 0); }

bool AdOverlay::Close() {
  if (!CanClose()) return false;
  // Read before Dismiss, which clears open_ and so makes Remaining return 0; read afterwards,
  // every ad would count as watched. The callback is taken out first because Dismiss resets ad_,
  // and it runs last so that it can open another ad.
  const bool watched = Remaining() <= 0;
  std::function<void(bool)> onClosed = std::move(ad_.onClosed);
  Dismiss(ad_.owner);
  if (onClosed) onClosed(watched);
  return true;
}

// Ends the ad without calling onClosed. An ad that belongs to another owner is left alone.
void AdOverlay::Dismiss(const void* owner) {
  if (!open_ || ad_.owner != owner) return;
  open_ = false;
  ad_ = {};
  if (fullScreen_) fullScreen_->SetActive(false);
}

std::vector<std::string> AdOverlay::BannerSlots() const {
  std::vector<std::string> slots;
  for (const auto& [owner, banner] : bannerStrips_)
    if (banner.strip) slots.push_back(banner.slot);
  std::sort(slots.begin(), slots.end());
  return slots;
}

// A repeated call by the same owner reuses its strip with the new slot, anchor and size; a strip
// the scene has destroyed is made afresh.
void AdOverlay::ShowBanner(const void* owner, const std::string& slot, Vec2 anchor, Vec2 sizeDp) {
  Root();
  Banner& banner = bannerStrips_[owner];
  banner.slot = slot;
  ObjectRef<GameObject>& strip = banner.strip;
  if (!strip) {
    if (!bannerSprite_) bannerSprite_ = SvgSprite("AdStandIn/banner", kBannerSvg);
    GameObject* o = Box(scene_, "AdBanner", banners_.Get(), anchor, {});
    o->AddComponent<Image>()->Sprite(bannerSprite_);
    Label(scene_, "AdBannerBadge", o, {}, {}, 22, Color::White(), true)->Content(texts_.badge);
    Label(scene_, "AdBannerLabel", o, {}, {}, 26, kInk)->HorizontalAlign(Text::Align::Start);
    strip = o;
  }
  // The strip lies inside the screen at its anchor: a bottom banner's lower
  // edge on the screen's, a centred one centred. Badge and label follow the
  // strip's height, as they do on the 640 x 100 picture.
  const Vec2 size = sizeDp * kUnitsPerDp;
  auto* rect = strip->GetComponent<RectTransform>();
  rect->SetAnchorsAndSize(anchor, size);
  rect->Pivot(anchor);
  rect->AnchoredPosition({});
  GameObject* badge = strip->FindChild("AdBannerBadge");
  // Fractions of the picture's height of 100: its badge is 64 x 44 and centred at x 50, so a strip
  // 100 high gets exactly that.
  badge->GetComponent<RectTransform>()->SetAnchorsAndSize({0, 0.5f}, {size.y * 0.64f, size.y * 0.44f});
  badge->GetComponent<RectTransform>()->AnchoredPosition({size.y * 0.5f, 0});
  GameObject* text = strip->FindChild("AdBannerLabel");
  auto* textRect = text->GetComponent<RectTransform>();
  // The label begins one strip height in, past the badge, and stops a tenth of the height before
  // the right edge: at 640 x 100 it runs from 100 to 630.
  textRect->SetAnchorsAndSize({0, 0.5f}, {size.x - size.y * 1.1f, size.y});
  textRect->Pivot({0, 0.5f});
  textRect->AnchoredPosition({size.y, 0});
  text->GetComponent<Text>()->Content(texts_.banner);
}

void AdOverlay::HideBanner(const void* owner) {
  auto it = bannerStrips_.find(owner);
  if (it == bannerStrips_.end()) return;
  if (it->second.strip) scene_.Destroy(it->second.strip.Get());
  bannerStrips_.erase(it);
}

// Refresh does not touch the title or the banner texts, so live ones are updated here. A closed
// panel needs nothing more, since Open refreshes it.
void AdOverlay::SetTexts(Texts texts) {
  texts_ = std::move(texts);
  if (title_) title_->Content(texts_.title);
  for (auto& [owner, banner] : bannerStrips_) {
    if (!banner.strip) continue;
    if (GameObject* badge = banner.strip->FindChild("AdBannerBadge"))
      badge->GetComponent<Text>()->Content(texts_.badge);
    if (GameObject* label = banner.strip->FindChild("AdBannerLabel"))
      label->GetComponent<Text>()->Content(texts_.banner);
  }
  if (open_ && root_) Refresh();
}

void AdOverlay::TakeInput(Input& input) {
  if (!open_) return;
  // Back works like the close button and does nothing before the ad can be closed. Input is
  // swallowed even on the frame that closes the ad, so the same key press goes no further.
  if (input.BackKeyUp()) Close();
  input.Swallow();
}

void AdOverlay::Step() {
  if (open_ && !root_) {
    // The scene lost the panel under the ad (everything was torn down): to
    // its network the ad ends as closed early, so nothing waits for it.
    std::function<void(bool)> onClosed = std::move(ad_.onClosed);
    // Cleared before the callback, which may open another ad and so rebuild the panel.
    open_ = false;
    ad_ = {};
    if (onClosed) onClosed(false);
  }
  if (!root_) return;
  // The whole reference screen stays in view: a window wider than a phone
  // fits the height instead of the width.
  if (Camera* camera = scene_.GetServices().mainCamera; camera && canvas_) {
    Vec2 screen = camera->ScreenSize();
    // Compares aspect ratios without dividing: 1920 x 1080 gives 2457600 > 777600, so the height
    // is matched (1); 1080 x 2400 gives 1382400 against 1728000, so the width is (0).
    float match = screen.x * kReference.y > screen.y * kReference.x ? 1.0f : 0.0f;
    if (canvas_->MatchWidthOrHeight() != match) canvas_->MatchWidthOrHeight(match);
  }
  if (open_) Refresh();
}

void AdOverlay::Refresh() {
  const float remaining = Remaining();
  const bool ended = remaining <= 0;
  const int left = CeilSeconds(remaining);
  // With closableAfter at 5 and 1.5 s gone, 3.5 s remain and the caption shows 4.
  const int skipIn = CeilSeconds(ad_.closableAfter - Elapsed());
  std::string caption, button, kind;
  switch (ad_.kind) {
    case Kind::RewardedVideo:
      kind = texts_.rewardedVideo;
      caption = ended ? texts_.rewardEarned : texts_.watchForReward;
      button = ended ? texts_.close : texts_.skip;
      break;
    case Kind::SkippableVideo:
      kind = texts_.video;
      caption = ended ? texts_.watched : CanClose() ? texts_.skipNow : texts_.skipIn(skipIn);
      button = ended ? texts_.close : texts_.skip;
      break;
    case Kind::Interstitial:
      kind = texts_.interstitial;
      caption = ended ? texts_.waited : texts_.closeIn(left);
      button = texts_.close;
      break;
  }
  subtitle_->Content(kind);
  // Once the countdown has run out a star takes its place, in the plates' orange.
  countdown_->Content(ended ? "\u2605" : std::to_string(left));
  countdown_->Color(ended ? kOrange : kInk);
  caption_->Content(caption);
  closeLabel_->Content(button);
  // The button is there only while Close would succeed, so it stays hidden until closableAfter has
  // passed or the ad has run out.
  close_->GetGameObject().SetActive(CanClose());
}

}  // namespace engine
