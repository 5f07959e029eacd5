#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

using engine::Log;
using engine::PlayerPrefs;
namespace fs = std::filesystem;

namespace {

class PlayerPrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("globelle-prefs-" + std::to_string(std::random_device()()));
    fs::create_directories(dir_);
    Log::SetEcho(false);
    Log::SetListener([this](Log::Level level, std::string_view line) {
      if (level == Log::Level::Error) errors_.emplace_back(line);
    });
  }
  void TearDown() override {
    Log::SetListener({});
    Log::SetEcho(true);
    fs::remove_all(dir_);
  }

  fs::path File() const { return dir_ / "prefs.json"; }
  void WriteFile(const fs::path& path, const std::string& bytes) const {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  std::string ReadFile(const fs::path& path) const {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
  std::vector<std::string> errors_;
};

}  // namespace

TEST_F(PlayerPrefsTest, EveryTypeSurvivesARestartExactly) {
  const std::vector<float> floats = {0.1f,
                                     1.0f / 3.0f,
                                     -0.0f,
                                     std::numeric_limits<float>::denorm_min(),
                                     std::numeric_limits<float>::max(),
                                     std::numeric_limits<float>::lowest(),
                                     std::numeric_limits<float>::infinity(),
                                     -std::numeric_limits<float>::infinity(),
                                     std::bit_cast<float>(0x7fc00123u)};  // a NaN with a payload
  const std::vector<int32_t> ints = {0, -1, -2147483647 - 1, 2147483647};
  const std::vector<std::string> texts = {"", "한국어 텍스트", "say \"hi\"\\ \n\tnext line", "🌍 globe"};
  {
    PlayerPrefs prefs(File());
    for (size_t i = 0; i < floats.size(); ++i) prefs.SetFloat("f" + std::to_string(i), floats[i]);
    for (size_t i = 0; i < ints.size(); ++i) prefs.SetInt("i" + std::to_string(i), ints[i]);
    for (size_t i = 0; i < texts.size(); ++i) prefs.SetString("s" + std::to_string(i), texts[i]);
    prefs.SetString("지역_\"키\"\n", "값");
    ASSERT_TRUE(prefs.Save());
  }
  PlayerPrefs again(File());
  for (size_t i = 0; i < floats.size(); ++i)
    EXPECT_EQ(std::bit_cast<uint32_t>(again.GetFloat("f" + std::to_string(i), 7.0f)),
              std::bit_cast<uint32_t>(floats[i]))
        << "float " << i;
  for (size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(again.GetInt("i" + std::to_string(i), 7), ints[i]);
  for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(again.GetString("s" + std::to_string(i), "x"), texts[i]);
  EXPECT_EQ(again.GetString("지역_\"키\"\n"), "값");
  EXPECT_TRUE(errors_.empty());
}

TEST_F(PlayerPrefsTest, OtherTypesAndMissingKeysAnswerTheDefault) {
  PlayerPrefs prefs(File());
  prefs.SetInt("count", 3);
  prefs.SetFloat("ratio", 0.5f);
  prefs.SetString("name", "kim");
  EXPECT_EQ(prefs.GetString("count", "d"), "d");
  EXPECT_EQ(prefs.GetFloat("count", 9.5f), 9.5f);
  EXPECT_EQ(prefs.GetInt("ratio", -4), -4);
  EXPECT_EQ(prefs.GetInt("name", 8), 8);
  EXPECT_EQ(prefs.GetInt("missing", 11), 11);
  EXPECT_TRUE(prefs.HasKey("count"));
  // A later set of another type replaces the entry.
  prefs.SetString("count", "three");
  EXPECT_EQ(prefs.GetInt("count", -1), -1);
  EXPECT_EQ(prefs.GetString("count"), "three");
}

TEST_F(PlayerPrefsTest, DeletionsAreSavedAndForEachVisitsInKeyOrder) {
  {
    PlayerPrefs prefs(File());
    prefs.SetInt("b", 2);
    prefs.SetString("a", "one");
    prefs.SetFloat("c", 1.5f);
    prefs.SetInt("gone", 1);
    prefs.DeleteKey("gone");
    prefs.DeleteKey("never there");
    ASSERT_TRUE(prefs.Save());
  }
  PlayerPrefs prefs(File());
  EXPECT_FALSE(prefs.HasKey("gone"));
  std::vector<std::string> seen;
  prefs.ForEach([&](const std::string& key, const PlayerPrefs::Value& value) {
    seen.push_back(key + ":" + std::to_string(value.index()));
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"a:2", "b:0", "c:1"}));

  prefs.DeleteAll();
  ASSERT_TRUE(prefs.Save());
  EXPECT_FALSE(PlayerPrefs(File()).HasKey("a"));
}

