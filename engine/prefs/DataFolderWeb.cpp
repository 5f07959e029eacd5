#include "engine/prefs/DataFolder.h"

#include <emscripten/emscripten.h>

#include <utility>

#include "engine/core/Log.h"

namespace engine {

namespace {

struct Opening {
  std::filesystem::path folder;
  std::function<void(std::filesystem::path)> ready;
};

Opening& Pending() {
  static Opening opening;
  return opening;
}

// One copy at a time: IDBFS compares the folder with the database as a whole,
// so a flush asked for during another becomes one more when that one ends.
EM_JS(void, globelle_storage_mount, (const char* folder), {
  var path = UTF8ToString(folder);
  var state = Module.globelleStorage = {path : path, busy : false, again : false};
  state.flush = function() {
    if (state.busy) {
      state.again = true;
      return;
    }
    state.busy = true;
    FS.syncfs(
        false, function(error) {
          state.busy = false;
          if (error) _globelle_storage_answer(0, 0);
          if (state.again) {
            state.again = false;
            state.flush();
          }
        });
  };
  window.addEventListener("pagehide", state.flush);
  document.addEventListener(
      "visibilitychange", function() {
        if (document.visibilityState == "hidden") state.flush();
      });
  try {
    FS.mkdirTree(path);
    FS.mount(IDBFS, {}, path);
  } catch (e) {
    _globelle_storage_answer(1, 0);
    return;
  }
  FS.syncfs(
      true, function(error) { _globelle_storage_answer(1, error ? 0 : 1); });
});

EM_JS(void, globelle_storage_flush, (), {
  if (Module.globelleStorage) Module.globelleStorage.flush();
});

}  // namespace

// What the browser answered: a load (Mount) or a flush, and whether it worked.
extern "C" EMSCRIPTEN_KEEPALIVE void globelle_storage_answer(int loading, int ok) {
  if (!loading) {
    Log::Warning("the browser did not keep the settings (IndexedDB); they are kept for this visit only");
    return;
  }
  if (!ok) Log::Warning("the browser's storage (IndexedDB) cannot be read; the game starts from defaults");
  Opening opening = std::move(Pending());
  Pending() = {};
  // The folder is in the page's memory either way: the visit can still keep
  // its data while it lasts.
  if (opening.ready) opening.ready(opening.folder);
}

void DataFolder::Open(const std::filesystem::path& folder, std::function<void(std::filesystem::path)> ready) {
  Pending() = {folder, std::move(ready)};
  globelle_storage_mount(folder.c_str());
}

void DataFolder::Flush() { globelle_storage_flush(); }

}  // namespace engine
