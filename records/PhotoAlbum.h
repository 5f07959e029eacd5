// The player's own photographs: the region "MyPhotos", one stage a photo.
// A picture the player gives the game (dropped onto the window, or named
// with --add-photo) is made into the game's own copies in one folder of the
// data folder, MyPhotos/, beside a small index, MyPhotos/index.csv; the
// original file is only read.
//
// The index is the region's stage table with two more fields, so the stage
// table of every region is read the same way (CsvFileLoad), and the region's
// progress is kept with every other region's (RegionClearStageData):
//
//   StageNum,StageType,Column,Row,ExceptCount,Sha1,Name
//   1,0,5,5,3,<40 hex digits: SHA-1 of the original file>,<its file name>
//
// The name is the rest of the line (it may hold commas). Each photo's copies
// are <Sha1>.jpg (the board's, kPhotoWidth x kPhotoHeight) and
// <Sha1>_cell.jpg (the stage list's); they are served as the resources a
// built-in stage's photograph would be, "Pictures/myphotos/MyPhotos_001".
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class PhotoAlbum {
 public:
  static constexpr const char* RegionName = "MyPhotos";
  static constexpr const char* FolderName = "MyPhotos";
  static constexpr const char* IndexName = "index.csv";
  // The built-in photographs' size and their cells'.
  static constexpr int kPhotoWidth = 1080;
  static constexpr int kPhotoHeight = 810;
  static constexpr int kCellWidth = 360;
  static constexpr int kCellHeight = 270;
  // A file larger than this is not read at all.
  static constexpr uintmax_t kMaxFileBytes = 64u << 20;
  // Blocks already home at the start, as most built-in stages of these grids.
  static constexpr int kExceptCount = 3;

  enum class Outcome { Added, NotAPicture, Broken, TooLarge, Duplicate, Unreadable, Failed };

  struct Photo {
    std::string sha1;
    int grid = 0;  // blocks a side
    std::string name;
  };

  // Reads the index of the data folder's album and serves its table and
  // pictures; an album without a folder is empty. Lines of the index that
  // do not read, or whose copies are missing, are logged and left out.
  static void Load(const std::filesystem::path& dataDir);
  // The picture as a new stage at the end of the region. Anything but Added
  // changes nothing and says why in the log.
  static Outcome Add(const std::filesystem::path& file);
  // Removes the 1-based stage, its copies and its record; false when there
  // is no such stage.
  static bool Remove(int stageNum);

  // Gives the album's region its record, every stage open, when it has
  // none although it holds photos (the stored data were reset or replaced).
  static void EnsureRecord();

  static const std::vector<Photo>& Photos() { return _photos; }
  static bool IsAlbum(const std::string& regionName) { return regionName == RegionName; }
  // The photo of a 1-based stage; none outside the album.
  static const Photo* Find(int stageNum);
  // The grid a picture of this many pixels is played on: more pixels, more
  // detail to match, more blocks (4 x 4 up to 6 x 6).
  static int GridFor(int width, int height);

  // Forgets the album (not its files); only tests call it, through engine::Statics.
  static void ResetForTests();

 private:
  static std::filesystem::path Folder();
  static void WriteIndex();
  // Tells the resources where the table and every copy are.
  static void Serve(size_t previousCount);

  static std::filesystem::path _dataDir;
  static std::vector<Photo> _photos;
};