TEST_F(PlayerPrefsTest, AnUnreadableFileIsKeptAsideAndTheGameStartsEmpty) {
  const char* cases[] = {
      "",                                                           // empty
      R"({"version": 1, "entries": {"a": {"int": 1}, "b": {"te)",   // torn
      "\x89PNG\r\n\x1a\n garbage",                                  // not JSON
      R"({"version": 1, "entries": {"a": {"text": "\xff\xfe"}}})",  // not UTF-8
      R"({"version": 2, "entries": {}})",
      R"([1, 2, 3])",
  };
  for (const char* bytes : cases) {
    SCOPED_TRACE(bytes);
    errors_.clear();
    WriteFile(File(), bytes);
    PlayerPrefs prefs(File());
    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_EQ(errors_.size(), 1u);
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_EQ(ReadFile(dir_ / "prefs.json.corrupt-1"), bytes);
    fs::remove(dir_ / "prefs.json.corrupt-1");
  }
}

// An entry that does not read costs that entry only: the others stay, each
// dropped one is logged, and the file as it was is kept aside beside it.
TEST_F(PlayerPrefsTest, AnUnreadableEntryIsDroppedAndEveryOtherKept) {
  const char* bad[] = {
      R"({"int": "1"})",      R"({"int": 1.5})",   R"({"int": 2147483648})",     R"({"float": 1e300})",
      R"({"float": "0x12"})", R"({"bool": true})", R"({"int": 1, "text": "x"})", R"(7)",
  };
  for (const char* entry : bad) {
    SCOPED_TRACE(entry);
    errors_.clear();
    std::string bytes = std::string(R"({"version": 1, "entries": {"a": {"int": 3}, "b": )") + entry +
                        R"(, "c": {"text": "kept"}, "d": )" + entry + "}}";
    WriteFile(File(), bytes);
    PlayerPrefs prefs(File());
    EXPECT_EQ(prefs.GetInt("a"), 3);
    EXPECT_EQ(prefs.GetString("c"), "kept");
    EXPECT_FALSE(prefs.HasKey("b"));
    EXPECT_FALSE(prefs.HasKey("d"));
    // One line for each entry dropped, one for the copy kept aside.
    ASSERT_EQ(errors_.size(), 3u);
    EXPECT_NE(errors_[0].find("\"b\""), std::string::npos) << errors_[0];
    EXPECT_NE(errors_[1].find("\"d\""), std::string::npos) << errors_[1];
    EXPECT_EQ(ReadFile(File()), bytes);
    EXPECT_EQ(ReadFile(dir_ / "prefs.json.corrupt-1"), bytes);
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(PlayerPrefs(File()).GetString("c"), "kept");
    fs::remove(dir_ / "prefs.json.corrupt-1");
  }
}

