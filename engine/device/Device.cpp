/*
 * Maps locale codes to languages and carries out the requests that leave the game. OpenURL filters
 * the address, records it and then calls the virtual Launch; Share records the text and answers
 * with what the virtual Offer returns. Quit counts the request and passes it to the callback, if
 * one is set. The records therefore show what was asked, whatever the platform then made of it.
 */
#include "engine/device/Device.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"

namespace engine {

namespace {
// The lambda takes unsigned char because tolower is undefined for negative values other than EOF,
// which a plain char may hold for bytes above 0x7f.
std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}
}  // namespace

Device::Language Device::LanguageFromCode(std::string_view code) {
  std::string c = Lower(code);
  std::replace(c.begin(), c.end(), '_', '-');
  // "zh_TW" is by now "zh-tw" and is cut to "zh". A code without a separator is kept whole, since
  // npos makes substr run to the end.
  std::string language = c.substr(0, c.find_first_of("-.@"));
  if (language == "ko") return Language::Korean;
  if (language == "ja") return Language::Japanese;
  if (language == "fr") return Language::French;
  if (language == "es") return Language::Spanish;
  if (language == "en") return Language::English;
  if (language == "zh") {
    // Traditional characters: named as the script, or the regions that write them.
    for (const char* mark : {"-hant", "-tw", "-hk", "-mo"})
      if (c.find(mark) != std::string::npos) return Language::ChineseTraditional;
    return Language::ChineseSimplified;
  }
  return Language::Other;
}

const char* Device::LanguageName(Language language) {
  switch (language) {
    case Language::English: return "English";
    case Language::Korean: return "Korean";
    case Language::Japanese: return "Japanese";
    case Language::ChineseSimplified: return "ChineseSimplified";
    case Language::ChineseTraditional: return "ChineseTraditional";
    case Language::French: return "French";
    case Language::Spanish: return "Spanish";
    case Language::Other: return "Other";
  }
  // Reached only by a value outside the enumerators, such as one made by a cast.
  return "Other";
}

bool Device::IsOpenableUrl(std::string_view url) {
  size_t colon = url.find("://");
  if (colon == std::string_view::npos || colon + 3 == url.size()) return false;
  std::string scheme = Lower(url.substr(0, colon));
  if (scheme != "http" && scheme != "https" && scheme != "market" && scheme != "itms-apps" && scheme != "itms-appss")
    return false;
  // Spaces and control characters have no place in an address; a launcher
  // could read them as a second argument.
  return std::none_of(url.begin(), url.end(), [](char ch) {
    // As a signed char, a byte above 0x7f would be negative and would wrongly count as a control
    // character.
    auto c = static_cast<unsigned char>(ch);
    return c <= 0x20 || c == 0x7f;
  });
}

bool Device::OpenURL(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    Log::Warning("refused to open " + Log::Quote(url) + ": only http, https and store addresses are opened");
    return false;
  }
  // Recorded before Launch, which returns nothing, so true means the address was accepted, not
  // that a page opened.
  openedUrls_.push_back(url);
  // Said on every platform, so that a tap's address shows in the log.
  Log::Info("open " + url);
  Launch(url);
  return true;
}

bool Device::Share(const std::string& subject, const std::string& title, const std::string& text) {
  // Stored first, so a text the platform could not take is listed as well.
  sharedTexts_.push_back({subject, title, text});
  return Offer(sharedTexts_.back());
}

bool Device::Offer(const SharedText& shared) {
  Log::Info("share \"" + shared.subject + "\": " + shared.text);
  return true;
}

void Device::Quit() {
  ++quitRequests_;
  // Calling an empty std::function throws, hence the test.
  if (onQuit_) onQuit_();
}

}  // namespace engine
