/*
 * Builds a name-to-path index of a folder tree and answers loads through it, keeping the pictures
 * it makes in a second map. Both maps are keyed by what Key returns, so a name must pass through
 * it before it touches either. A picture request goes through LoadCached, which looks in the
 * picture map, then in the index, and only then calls the maker its caller handed in; the makers
 * differ in whether pixels are decoded now or left to the texture. Bytes and text are read from
 * disk again on each call.
 */
#include "engine/resources/Resources.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace engine {

namespace {
// When two files differ only by extension, the first of these wins.
constexpr std::string_view kPreferredExtensions[] = {".png",  ".jpg", ".jpeg", ".svg", ".txt", ".csv",
                                                     ".json", ".wav", ".ogg",  ".ttf", ".gif", ".mp4"};

// Lower wins: .png ranks 0 and .svg 3, while an extension not in the list ranks 12, behind all
// that are.
int ExtensionRank(const std::filesystem::path& path) {
  std::string ext = Resources::Key(path.extension().string());
  for (size_t i = 0; i < std::size(kPreferredExtensions); ++i)
    if (ext == kPreferredExtensions[i]) return static_cast<int>(i);
  return static_cast<int>(std::size(kPreferredExtensions));
}

bool IsSvg(const std::filesystem::path& path) { return Resources::Key(path.extension().string()) == ".svg"; }

// The JPEG decoder fills what a cut-short file lacks with grey and calls it
// a warning, so such a file would show as a picture half grey. A whole file
// holds its end marker (FF D9) among its last bytes; the coded picture data
// before it never holds that pair, so a file cut anywhere in it has none.
bool IsCutShortJpeg(const std::vector<uint8_t>& bytes) {
  if (bytes.size() < 2 || bytes[0] != 0xFF || bytes[1] != 0xD8) return false;
  constexpr size_t kTail = 4096;
  // A file of 10000 bytes is searched from byte 5904. A short one is searched from byte 2, just
  // past the start marker already checked.
  size_t from = bytes.size() > kTail ? bytes.size() - kTail : 2;
  for (size_t i = from; i + 1 < bytes.size(); ++i)
    if (bytes[i] == 0xFF && bytes[i + 1] == 0xD9) return false;
  return true;
}
}  // namespace