// Nesting no stored file ever has (its entries hold one number or text)
// costs the entry that holds it, or the file when the whole file is nested,
// and the log quotes a bounded piece of it: a dump of 100,000 levels ran
// out of stack.
TEST_F(PlayerPrefsTest, DeepNestingIsRefusedWithoutRecursingThroughIt) {
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  errors_.clear();
  WriteFile(File(), R"({"version": 1, "entries": {"a": {"int": 3}, "deep": {"int": )" + deep + R"(}, "deeper": )" +
                        deep + R"(, "c": {"text": "kept"}}})");
  {
    PlayerPrefs prefs(File());
    EXPECT_EQ(prefs.GetInt("a"), 3);
    EXPECT_EQ(prefs.GetString("c"), "kept");
    EXPECT_FALSE(prefs.HasKey("deep"));
    EXPECT_FALSE(prefs.HasKey("deeper"));
    ASSERT_EQ(errors_.size(), 3u);
    for (const std::string& line : errors_) EXPECT_LT(line.size(), 600u) << line.substr(0, 600);
    EXPECT_NE(errors_[0].find("\"deep\""), std::string::npos) << errors_[0].substr(0, 600);
    EXPECT_NE(errors_[0].find("nested deeper"), std::string::npos) << errors_[0].substr(0, 600);
  }
  fs::remove(dir_ / "prefs.json.corrupt-1");

  errors_.clear();
  WriteFile(File(), deep);
  PlayerPrefs whole(File());
  EXPECT_FALSE(whole.HasKey("a"));
  EXPECT_EQ(errors_.size(), 1u);
  EXPECT_EQ(ReadFile(dir_ / "prefs.json.corrupt-1"), deep);
}

// A path that cannot be read is a damaged file: the game starts on defaults,
// a file is kept aside, and what could not be read is never written over.
TEST_F(PlayerPrefsTest, APathThatCannotBeReadStartsOnDefaultsAndIsNotWrittenOver) {
  // A folder where the file should be stays as it is.
  fs::create_directory(File());
  WriteFile(File() / "inside", "mine");
  {
    PlayerPrefs prefs(File());
    EXPECT_FALSE(prefs.HasKey("a"));
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("cannot be read"), std::string::npos) << errors_[0];
    prefs.SetInt("a", 1);
    EXPECT_FALSE(prefs.Save());
  }
  EXPECT_EQ(ReadFile(File() / "inside"), "mine");
  EXPECT_EQ(Listing(), (std::vector<std::string>{"prefs.json"}));
  fs::remove_all(File());

  // A read that fails (EIO, as a failing disk gives it: reading this
  // process's memory at address 0 does) sets the file aside.
  errors_.clear();
  fs::create_symlink("/proc/self/mem", File());
  {
    PlayerPrefs prefs(File());
    EXPECT_FALSE(prefs.HasKey("a"));
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("cannot be read"), std::string::npos) << errors_[0];
    EXPECT_TRUE(fs::is_symlink(dir_ / "prefs.json.corrupt-1"));
    prefs.SetInt("a", 2);
    EXPECT_TRUE(prefs.Save());
  }
  EXPECT_EQ(PlayerPrefs(File()).GetInt("a"), 2);
}

TEST_F(PlayerPrefsTest, WritingBehindStoresEveryChangeWithinTheDelay) {
  auto prefs = std::make_unique<PlayerPrefs>(File());
  prefs->StartWritingBehind(std::chrono::milliseconds(100));
  prefs->SetInt("cleared", 1);
  prefs->SetString("region", "France");
  // Nothing waits for the disk at the change itself; the file follows soon.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (PlayerPrefs(File()).GetString("region") != "France" && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(PlayerPrefs(File()).GetInt("cleared"), 1);
  EXPECT_EQ(PlayerPrefs(File()).GetString("region"), "France");
  prefs->DeleteKey("cleared");
  // The last change is written at the end even when its delay has not passed.
  prefs.reset();
  EXPECT_FALSE(PlayerPrefs(File()).HasKey("cleared"));
  EXPECT_EQ(Listing(), (std::vector<std::string>{"prefs.json"}));
  EXPECT_TRUE(errors_.empty());
}

