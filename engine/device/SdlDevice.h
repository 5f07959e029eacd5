// The device services of the program on SDL2: the language from the
// system's preferred locales, the window as screen and safe area, the
// screen saver for the sleep time-out, pages opened by the system's
// browser and shared texts put on the clipboard.
#pragma once

#include <filesystem>
#include <string>

#include "engine/device/Device.h"

struct SDL_Window;

namespace engine {

class SdlDevice : public Device {
 public:
  // The window is the screen; it must outlive the device.
  explicit SdlDevice(SDL_Window* window);

  // The first of the system's preferred locales that SDL reports; English when none.
  static Language PreferredLanguage();
  // The user's own folder for the game's data (created when missing); empty
  // (and a log line) when the system has none.
  static std::filesystem::path UserDataFolder(const std::string& organisation, const std::string& application);

  using Device::ScreenSize;
  Vec2 ScreenSize() const override;
  void SleepTimeout(int seconds) override;

 protected:
  void Launch(const std::string& url) override;
  bool Offer(const SharedText& shared) override;

 private:
  SDL_Window* window_;
};

}  // namespace engine
