/*
 * Checks the one text that carries a player's store and photos from one folder to another.
 * Progress fills the engine's store and the "from" folder, Export turns both into JSON text, Read
 * gives back a file or nothing and a reason, and Apply writes the file's entries and photos to the
 * target. The store travels as JSON text inside that JSON, and a seal covers it together with the
 * photos. The refusal cases change one part at a time, some with the seal made again, so that the
 * checks behind the seal are reached too.
 */
#include "records/SaveFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "engine/Engine.h"
#include "engine/prefs/PlayerPrefs.h"
#include "records/GameDefine.h"
#include "records/RegionClearStageData.h"
#include "records/SmartPrefs.h"
#include "records/StageInProgress.h"
#include "tests/support/ProgressFixture.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

class SaveFileTest : public testing_support::ProgressFixture {
 public:
  void SetUp() override {
    ProgressFixture::SetUp();
    // The random number keeps test processes that run at the same time out of each other's folder.
    dir_ = fs::temp_directory_path() / ("globelle-savefile-" + std::to_string(std::random_device()()));
    // Opening an output file does not create its folder, so the photos folder must exist before
    // Progress writes there. The "to" side gets none, which leaves making it to Apply.
    fs::create_directories(dir_ / "from" / SaveFile::kPhotosFolder);
    fs::create_directories(dir_ / "to");
  }
  void TearDown() override {
    fs::remove_all(dir_);
    ProgressFixture::TearDown();
  }
  // Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty
  // string, which then fails the comparison.
  static std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // A player's progress: a journey's record, a score, a board in progress,
  // a plain setting and two photos.
  engine::PlayerPrefs::Entries Progress() {
    SmartPrefs::SetString(RegionClearStageData::SaveKey, "SampleRegion=3/3:1/4/3/2/0/3/0");
    SmartPrefs::SetInt(GameDefine::TotalScoreKey, 420);
    // Not a board, on purpose: the text has to come through the round trip as it stands.
    SmartPrefs::SetString(StageInProgress::kKey, "{\"not\":\"parsed here\"}");
    // Written straight to the store, so it has no check entries; the export has to carry such
    // plain entries too.
    GetEngine().Prefs().SetString("lang", "ko");
    // The length is given because the fourth byte is zero, where a plain literal would end: 4
    // bytes and the 6 of " beach" make 10. The stream is a temporary, closed at the end of the
    // statement, so the export finds the whole photo.
    std::ofstream(dir_ / "from" / SaveFile::kPhotosFolder / "beach.jpg", std::ios::binary)
        << std::string("\xff\xd8\xff\x00 beach", 10);
    std::ofstream(dir_ / "from" / SaveFile::kPhotosFolder / "cat.png") << "\x89PNG cat";
    return GetEngine().Prefs().All();
  }

  fs::path dir_;
};

}  // namespace

TEST_F(SaveFileTest, AnExportReadsBackWithEveryEntryAndPhoto) {
  const auto entries = Progress();
  std::string why;
  auto file = SaveFile::Read(SaveFile::Export(entries, dir_ / "from", 1), why);
  ASSERT_TRUE(file.has_value()) << why;
  EXPECT_EQ(file->entries, entries);
  ASSERT_EQ(file->photos.size(), 2u);
  EXPECT_EQ(file->photos[0].name, "beach.jpg");
  EXPECT_EQ(file->photos[0].bytes, std::string("\xff\xd8\xff\x00 beach", 10));

  engine::PlayerPrefs target(dir_ / "to" / "prefs.json");
  target.SetString("old", "gone");
  // Empties the file on the disk, so that the entries read back below come from what Apply writes.
  std::ofstream(dir_ / "to" / "prefs.json") << "";
  ASSERT_TRUE(file->Apply(target, dir_ / "to", why)) << why;
  // A second PlayerPrefs reads the disk and not target's memory, so Apply must have saved before
  // it returned. Equality also shows that "old" was replaced, not merged.
  EXPECT_EQ(engine::PlayerPrefs(dir_ / "to" / "prefs.json").All(), entries);
  EXPECT_EQ(Slurp(dir_ / "to" / SaveFile::kPhotosFolder / "cat.png"), "\x89PNG cat");
  EXPECT_FALSE(fs::exists(dir_ / "to" / "photos.incoming"));
  EXPECT_TRUE(SaveFile::HasProgress(entries));
  // A game started but never played has its regions' first records only.
  EXPECT_FALSE(SaveFile::HasProgress({{RegionClearStageData::SaveKey, std::string("SampleRegion=3/1:1/4/3/2/0/1/-1")},
                                      {"lang", std::string("ko")}}));
}

