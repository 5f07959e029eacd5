/*
 * Keeps imported photos as a region of stages: the place of a photo in _photos, counted from 1, is
 * its stage number. Add and Remove change that list, write the index, and only then let Serve
 * register the files with Resources and reload the stage table. If the index cannot be written,
 * they put the list back as it was. Load must run first, because it sets the data folder that the
 * album's paths are built from and reads the index into the list.
 */
#include "records/PhotoAlbum.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include "engine/Engine.h"
#include "engine/core/DecimalText.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/crypto/Sha1.h"
#include "engine/resources/PictureImport.h"
#include "engine/resources/Resources.h"
#include "records/CsvFileLoad.h"
#include "records/RegionClearStageData.h"
#include "records/StageData.h"

[[maybe_unused]] static const bool kJoinedStatics = (engine::Statics::Join(&PhotoAlbum::ResetForTests), true);

std::filesystem::path PhotoAlbum::_dataDir;
std::vector<PhotoAlbum::Photo> PhotoAlbum::_photos;

namespace {

// The first five columns are those of the stage table, which is parsed from this same file; the
// digest and the name follow where that parser no longer looks.
constexpr const char* kHeader = "StageNum,StageType,Column,Row,ExceptCount,Sha1,Name\n";
constexpr size_t kMaxNameBytes = 80;

bool IsSha1(std::string_view text) {
  return text.size() == 40 && text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// A file name as the clear panel shows it: no control characters (a line
// feed would end the index line), and not longer than a panel holds; cut at
// a whole UTF-8 character.
std::string ShownName(std::string name) {
  for (char& c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  if (name.size() > kMaxNameBytes) {
    // name[cut] is the first byte dropped. If a three-byte character fills bytes 79 to 81,
    // name[80] is a continuation byte, so cut steps back to 79 and the whole character goes.
    size_t cut = kMaxNameBytes;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    name.resize(cut);
  }
  return name;
}

// Files are named by the digest of the original bytes, not by stage number, so they need no
// renaming when stages shift.
std::filesystem::path PhotoFile(const std::filesystem::path& folder, const std::string& sha1) {
  return folder / (sha1 + ".jpg");
}

std::filesystem::path CellFile(const std::filesystem::path& folder, const std::string& sha1) {
  return folder / (sha1 + "_cell.jpg");
}

// One line of the index; none (and why) when it does not read.
std::optional<PhotoAlbum::Photo> ParseLine(std::string_view line, std::string& why) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  std::vector<std::string_view> fields;
  size_t start = 0;
  // Only the six fields before the name are split at commas; the rest of the line is the name,
  // which may hold commas itself.
  for (int i = 0; i < 6; ++i) {
    size_t comma = line.find(',', start);
    if (comma == std::string_view::npos) {
      why = "it has fewer than seven fields";
      return std::nullopt;
    }
    fields.push_back(line.substr(start, comma - start));
    start = comma + 1;
  }
  // The table's own fields must read as the stage table reads them; a photo
  // is never an ad stage.
  auto stageNum = engine::ParseDecimal<int32_t>(fields[0]);
  auto type = engine::ParseDecimal<int32_t>(fields[1]);
  auto except = engine::ParseDecimal<int32_t>(fields[4]);
  if (!stageNum || !type || *type != 0 || !except) {
    why = "its stage fields do not read";
    return std::nullopt;
  }
  auto column = engine::ParseDecimal<int32_t>(fields[2]);
  auto row = engine::ParseDecimal<int32_t>(fields[3]);
  if (!column || !row || *column != *row || *column < 4 || *column > 6) {
    why = "its grid is not 4 x 4 to 6 x 6";
    return std::nullopt;
  }
  if (!IsSha1(fields[5])) {
    why = "its digest is not 40 hexadecimal digits";
    return std::nullopt;
  }
  return PhotoAlbum::Photo{std::string(fields[5]), *column, ShownName(std::string(line.substr(start)))};
}

}  // namespace

std::filesystem::path PhotoAlbum::Folder() { return _dataDir / FolderName; }

int PhotoAlbum::GridFor(int width, int height) {
  // Widening before multiplying keeps large sizes from overflowing int. 1600 x 1200 is 1,920,000
  // pixels and gives 4; 1920 x 1080 is 2,073,600 and gives 5; 4000 x 3000 is 12,000,000 and gives
  // 6.
  int64_t pixels = int64_t(width) * height;
  if (pixels < 2'000'000) return 4;
  if (pixels < 8'000'000) return 5;
  return 6;
}

const PhotoAlbum::Photo* PhotoAlbum::Find(int stageNum) {
  if (stageNum < 1 || stageNum > static_cast<int>(_photos.size())) return nullptr;
  return &_photos[static_cast<size_t>(stageNum - 1)];
}

void PhotoAlbum::Load(const std::filesystem::path& dataDir) {
  size_t previous = _photos.size();
  _dataDir = dataDir;
  _photos.clear();
  bool leftOut = false;
  std::ifstream in(Folder() / IndexName, std::ios::binary);
  if (in) {
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t number = 0;
    for (size_t start = 0; start < text.size(); ++number) {
      size_t feed = std::min(text.find('\n', start), text.size());
      std::string_view line(text.data() + start, feed - start);
      start = feed + 1;
      if (number == 0 || line.empty()) continue;
      std::string why;
      auto photo = ParseLine(line, why);
      if (photo && !std::filesystem::exists(PhotoFile(Folder(), photo->sha1))) why = "its copy is missing";
      for (const Photo& kept : _photos)
        if (photo && kept.sha1 == photo->sha1) why = "the photo is listed twice";
      // ParseLine sets why whenever it returns none, and the dereference below relies on that: an
      // empty why means there is a photo.
      if (!why.empty()) {
        engine::Log::Error("the photo album's index, line " + std::to_string(number + 1) + ", is left out: " + why);
        leftOut = true;
        continue;
      }
      // The stage number in the line has to be an integer but is not kept; with stage 2 of 3 left
      // out, the third photo becomes stage 2.
      _photos.push_back(std::move(*photo));
    }
  }
  // The index is the region's stage table too: it must list what the album
  // holds, or a stage would stand for a photo that is not there.
  if (leftOut) {
    try {
      WriteIndex();
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("the photo album's index cannot be written again: ") + e.what());
    }
  }
  Serve(previous);
}

