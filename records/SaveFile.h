// The player's progress as one file to carry to another machine: every
// stored entry (the board in progress among them, its checks beside each
// value as the store keeps them) and the player's own photos, sealed with
// the store's checking scheme over the whole.
//
//   {
//     "format": "globelle-progress",
//     "version": 1,
//     "store": "<the settings file's own text>",
//     "photos": {"folder": "MyPhotos", "files": [{"name": "a.jpg", "data": "<base64>"}]},
//     "seal": {"key": 1, "sha1": "<40 hex digits>"}
//   }
//
// "photos" names the folder of the data folder the "My photos" region keeps
// its copies in; "files" is empty when there is none. The seal is the SHA-1
// of "s_" privateKey "_" keys[key] "_" and the sealed text: the store's
// text, then for each photo a line feed, its name, a line feed and its data.
// A file whose seal, store text or any entry's own check fails, that is cut
// short, or that a newer version wrote, is refused whole.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"
#include "records/PhotoAlbum.h"

class SaveFile {
 public:
  static constexpr int kVersion = 1;
  static constexpr const char* kFormat = "globelle-progress";
  static constexpr const char* kPhotosFolder = PhotoAlbum::FolderName;
  // The name an export takes in the chosen folder.
  static constexpr const char* kFileName = "globelle-progress.globelle";

  struct Photo {
    std::string name;
    std::string bytes;
  };
  engine::PlayerPrefs::Entries entries;
  std::vector<Photo> photos;

  // A file larger than this is no save of ours (a few photos at board size
  // are some megabytes).
  static constexpr uintmax_t kMaxBytes = uintmax_t(256) << 20;

  // The file of these entries and of the photos in dataDir's photo folder
  // (none without a data folder), sealed under check key `key` (0 to 2).
  static std::string Export(const engine::PlayerPrefs::Entries& entries, const std::filesystem::path& dataDir,
                            int key);
  // Writes an export through a temporary file beside it that replaces it in
  // one rename; false (and why) when it cannot.
  static bool Write(const std::filesystem::path& file, const std::string& bytes, std::string& why);
  // The progress a file holds; nothing (and why, for the player's message
  // and the log) when it is refused.
  static std::optional<SaveFile> Read(std::string_view bytes, std::string& why);
  static std::optional<SaveFile> ReadFrom(const std::filesystem::path& file, std::string& why);
  // Whether a file the player handed over (dropped on the window) is meant
  // as a progress file: by its name's ending, or by the format its first
  // bytes name. Whether it is a sound one is for Read to say.
  static bool LooksLikeProgress(const std::filesystem::path& file);
  // Whether the entries hold any progress an import would replace: a score,
  // a cleared stage or a board in progress.
  static bool HasProgress(const engine::PlayerPrefs::Entries& entries);
  // Puts the file's progress in place of the current one, all of it or
  // none: the photos go to a folder of their own first, the store is
  // written in one rename, then the photo folder is swapped in. False (and
  // why) when the disk refuses; the progress is as it was then.
  bool Apply(engine::PlayerPrefs& prefs, const std::filesystem::path& dataDir, std::string& why) const;

  // Where an export goes on the desktop: the user's documents folder
  // (XDG_DOCUMENTS_DIR, or the one user-dirs.dirs names) when it exists,
  // else the home folder; empty when neither is known.
  static std::filesystem::path DocumentsFolder();

  // An import the player chose in the game: the running game quits, and the
  // program takes the file in once everything it keeps is written and gone,
  // so that nothing of the old progress is written over the new.
  static void RequestImport(std::filesystem::path file) { pendingImport_ = std::move(file); }
  static const std::filesystem::path& PendingImport() { return pendingImport_; }
  static void ResetForTests() { pendingImport_.clear(); }

 private:
  static std::string SealedText(std::string_view store, const std::vector<Photo>& photos);

  static inline std::filesystem::path pendingImport_;
};
