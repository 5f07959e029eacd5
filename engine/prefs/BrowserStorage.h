// The data folder in the browser. A page has no disk: the folder lives in the
// page's memory (emscripten's file system, which the settings facility writes
// as on the desktop) and is kept in the browser's IndexedDB between visits.
// Mount loads what an earlier visit kept before the game reads it; Flush
// copies the folder back after a write, and the page flushes by itself when
// it is hidden or left (pagehide, visibilitychange), the last moment a
// browser promises.
#pragma once

#include <functional>
#include <string>

namespace engine {

class BrowserStorage {
 public:
  // Mounts the folder on IndexedDB and loads it; ready runs once the browser
  // has answered (a failure leaves the folder empty, with a log line, and
  // still runs ready: the game starts from defaults).
  static void Mount(const std::string& folder, std::function<void()> ready);
  // Copies the folder's changes to IndexedDB in the background; flushes asked
  // for meanwhile join one more after it.
  static void Flush();
};

}  // namespace engine
