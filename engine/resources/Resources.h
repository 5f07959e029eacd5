// Packaged read-only resources, looked up by name without extension and
// without regard to letter case: "Pictures/SampleRegion/SampleRegion_001"
// and "pictures/sampleregion/SampleRegion_001" reach the same file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/Sprite.h"

struct SDL_Surface;

namespace engine {

class Resources {
 public:
  // Indexes every file below root once; a missing root gives an empty index.
  // A file named kLaterList at the top lists more files (paths relative to
  // root, one a line) that arrive after the start: they are indexed too, and
  // read as missing until they are there.
  explicit Resources(std::filesystem::path root);
  static constexpr const char* kLaterList = ".later";

  const std::filesystem::path& Root() const { return root_; }
  bool Exists(std::string_view name) const { return PathOf(name).has_value(); }
  std::optional<std::filesystem::path> PathOf(std::string_view name) const;
  // Names (as indexed: lower case, without extension) under a folder, sorted.
  std::vector<std::string> NamesUnder(std::string_view folder) const;

  // Each answers none with one log line when the resource is missing or
  // cannot be read.
  std::optional<std::string> LoadText(std::string_view name) const;
  std::optional<std::vector<uint8_t>> LoadBytes(std::string_view name) const;
  // Decoded once and kept until UnloadUnused finds nobody else holding it.
  std::shared_ptr<Sprite> LoadSprite(std::string_view name);
  // A picture of a known size read from its file only when a backend first
  // draws it, and kept by the backend alone (Texture::FromFile); none when
  // the file is missing. Cached like LoadSprite.
  std::shared_ptr<Sprite> LoadStreamedSprite(std::string_view name, int width, int height);
  // The same for a picture whose size is not known beforehand: decoded now
  // to learn it, and those pixels serve the first upload. For what a screen
  // shows but is hidden from for long stretches (a stage list's cells while
  // a board is played): once the renderer lets its copy go, nothing is kept
  // but the file. An SVG is loaded as LoadSprite does.
  std::shared_ptr<Sprite> LoadStreamedSprite(std::string_view name);
  // Serves a picture made in code under a resource name, in place of any
  // file of that name (generated art, test pictures of exact sizes).
  void AddSprite(std::string_view name, std::shared_ptr<Sprite> sprite) { sprites_[Key(name)] = std::move(sprite); }
  // Serves a file kept outside the resource folder under a resource name
  // (the player's own photographs in the data folder), in place of what the
  // name reached before; RemoveFile takes it back out.
  void AddFile(std::string_view name, std::filesystem::path file);
  void RemoveFile(std::string_view name);
  // Drops cached pictures that nothing outside the cache uses any more.
  void UnloadUnused();
  // Lets go of one picture a screen no longer shows (a photograph of the
  // stage before): it is freed once nothing draws it, and read again if
  // asked for later. Small pictures used everywhere stay cached.
  void Forget(std::string_view name) { sprites_.erase(Key(name)); }
  size_t CachedSpriteCount() const { return sprites_.size(); }

  static std::string Key(std::string_view name);

 private:
  void Index(const std::filesystem::path& relative);
  using MakeTexture = std::function<std::shared_ptr<Texture>(const std::string& key, const std::filesystem::path&)>;
  // The cached picture of a name, or the one make gives for its file (kept
  // when there is one); none, with a log line, when no file has the name.
  std::shared_ptr<Sprite> LoadCached(std::string_view name, const MakeTexture& make);
  // A picture decoded whole: a bitmap's pixels, an SVG's source.
  std::shared_ptr<Texture> Decode(const std::string& key, std::string_view name,
                                  const std::filesystem::path& path) const;
  // A bitmap file's pixels; none, with one log line, when it cannot be read.
  SDL_Surface* DecodeBitmap(const std::string& key, std::string_view name) const;

  std::filesystem::path root_;
  std::map<std::string, std::filesystem::path> index_;
  std::map<std::string, std::shared_ptr<Sprite>> sprites_;
};

}  // namespace engine
