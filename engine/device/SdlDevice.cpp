#include "engine/device/SdlDevice.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {

SdlDevice::SdlDevice(SDL_Window* window) : window_(window) { SystemLanguage(PreferredLanguage()); }

Device::Language SdlDevice::PreferredLanguage() {
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (!locales) return Language::English;
  Language language = Language::English;
  if (locales[0].language) {
    std::string code = locales[0].language;
    if (locales[0].country) code += std::string("-") + locales[0].country;
    language = LanguageFromCode(code);
  }
  SDL_free(locales);
  return language;
}

std::filesystem::path SdlDevice::UserDataFolder(const std::string& organisation, const std::string& application) {
  char* path = SDL_GetPrefPath(organisation.c_str(), application.c_str());
  if (!path) {
    Log::Error(std::string("no folder for user data: ") + SDL_GetError());
    return {};
  }
  std::filesystem::path folder = path;
  SDL_free(path);
  return folder;
}

Vec2 SdlDevice::ScreenSize() const {
  // On a high-density screen the renderer has more pixels than the window has points.
  int w = 0, h = 0;
  SDL_Renderer* renderer = window_ ? SDL_GetRenderer(window_) : nullptr;
  if (renderer && SDL_GetRendererOutputSize(renderer, &w, &h) == 0 && w > 0 && h > 0) return {float(w), float(h)};
  if (window_) {
    SDL_GetWindowSize(window_, &w, &h);
    return {float(w), float(h)};
  }
  return Device::ScreenSize();
}

void SdlDevice::SleepTimeout(int seconds) {
  Device::SleepTimeout(seconds);
  // A desktop has no time-out of the game's own: only "never" or the system's.
  if (seconds == kNeverSleep) {
    SDL_DisableScreenSaver();
  } else {
    SDL_EnableScreenSaver();
  }
}

void SdlDevice::Launch(const std::string& url) {
  // SDL starts the system's opener with the address as one argument, no shell.
  if (SDL_OpenURL(url.c_str()) != 0) Log::Warning("cannot open " + url + ": " + SDL_GetError());
}

bool SdlDevice::Offer(const SharedText& shared) {
  if (SDL_SetClipboardText(shared.text.c_str()) != 0) {
    Log::Warning(std::string("cannot share: the clipboard is not available (") + SDL_GetError() + ")");
    return false;
  }
  Log::Info("shared \"" + shared.subject + "\": the text is on the clipboard");
  return true;
}

}  // namespace engine
