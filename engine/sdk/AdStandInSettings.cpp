#include "engine/sdk/AdStandInSettings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"

namespace engine {

namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// A count of seconds, zero or more; none for anything else.
std::optional<float> ParseSeconds(std::string_view text) {
  float value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must fill the whole text: "2.5" passes, while "2s", " 2" and the empty text are
  // refused, as are negative, infinite and NaN values.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < 0) return {};
  return value;
}

}  // namespace

std::string AdFill::FailureMessage() const {
  if (mode == Mode::NoFill) return kNoFillMessage;
  return message.empty() ? "Internal error" : message;
}

// The pointer leads into the placements vector, so it holds only until that vector changes or
// these settings go away.
const AdStandInSettings::Placement* AdStandInSettings::FindPlacement(std::string_view name) const {
  for (const Placement& p : placements)
    if (p.name == name) return &p;
  return nullptr;
}

std::optional<AdFill> AdStandInSettings::ParseFill(std::string_view value) {
  std::string_view word = value.substr(0, value.find(':'));
  std::string_view rest = word.size() < value.size() ? value.substr(word.size() + 1) : std::string_view();
  // Tells "ready" from "ready:", whose empty rest is then refused as a number; "never:" and
  // "nofill:" are refused too.
  const bool hasRest = word.size() < value.size();
  AdFill fill;
  if (word == "ready") {
    if (hasRest) {
      std::optional<float> seconds = ParseSeconds(rest);
      if (!seconds) return {};
      fill.seconds = *seconds;
    }
  } else if (word == "never" && !hasRest) {
    fill.mode = AdFill::Mode::Never;
  } else if (word == "nofill" && !hasRest) {
    fill.mode = AdFill::Mode::NoFill;
  } else if (word == "fail") {
    fill.mode = AdFill::Mode::Fail;
    // Only the first colon splits the value, so "fail:Error: 5" keeps "Error: 5" as its message.
    fill.message = std::string(Trim(rest));
  } else {
    return {};
  }
  return fill;
}

bool AdStandInSettings::ApplyEntry(std::string_view target, std::string_view value) {
  if (target == "video" || target == "skip" || target == "rewarded" || target == "interstitial") {
    std::optional<float> seconds = ParseSeconds(value);
    if (!seconds) return false;
    float& length = target == "video"      ? videoSeconds
                    : target == "skip"     ? skipAfterSeconds
                    : target == "rewarded" ? rewardedSeconds
                                           : interstitialSeconds;
    length = *seconds;
    return true;
  }
  std::optional<AdFill> fill = ParseFill(value);
  if (!fill) return false;
  std::vector<AdFill*> targets;
  const bool all = target == "all";
  // "network." is 8 characters, so "network.video" is compared as "video". The collected pointers
  // stay good because nothing resizes the vector before they are used.
  for (Placement& p : placements)
    if (all || target == "network" || (target.starts_with("network.") && target.substr(8) == p.name))
      targets.push_back(&p.fill);
  if (all || target == "mobile") targets.insert(targets.end(), {&mobileBanner, &mobileInterstitial, &mobileRewarded});
  if (target == "mobile.banner") targets.push_back(&mobileBanner);
  if (target == "mobile.interstitial") targets.push_back(&mobileInterstitial);
  if (target == "mobile.rewarded") targets.push_back(&mobileRewarded);
  // The whole fill is replaced, its delay included: "never" after "ready:3" puts seconds back to
  // the default 1.
  for (AdFill* t : targets) *t = *fill;
  // An unknown target, or a placement name not in the list, collects nothing and so counts as not
  // parsed.
  return !targets.empty();
}

void AdStandInSettings::Apply(std::string_view text) {
  while (!text.empty()) {
    std::string_view entry = text.substr(0, text.find(';'));
    // Drops the entry and its ';'. The last entry has no ';' after it, so min keeps the count
    // within the text.
    text.remove_prefix(std::min(text.size(), entry.size() + 1));
    entry = Trim(entry);
    if (entry.empty()) continue;
    // Splits at the first '=', so a failure message may hold further ones, but never a ';'.
    size_t equals = entry.find('=');
    bool applied =
        equals != std::string_view::npos && ApplyEntry(Trim(entry.substr(0, equals)), Trim(entry.substr(equals + 1)));
    if (!applied) Log::Warning("ad stand-ins: skipped the setting \"" + std::string(entry) + "\" that does not parse");
  }
}

AdStandInSettings AdStandInSettings::FromEnvironment() {
  AdStandInSettings settings;
  if (const char* text = std::getenv("GLOBELLE_ADS"); text && *text) {
    Log::Info(std::string("ad stand-ins: GLOBELLE_ADS=") + text);
    settings.Apply(text);
  }
  return settings;
}

}  // namespace engine