// Check entries left without their value (a delete torn by a kill) are not
// carried: the file they would make reads back.
TEST_F(SaveFileTest, OrphanedCheckEntriesStayBehind) {
  const auto progress = Progress();
  auto entries = progress;
  entries["ts_gone_enc_check"] = std::string(40, '0');
  entries["ts_gone_used_key"] = 1;
  std::string why;
  auto file = SaveFile::Read(SaveFile::Export(entries, dir_ / "from", 2), why);
  ASSERT_TRUE(file.has_value()) << why;
  EXPECT_FALSE(file->entries.contains("ts_gone_enc_check"));
  // Equality with the untouched copy shows that the second orphan is gone as well, and that the
  // checks of the score and the record stayed.
  EXPECT_EQ(file->entries, progress);
}

// A file changed in any part, or cut short, is refused whole.
TEST_F(SaveFileTest, ADoctoredOrTruncatedFileIsRefused) {
  // The 0 here goes with the 0 given to SealOf below; if they differed, a resealed case could be
  // refused for its seal instead of its edit.
  const std::string good = SaveFile::Export(Progress(), dir_ / "from", 0);
  auto edited = [&](std::function<void(json&)> edit, bool reseal) {
    json j = json::parse(good);
    edit(j);
    if (reseal) {
      // The seal made again over the edit, as someone who knew the scheme
      // could: only the entries' own checks are left to catch it.
      std::string sealed = j["store"].get<std::string>();
      // The order is part of the seal: the store's text, then each photo's name and data in list
      // order, each after a line break.
      for (const auto& photo : j["photos"]["files"])
        sealed += "\n" + photo["name"].get<std::string>() + "\n" + photo["data"].get<std::string>();
      j["seal"]["sha1"] = SmartPrefs::SealOf(sealed, 0);
    }
    return j.dump(2);
  };
  // An entry cannot be reached from the outer JSON, where the store is only a string, so the edit
  // unpacks it, changes it and packs it again.
  auto store = [](std::function<void(json&)> edit) {
    return [edit](json& j) {
      json s = json::parse(j["store"].get<std::string>());
      edit(s["entries"]);
      j["store"] = s.dump(2);
    };
  };
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"cut in half", good.substr(0, good.size() / 2)},
      {"cut before its last brace", good.substr(0, good.size() - 2)},
      {"not JSON", "progress: everything"},
      {"nested without end", std::string(100000, '[')},
      {"another format", edited([](json& j) { j["format"] = "other"; }, false)},
      {"a newer version", edited([](json& j) { j["version"] = 2; }, false)},
      {"no seal", edited([](json& j) { j.erase("seal"); }, false)},
      {"a score raised", edited(store([](json& e) { e["TotalScore"]["int"] = 99999; }), false)},
      {"a photo swapped", edited([](json& j) { j["photos"]["files"][1]["data"] = "AAAA"; }, false)},
      {"a photo dropped", edited([](json& j) { j["photos"]["files"].erase(0); }, false)},
      {"a score raised and resealed", edited(store([](json& e) { e["TotalScore"]["int"] = 99999; }), true)},
      {"a check entry gone, resealed", edited(store([](json& e) { e.erase("TotalScore_enc_check"); }), true)},
      {"an entry of no known type, resealed", edited(store([](json& e) { e["x"] = {{"blob", 1}}; }), true)},
      {"a photo named out of its folder, resealed",
       edited([](json& j) { j["photos"]["files"][0]["name"] = "../prefs.json"; }, true)},
      {"a photo that is not base64, resealed",
       edited([](json& j) { j["photos"]["files"][0]["data"] = "not base64!"; }, true)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Fresh for each case, so the reason given for an earlier one cannot pass for this one's.
    std::string why;
    EXPECT_FALSE(SaveFile::Read(c.bytes, why).has_value());
    EXPECT_FALSE(why.empty());
  }
}