// "Pictures\A" and "pictures/a" both give "pictures/a". The extension is not removed here; Index
// does that before it calls this. The lambda takes unsigned char because tolower is undefined for
// negative values, which a plain char can hold for non-ASCII bytes.
std::string Resources::Key(std::string_view name) {
  std::string key(name);
  std::replace(key.begin(), key.end(), '\\', '/');
  std::transform(key.begin(), key.end(), key.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return key;
}

Resources::Resources(std::filesystem::path root) : root_(std::move(root)) {
  std::error_code error;
  if (!std::filesystem::is_directory(root_, error)) {
    Log::Error("the resource folder " + root_.string() + " does not exist");
    return;
  }
  for (auto it = std::filesystem::recursive_directory_iterator(root_, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (!it->is_regular_file()) continue;
    if (it->path().filename() == kLaterList) continue;
    Index(std::filesystem::relative(it->path(), root_));
  }
  // Files still on their way (the browser's second package): known by name
  // now, readable once they are there.
  std::ifstream later(root_ / kLaterList);
  // With no list file the stream fails at once and the loop never runs. A listed file that the
  // scan already found changes nothing, since Index replaces an entry only for a better rank.
  for (std::string line; std::getline(later, line);)
    if (!line.empty()) Index(std::filesystem::path(line).lexically_normal());
}

// "Pictures/A.PNG" is filed under "pictures/a" with its real path kept as the value, so the disk
// is still reached with the file's own letter case. The comparison is strict: a.png (0) replaces
// a.jpg (1), but a file of equal rank leaves the first one in place.
void Resources::Index(const std::filesystem::path& relative) {
  std::string key = Key((relative.parent_path() / relative.stem()).generic_string());
  std::filesystem::path path = root_ / relative;
  auto existing = index_.find(key);
  if (existing == index_.end()) {
    index_[key] = path;
  } else if (ExtensionRank(path) < ExtensionRank(existing->second)) {
    existing->second = path;
  }
}

std::optional<std::filesystem::path> Resources::PathOf(std::string_view name) const {
  auto it = index_.find(Key(name));
  if (it == index_.end()) return std::nullopt;
  return it->second;
}

std::vector<std::string> Resources::NamesUnder(std::string_view folder) const {
  std::string prefix = Key(folder);
  // Without the closing slash, "pictures/a" would also match names in "pictures/ab". An empty
  // folder stays empty and matches the whole index.
  if (!prefix.empty() && prefix.back() != '/') prefix += '/';
  std::vector<std::string> names;
  // The map is sorted, so the names sharing a prefix stand together and the walk can stop at the
  // first that lacks it.
  for (auto it = index_.lower_bound(prefix); it != index_.end() && it->first.starts_with(prefix); ++it)
    names.push_back(it->first);
  return names;
}

std::optional<std::vector<uint8_t>> Resources::LoadBytes(std::string_view name) const {
  auto path = PathOf(name);
  if (!path) {
    Log::Warning("missing resource: " + std::string(name));
    return std::nullopt;
  }
  std::ifstream in(*path, std::ios::binary);
  // A name may be indexed before its file exists, so an absent file is only a warning; one that
  // exists but does not open is an error.
  if (!in && !std::filesystem::exists(*path)) {
    Log::Warning("resource " + std::string(name) + " has not arrived yet");
    return std::nullopt;
  }
  if (!in) {
    Log::Error("cannot read resource " + std::string(name) + " from " + path->string());
    return std::nullopt;
  }
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::optional<std::string> Resources::LoadText(std::string_view name) const {
  auto bytes = LoadBytes(name);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

std::shared_ptr<Sprite> Resources::LoadCached(std::string_view name, const MakeTexture& make) {
  std::string key = Key(name);
  // The picture map is asked before the index, which lets a sprite from AddSprite be found even
  // when no file has its name.
  if (auto cached = sprites_.find(key); cached != sprites_.end()) return cached->second;
  auto path = PathOf(key);
  if (!path) {
    Log::Warning("missing picture: " + std::string(name));
    return nullptr;
  }
  std::shared_ptr<Texture> texture = make(key, *path);
  // A failure is not remembered, so the next request for the name tries again.
  if (!texture) return nullptr;
  auto sprite = Sprite::Whole(std::move(texture));
  sprites_[key] = sprite;
  return sprite;
}

// The key finds the bytes and names the texture; the name as the caller wrote it is used for log
// lines.
std::shared_ptr<Texture> Resources::Decode(const std::string& key, std::string_view name,
                                           const std::filesystem::path& path) const {
  if (IsSvg(path)) {
    auto bytes = LoadBytes(key);
    return bytes ? Texture::FromSvg(key, std::move(*bytes)) : nullptr;
  }
  SDL_Surface* surface = DecodeBitmap(key, name);
  return surface ? Texture::FromSurface(key, surface) : nullptr;
}

SDL_Surface* Resources::DecodeBitmap(const std::string& key, std::string_view name) const {
  auto bytes = LoadBytes(key);
  if (!bytes) return nullptr;
  if (IsCutShortJpeg(*bytes)) {
    Log::Error("cannot decode picture " + std::string(name) + ": the JPEG file ends before its picture does");
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
  // The 1 makes SDL_image close the stream, whether or not the decode succeeds. The stream only
  // points into bytes, which therefore has to outlive this call.
  SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
  if (!surface) Log::Error("cannot decode picture " + std::string(name) + ": " + IMG_GetError());
  return surface;
}

std::shared_ptr<Sprite> Resources::LoadSprite(std::string_view name) {
  return LoadCached(name, [&](const std::string& key, const std::filesystem::path& path) {
    return Decode(key, name, path);
  });
}

std::shared_ptr<Sprite> Resources::LoadStreamedSprite(std::string_view name) {
  return LoadCached(name, [&](const std::string& key, const std::filesystem::path& path) {
    if (IsSvg(path)) return Decode(key, name, path);
    SDL_Surface* surface = DecodeBitmap(key, name);
    return surface ? Texture::FromFile(key, path, surface) : nullptr;
  });
}

std::shared_ptr<Sprite> Resources::LoadStreamedSprite(std::string_view name, int width, int height) {
  // Nothing is read here. If the file turns out to have another size than the one given,
  // Texture::Pixels finds that out when the pixels are first asked for.
  return LoadCached(name, [&](const std::string& key, const std::filesystem::path& path) {
    return Texture::FromFile(key, path, width, height);
  });
}

// Extension ranks play no part: the new file replaces the entry outright. The cached sprite has to
// go too, or LoadCached would keep answering with the old picture; whoever still holds that sprite
// keeps it.
void Resources::AddFile(std::string_view name, std::filesystem::path file) {
  std::string key = Key(name);
  index_[key] = std::move(file);
  sprites_.erase(key);
}

// A file that AddFile displaced does not come back, as its path was overwritten in the index.
void Resources::RemoveFile(std::string_view name) {
  std::string key = Key(name);
  index_.erase(key);
  sprites_.erase(key);
}

void Resources::UnloadUnused() {
  // A count of 1 means the map's own pointer is the last one. Sprites given through AddSprite are
  // dropped by the same test.
  std::erase_if(sprites_, [](const auto& entry) { return entry.second.use_count() == 1; });
}

}  // namespace engine
