// The folder the game keeps its stored data in, made ready before anything
// reads it. On the desktop it is a folder on the disk, created when missing.
// A page has no disk: in the browser the folder lives in the page's memory
// (emscripten's file system, which the settings facility writes as on the
// desktop) and is kept in the browser's IndexedDB between visits. Open loads
// what an earlier visit kept before the game reads it; Flush copies the
// folder back after a write, and the page flushes by itself when it is
// hidden or left (pagehide, visibilitychange), the last moment a browser
// promises.
#pragma once

#include <filesystem>
#include <functional>

namespace engine {

class DataFolder {
 public:
  // Makes the folder ready and then runs ready with it: on the desktop at
  // once; in the browser once the browser has answered (usually after Open
  // has returned). A folder that cannot be made ready is logged and ready gets an
  // empty path: nothing is stored this run, and the game starts from defaults.
  static void Open(const std::filesystem::path& folder, std::function<void(std::filesystem::path)> ready);
  // Makes what was written to the folder last (in the browser: copies its
  // changes to IndexedDB in the background; flushes asked for meanwhile join
  // one more after it). The disk needs nothing more on the desktop.
  static void Flush();
};

}  // namespace engine
