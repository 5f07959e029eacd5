// The device services the game asks of a phone: the system language, the
// safe area and screen size, the sleep time-out, the platform's name, opening
// a web or store page, sharing a text, quitting. This base class is the null
// device of tests and headless runs: nothing leaves the process; it records
// what was asked (opened pages, shared texts, quit requests) and answers a
// language that a test or --lang sets.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/core/Vector.h"

namespace engine {

class Device {
 public:
  enum class Language { English, Korean, Japanese, ChineseSimplified, ChineseTraditional, French, Spanish, Other };
  static constexpr int kNeverSleep = -1;

  struct SharedText {
    std::string subject, title, text;
  };

  virtual ~Device() = default;

  Language SystemLanguage() const { return language_; }
  void SystemLanguage(Language language) { language_ = language; }
  // Maps a locale or language code ("ko", "ko_KR", "zh-Hant", "zh_TW",
  // "pt-BR", "en_US.UTF-8") to the languages the game tells apart.
  static Language LanguageFromCode(std::string_view code);
  // "Korean", "ChineseSimplified", ... for logs and dumps.
  static const char* LanguageName(Language language);

  // The screen in pixels, and the part of it that no notch or rounded corner
  // covers (the whole screen on the desktop).
  virtual Vec2 ScreenSize() const { return screenSize_; }
  virtual Rect SafeArea() const { return Rect(0, 0, ScreenSize().x, ScreenSize().y); }
  void ScreenSize(Vec2 size) { screenSize_ = size; }

  // Seconds of inactivity before the screen sleeps; kNeverSleep keeps it on.
  int SleepTimeout() const { return sleepTimeout_; }
  virtual void SleepTimeout(int seconds) { sleepTimeout_ = seconds; }

  // "desktop" (the default), "android", "ios", or any other name --platform gives.
  const std::string& PlatformName() const { return platform_; }
  void PlatformName(std::string name) { platform_ = std::move(name); }
  // The desktop build is where the game is developed and tried out.
  bool IsDevelopmentPlatform() const { return platform_ == "desktop"; }
  // The back key follows a phone's rules (pop-ups, then an exit question)
  // on Android and on the development platform; elsewhere it quits at once.
  bool FollowsPhoneRules() const { return IsDevelopmentPlatform() || platform_ == "android"; }

  // Opens a web page (http, https) or a store page (market://, itms-apps://)
  // outside the game; anything else is refused with a log line, so that no
  // text from outside can start a program. True when it was handed on.
  bool OpenURL(const std::string& url);
  static bool IsOpenableUrl(std::string_view url);
  // Offers a text to other applications (on the desktop: the clipboard);
  // false when the platform could not take it.
  bool Share(const std::string& subject, const std::string& title, const std::string& text);
  // Ends the application after the current frame.
  void Quit();
  // How Quit ends it: the engine that owns the device sets it.
  void OnQuit(std::function<void()> quit) { onQuit_ = std::move(quit); }

  // What was asked of the device so far, oldest first.
  const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }
  const std::vector<SharedText>& SharedTexts() const { return sharedTexts_; }
  int QuitRequests() const { return quitRequests_; }

 protected:
  // The platform's side of OpenURL and Share, once the request is accepted.
  virtual void Launch(const std::string&) {}
  virtual bool Offer(const SharedText& shared);

 private:
  Language language_ = Language::English;
  Vec2 screenSize_{720, 1280};
  int sleepTimeout_ = 0;
  std::string platform_ = "desktop";
  std::vector<std::string> openedUrls_;
  std::vector<SharedText> sharedTexts_;
  int quitRequests_ = 0;
  std::function<void()> onQuit_;
};

}  // namespace engine
