/*
 * Creates the data folder and calls ready before Open returns, with the folder's path or, when
 * creation fails, an empty one; Flush does nothing here.
 */
#include "engine/prefs/DataFolder.h"

#include <system_error>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

void DataFolder::Open(const std::filesystem::path& folder, std::function<void(std::filesystem::path)> ready) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    Log::Error("cannot create the data folder " + folder.string() + " (" + error.message() +
               "); nothing is stored this run");
    ready({});
    return;
  }
  ready(folder);
}

void DataFolder::Flush() {}

}  // namespace engine
