// The album's index as a later start reads it back: a line that does not
// read (a doctored digest that would name another file, a grid the board
// does not play, a field the stage table would not read, a copy gone
// missing, a photo listed twice) is left out with
// a log line, and the index is written again so that the region's stage
// table says what the album holds.
#include "records/PhotoAlbum.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/Engine.h"
#include "engine/resources/Resources.h"
#include "records/CsvFileLoad.h"
#include "tests/support/ProgressFixture.h"

namespace {

class PhotoAlbumTest : public testing_support::ProgressFixture {
 protected:
  std::filesystem::path Folder() { return DataDir() / PhotoAlbum::FolderName; }
  void Touch(const std::string& name) { std::ofstream(Folder() / name) << "x"; }
  std::string Index() {
    std::ifstream in(Folder() / PhotoAlbum::IndexName, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
};

const std::string kA(40, 'a'), kB(40, 'b'), kC(40, 'c'), kD(40, 'd');

}  // namespace

TEST_F(PhotoAlbumTest, LinesThatDoNotReadAreLeftOutAndTheTableFollowsTheAlbum) {
  std::filesystem::create_directories(Folder());
  for (const std::string& sha1 : {kA, kB, kD}) Touch(sha1 + ".jpg"), Touch(sha1 + "_cell.jpg");
  std::ofstream(Folder() / PhotoAlbum::IndexName, std::ios::binary)
      << "StageNum,StageType,Column,Row,ExceptCount,Sha1,Name\r\n"
      << "1,0,4,4,3," << kA << ",sea, sun and sand.jpg\r\n"
      << "2,0,5,5,3,../../../prefs.json" << std::string(22, 'a') << ",doctored.jpg\n"
      << "3,0,9,9,3," << kD << ",vast grid.jpg\n"
      << "4,0,5,5,3," << kC << ",gone.jpg\n"
      << "5,0,6,6,3," << kA << ",twice.jpg\n"
      << "6,0,6\n"
      << "six,0,4,4,3," << kD << ",not a number.jpg\n"
      << "6,1,4,4,3," << kD << ",an ad stage.jpg\n"
      << "7,0,6,6,3," << kB << ",tower.jpg\n";
  PhotoAlbum::Load(DataDir());

  ASSERT_EQ(PhotoAlbum::Photos().size(), 2u);
  EXPECT_EQ(PhotoAlbum::Photos()[0].name, "sea, sun and sand.jpg");
  EXPECT_EQ(PhotoAlbum::Photos()[1].sha1, kB);
  EXPECT_EQ(PhotoAlbum::Photos()[1].grid, 6);
  EXPECT_EQ(Index(), "StageNum,StageType,Column,Row,ExceptCount,Sha1,Name\n1,0,4,4,3," + kA +
                         ",sea, sun and sand.jpg\n2,0,6,6,3," + kB + ",tower.jpg\n");
  EXPECT_EQ(CsvFileLoad::GetCurrentRegionStageCount(PhotoAlbum::RegionName), 2);
  engine::Resources& resources = GetEngine().GetResources();
  EXPECT_EQ(resources.PathOf("Pictures/myphotos/MyPhotos_002"), Folder() / (kB + ".jpg"));
  EXPECT_EQ(resources.PathOf("Pictures/myphotos/Cells/MyPhotos_002"), Folder() / (kB + "_cell.jpg"));
  EXPECT_FALSE(resources.Exists("Pictures/myphotos/MyPhotos_003"));
}

TEST_F(PhotoAlbumTest, AnAlbumWithoutAFolderIsEmptyAndWritesNothing) {
  PhotoAlbum::Load(DataDir());
  EXPECT_TRUE(PhotoAlbum::Photos().empty());
  EXPECT_FALSE(std::filesystem::exists(Folder()));
}