// Throws when the index cannot be written or renamed, and Add and Remove depend on that to undo
// their change. Stage numbers are dealt anew from the list order.
void PhotoAlbum::WriteIndex() {
  std::string text = kHeader;
  int stage = 0;
  for (const Photo& photo : _photos) {
    std::string grid = std::to_string(photo.grid);
    text += std::to_string(++stage) + ",0," + grid + "," + grid + "," + std::to_string(kExceptCount) + "," +
            photo.sha1 + "," + photo.name + "\n";
  }
  // Written beside and renamed: a crash leaves the old index or the new one.
  std::filesystem::path index = Folder() / IndexName, temporary = Folder() / "index.csv.tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    // Flushed by hand because the stream's destructor would hide a failed write. The block closes
    // the file before the rename, which some systems refuse for an open file.
    if (!out.flush()) throw std::runtime_error("cannot write " + temporary.string());
  }
  std::filesystem::rename(temporary, index);
}

void PhotoAlbum::Serve(size_t previousCount) {
  if (!engine::Engine::HasCurrent()) return;
  engine::Resources& resources = engine::Engine::Current().GetResources();
  // CsvFileLoad asks for "Csv/" plus the lower-case region name, so this literal has to match
  // RegionName in lower case.
  if (std::filesystem::exists(Folder() / IndexName))
    resources.AddFile(std::string("Csv/") + "myphotos", Folder() / IndexName);
  // Runs only when the list has shrunk: from 5 photos to 4, i is 4 and the names of stage 5 are
  // withdrawn.
  for (size_t i = _photos.size(); i < previousCount; ++i) {
    std::string picture = StageData::PictureName(RegionName, static_cast<int>(i + 1));
    resources.RemoveFile(picture);
    resources.RemoveFile(StageData::CellPictureName(RegionName, static_cast<int>(i + 1)));
  }
  for (size_t i = 0; i < _photos.size(); ++i) {
    int stage = static_cast<int>(i + 1);
    resources.AddFile(StageData::PictureName(RegionName, stage), PhotoFile(Folder(), _photos[i].sha1));
    resources.AddFile(StageData::CellPictureName(RegionName, stage), CellFile(Folder(), _photos[i].sha1));
  }
  // The region's table as it stands now, not as a question before read it.
  if (!std::filesystem::exists(Folder() / IndexName)) return;
  try {
    // Loaded without asking whether it is cached, since EnsureRegion would keep the old rows. The
    // album's region replaces whichever region was cached.
    CsvFileLoad::LoadCsvRegionData(RegionName);
  } catch (const StageTableError& e) {
    engine::Log::Error(std::string("the photo album's stage table does not read: ") + e.what());
  }
}