// A process killed at any moment of a run that keeps changing and saving
// leaves a file that loads, holding the values of one moment.
TEST_F(PlayerPrefsTest, AKillAtAnyMomentLeavesAFileThatLoads) {
  auto text = [](int n) { return "value " + std::to_string(n) + std::string(size_t(n % 700), '.'); };
  std::mt19937 random(20261224);
  int sawWritten = 0;
  for (int kill = 0; kill < 200; ++kill) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      PlayerPrefs prefs(File());
      prefs.StartWritingBehind(std::chrono::milliseconds(1));
      // A kill may have left the text one behind; catch it up first, so the
      // first n of this run never stands two ahead of its text.
      int start = prefs.GetInt("n");
      prefs.SetString("text", text(start));
      for (int n = start + 1;; ++n) {
        // n first, its text after: a file from any moment holds n with the
        // text of n or of the one before.
        prefs.SetInt("n", n);
        prefs.SetString("text", text(n));
        if (n % 37 == 0) prefs.Save();
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!fs::exists(File())) continue;
    PlayerPrefs after(File());
    ASSERT_TRUE(errors_.empty()) << "after kill " << kill << ": " << errors_.front();
    int n = after.GetInt("n");
    std::string stored = after.GetString("text");
    EXPECT_TRUE(stored == text(n) || stored == text(n - 1)) << "n " << n << ", text " << stored.substr(0, 20);
    sawWritten += n > 0;
  }
  EXPECT_GT(sawWritten, 100);
  for (const std::string& name : Listing()) EXPECT_EQ(name.find("corrupt"), std::string::npos) << name;
}

TEST_F(PlayerPrefsTest, AKeptFileIsNeverOverwrittenByALaterOne) {
  WriteFile(File(), "first broken");
  PlayerPrefs first(File());
  first.SetInt("a", 1);
  ASSERT_TRUE(first.Save());
  WriteFile(File(), "second broken");
  PlayerPrefs second(File());
  EXPECT_FALSE(second.HasKey("a"));
  EXPECT_EQ(ReadFile(dir_ / "prefs.json.corrupt-1"), "first broken");
  EXPECT_EQ(ReadFile(dir_ / "prefs.json.corrupt-2"), "second broken");
}

TEST_F(PlayerPrefsTest, SaveReplacesTheFileAndLeavesNoTemporaryFile) {
  PlayerPrefs prefs(File());
  prefs.SetInt("a", 1);
  ASSERT_TRUE(prefs.Save());
  prefs.SetInt("a", 2);
  // Text that is not UTF-8 must not break the save; the bad bytes are replaced.
  prefs.SetString("raw", "ok\xff");
  ASSERT_TRUE(prefs.Save());
  EXPECT_EQ(Listing(), (std::vector<std::string>{"prefs.json"}));
  PlayerPrefs again(File());
  EXPECT_EQ(again.GetInt("a"), 2);
  EXPECT_EQ(again.GetString("raw"), "ok\xEF\xBF\xBD");
  EXPECT_TRUE(errors_.empty());
}

TEST_F(PlayerPrefsTest, SaveThatCannotWriteReportsFailureAndKeepsTheOldFile) {
  // A folder that is a plain file: no one, not even root, can write into it.
  WriteFile(dir_ / "blocked", "");
  PlayerPrefs blocked(dir_ / "blocked" / "prefs.json");
  blocked.SetInt("a", 1);
  EXPECT_FALSE(blocked.Save());
  EXPECT_EQ(errors_.size(), 1u);

  // The temporary file cannot be made: the old file stays as it was.
  PlayerPrefs prefs(File());
  prefs.SetInt("a", 1);
  ASSERT_TRUE(prefs.Save());
  fs::create_directory(dir_ / "prefs.json.tmp");
  prefs.SetInt("a", 2);
  EXPECT_FALSE(prefs.Save());
  EXPECT_EQ(PlayerPrefs(File()).GetInt("a"), 1);
  fs::remove(dir_ / "prefs.json.tmp");

  // The temporary file is written but cannot replace a folder of the same
  // name: the save fails and cleans up after itself.
  fs::remove(File());
  fs::create_directory(File());
  EXPECT_FALSE(prefs.Save());
  EXPECT_EQ(Listing(), (std::vector<std::string>{"blocked", "prefs.json"}));
  EXPECT_TRUE(fs::is_directory(File()));
  EXPECT_EQ(errors_.size(), 3u);
}

TEST_F(PlayerPrefsTest, AnEmptyPathKeepsEverythingInMemory) {
  PlayerPrefs prefs("");
  prefs.SetInt("a", 5);
  EXPECT_TRUE(prefs.Save());
  EXPECT_EQ(prefs.GetInt("a"), 5);
  EXPECT_TRUE(Listing().empty());
}