PhotoAlbum::Outcome PhotoAlbum::Add(const std::filesystem::path& file) {
  const std::string who = "the picture " + file.string();
  if (_dataDir.empty()) {
    engine::Log::Error(who + " cannot be kept: the game has no data folder");
    return Outcome::Failed;
  }
  std::error_code error;
  uintmax_t size = std::filesystem::file_size(file, error);
  // A failed size query ends the test at once, so its message is kept for the log; the second
  // query would overwrite it.
  if (error || !std::filesystem::is_regular_file(file, error)) {
    engine::Log::Error(who + " cannot be read: " + (error ? error.message() : "not a file"));
    return Outcome::Unreadable;
  }
  if (size > kMaxFileBytes) {
    engine::Log::Error(who + " is refused: " + std::to_string(size) + " bytes, more than a picture needs");
    return Outcome::TooLarge;
  }
  std::vector<uint8_t> bytes;
  {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      engine::Log::Error(who + " cannot be read");
      return Outcome::Unreadable;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::string sha1 =
      engine::Sha1::HexDigest(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  // Compared by content: the same file under another name is a duplicate, while the same scene
  // saved again with other bytes is not.
  for (const Photo& photo : _photos)
    if (photo.sha1 == sha1) {
      engine::Log::Warning(who + " is already in the album, as " + engine::Log::Quote(photo.name));
      return Outcome::Duplicate;
    }
  std::filesystem::create_directories(Folder(), error);
  if (error) {
    engine::Log::Error(who + " cannot be kept: " + Folder().string() + ": " + error.message());
    return Outcome::Failed;
  }
  auto result = engine::PictureImport::Import(bytes, {{PhotoFile(Folder(), sha1), kPhotoWidth, kPhotoHeight},
                                                      {CellFile(Folder(), sha1), kCellWidth, kCellHeight}});
  bytes = {};
  if (result.outcome != engine::PictureImport::Outcome::Done) {
    using Import = engine::PictureImport::Outcome;
    Outcome outcome = result.outcome == Import::NotAPicture ? Outcome::NotAPicture
                      : result.outcome == Import::Broken    ? Outcome::Broken
                      : result.outcome == Import::TooLarge  ? Outcome::TooLarge
                                                            : Outcome::Failed;
    engine::Log::Error(who + (outcome == Outcome::Failed ? " cannot be kept: " : " is refused: ") + result.why);
    return outcome;
  }
  size_t previous = _photos.size();
  // Added before the write, because WriteIndex works from the list. The grid comes from the
  // source's size, not from the size it was decoded at.
  _photos.push_back({sha1, GridFor(result.sourceWidth, result.sourceHeight), ShownName(file.filename().string())});
  try {
    WriteIndex();
  } catch (const std::exception& e) {
    _photos.pop_back();
    // No other photo in the list uses these two files, as a matching digest was turned away above.
    std::filesystem::remove(PhotoFile(Folder(), sha1), error);
    std::filesystem::remove(CellFile(Folder(), sha1), error);
    engine::Log::Error(who + " cannot be kept: " + e.what());
    return Outcome::Failed;
  }
  Serve(previous);
  RegionClearStageData::AddOpenStage(RegionName);
  engine::Log::Info(who + " joins the album as stage " + std::to_string(_photos.size()) + ": " +
                    std::to_string(result.sourceWidth) + " x " + std::to_string(result.sourceHeight) +
                    " pixels, decoded at " + std::to_string(result.decodedWidth) + " x " +
                    std::to_string(result.decodedHeight) + ", played " + std::to_string(_photos.back().grid) + " x " +
                    std::to_string(_photos.back().grid));
  return Outcome::Added;
}

bool PhotoAlbum::Remove(int stageNum) {
  const Photo* photo = Find(stageNum);
  if (!photo) return false;
  // Copied because erasing shifts the later photos into this place, and the pointer would no
  // longer mean this photo.
  Photo gone = *photo;
  size_t previous = _photos.size();
  _photos.erase(_photos.begin() + (stageNum - 1));
  try {
    WriteIndex();
  } catch (const std::exception& e) {
    _photos.insert(_photos.begin() + (stageNum - 1), gone);
    engine::Log::Error("the photo " + engine::Log::Quote(gone.name) + " stays in the album: " + e.what());
    return false;
  }
  // The files go only after the index has stopped naming them; a crash in between leaves unused
  // copies, not a listed photo without its file.
  std::error_code error;
  std::filesystem::remove(PhotoFile(Folder(), gone.sha1), error);
  std::filesystem::remove(CellFile(Folder(), gone.sha1), error);
  if (engine::Engine::HasCurrent()) {
    engine::Resources& resources = engine::Engine::Current().GetResources();
    resources.Forget(StageData::PictureName(RegionName, stageNum));
  }
  Serve(previous);
  // With stage 3 of 5 gone, photos 4 and 5 become 3 and 4; the record has to lose the same stage
  // number to stay in line with them.
  RegionClearStageData::RemoveStage(RegionName, stageNum);
  engine::Log::Info("the photo " + engine::Log::Quote(gone.name) + " (stage " + std::to_string(stageNum) +
                    ") leaves the album with its record");
  return true;
}

void PhotoAlbum::EnsureRecord() {
  if (_photos.empty()) return;
  try {
    // The answer is thrown away; all that matters here is whether the call throws
    // RegionRecordError.
    RegionClearStageData::GetRegionSaveData(RegionName);
  } catch (const RegionRecordError&) {
    engine::Log::Warning("the photo album has no stored record; its " + std::to_string(_photos.size()) +
                         " stages start afresh, all open");
    RegionClearStageData::AddOpenStage(RegionName);
  }
}

// The files on disk and the names registered with Resources stay.
void PhotoAlbum::ResetForTests() {
  _dataDir.clear();
  _photos.clear();
}
