#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"
#include "records/GameDefine.h"
#include "records/RegionClearStageData.h"
#include "records/SaveFile.h"
#include "records/StageInProgress.h"
#include "settings/BuildSettings.h"
#include "tests/support/BoardScript.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/MapScript.h"
#include "tests/support/StoredChecks.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

class KilledRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("globelle-killed-" + std::to_string(std::random_device()()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Starts the program headless on this data folder and script.
  pid_t Start(const fs::path& data, const std::string& script) {
    fs::create_directories(data);
    fs::path file = data / "script.txt";
    std::ofstream(file) << script;
    std::string assets = testing_support::EngineFixture::AssetsDir().string();
    pid_t child = ::fork();
    if (child == 0) {
      // Quiet: the log file in the data folder has every line.
      std::freopen("/dev/null", "w", stderr);
      ::execl(GLOBELLE_PROGRAM, GLOBELLE_PROGRAM, "--headless", "--seed", "7", "--assets", assets.c_str(), "--data-dir",
              data.c_str(), "--script", file.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    return child;
  }
  int Finish(pid_t child) {
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  static json Read(const fs::path& file) {
    std::ifstream in(file);
    return json::parse(in, nullptr, false);
  }
  // A fresh run of the script on a scratch data folder, to its last dump.
  json LookAt(const fs::path& look, const std::string& script) {
    fs::remove_all(look);
    EXPECT_EQ(Finish(Start(look, script + "dump " + (look / "look.json").string() + "\nquit\n")), 0);
    return Read(look / "look.json");
  }
  // From the first frame to the first stage of North America, its
  // first-start tutorial put away.
  static std::string WayToFirstStage(const testing_support::MapScript::Play& lookAt) {
    const std::string enter = testing_support::MapScript::EnterRegion(lookAt, "NorthAmerica");
    return enter + "tap " +
           testing_support::MapScript::CentreOf(lookAt(enter), "Pictures/northamerica/NorthAmerica_001") +
           "\nwait 1\nkey back\nframes 2\n";
  }

  fs::path dir_;
};

}  // namespace

// A stage cleared and the program killed a second later: the next start
// knows the stage is cleared and the next one is open.
TEST_F(KilledRunTest, AStageClearedOneSecondBeforeAKillIsClearedAfterIt) {
  // The way to the first stage, read off the screens as a player finds it.
  fs::path look = dir_ / "look";
  auto lookAt = [&](const std::string& script) {
    fs::remove_all(look);
    EXPECT_EQ(Finish(Start(look, script + "dump " + (look / "look.json").string() + "\nquit\n")), 0);
    return Read(look / "look.json");
  };
  const std::string enter = testing_support::MapScript::EnterRegion(lookAt, "NorthAmerica");
  const std::string open =
      enter + "tap " + testing_support::MapScript::CentreOf(lookAt(enter), "Pictures/northamerica/NorthAmerica_001") +
      "\nwait 1\nkey back\nframes 2\n";  // the back key puts the first start's tutorial away
  fs::path fresh = dir_ / "fresh";
  ASSERT_EQ(Finish(Start(fresh, open + "dump " + (fresh / "dealt.json").string() + "\nquit\n")), 0);
  json dealt = Read(fresh / "dealt.json");
  ASSERT_FALSE(dealt.is_discarded());
  const json& board = dealt["sections"]["board"];
  ASSERT_GT(board["cells"].size(), 0u);

  fs::path play = dir_ / "play";
  fs::path cleared = play / "cleared.json";
  std::string idle;  // hours of game time: the run is still going when it is killed
  for (int i = 0; i < 10; ++i) idle += "wait 3600\n";
  pid_t run =
      Start(play, open + testing_support::BoardScript::SolvingTaps(board) + "dump " + cleared.string() + "\n" + idle);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!fs::exists(cleared) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(fs::exists(cleared));
  std::this_thread::sleep_for(std::chrono::seconds(1));
  ::kill(run, SIGKILL);
  int status = 0;
  ::waitpid(run, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended by itself, before the kill";
  // Every value left on the disk has its own check beside it: a torn one
  // would read back as its default (a score of 0, a journey never begun).
  const std::array<std::string, 3> keys = {BuildSettings::PrefsKeys[0], BuildSettings::PrefsKeys[1],
                                           BuildSettings::PrefsKeys[2]};
  EXPECT_EQ(
      testing_support::UncheckedValues(engine::PlayerPrefs(play / "prefs.json"), BuildSettings::PrefsPrivateKey, keys),
      std::vector<std::string>{});
  json atClear = Read(cleared);
  ASSERT_FALSE(atClear.is_discarded());
  EXPECT_EQ(atClear["sections"]["board"]["stage"], board["stage"]);
  // Cleared: every block home, and the board no longer takes taps.
  for (const auto& cell : atClear["sections"]["board"]["cells"]) EXPECT_TRUE(cell["placed"]) << cell;
  EXPECT_FALSE(atClear["sections"]["board"]["enabled"]);

  // Started again, the map flies to the journey, which opens without a question.
  auto lookAtPlayed = [&](const std::string& script) {
    fs::remove_all(look);
    fs::copy(play, look, fs::copy_options::recursive);
    EXPECT_EQ(Finish(Start(look, script + "dump " + (look / "look.json").string() + "\nquit\n")), 0);
    return Read(look / "look.json");
  };
  const std::string enterAgain = testing_support::MapScript::ToRegion(lookAtPlayed, "NorthAmerica");
  ASSERT_EQ(Finish(Start(play, enterAgain + "dump " + (play / "again.json").string() + "\nquit\n")), 0);
  json again = Read(play / "again.json");
  ASSERT_FALSE(again.is_discarded());
  const json& cells = again["sections"]["stageList"]["cells"];
  ASSERT_GE(cells.size(), 2u);
  EXPECT_EQ(cells[0]["state"], "CLEAR");
  EXPECT_EQ(cells[1]["state"], "UNLOCK");
}

// Ended by the script's quit, by SIGTERM (a session ending, a service
// manager) or by SIGINT (Ctrl+C), the program quits as its window's close
// button has it: a clean exit that stores everything, the seconds played in
// the foreground included.
TEST_F(KilledRunTest, AQuitOrASignalToQuitStoresTheSecondsPlayed) {
  const struct {
    const char* how;
    int signal;  // 0: the script quits by itself
  } cases[] = {{"quit", 0}, {"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    fs::path data = dir_ / c.how;
    fs::path ready = data / "ready.json";
    std::string script = "frames 2\ndump " + ready.string() + "\n";
    // Hours of game time for a signal to end.
    for (int i = 0; c.signal && i < 10; ++i) script += "wait 3600\n";
    script += "quit\n";
    pid_t run = Start(data, script);
    if (c.signal) {
      auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      while (!fs::exists(ready) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      ASSERT_TRUE(fs::exists(ready));
      std::this_thread::sleep_for(std::chrono::milliseconds(1500));
      ::kill(run, c.signal);
    }
    ASSERT_EQ(Finish(run), 0) << "not a clean exit";
    engine::PlayerPrefs stored(data / "prefs.json");
    ASSERT_TRUE(stored.HasKey("ts_tpt"));
    if (c.signal) {
      EXPECT_GE(stored.GetInt("ts_tpt"), 1);
    }
    const std::array<std::string, 3> keys = {BuildSettings::PrefsKeys[0], BuildSettings::PrefsKeys[1],
                                             BuildSettings::PrefsKeys[2]};
    EXPECT_EQ(testing_support::UncheckedValues(stored, BuildSettings::PrefsPrivateKey, keys),
              std::vector<std::string>{});
    std::ifstream log(data / "globelle.log");
    std::string last, line;
    while (std::getline(log, line)) last = line;
    EXPECT_EQ(last, "[info] globelle: quit");
  }
}

namespace {

// The board as a player sees it and as the record keeps it: every block's
// cell, the counts, the history, the items; not the seconds, which go on.
json BoardState(const json& board) {
  json state;
  for (const char* key : {"region", "stage", "columns", "rows", "swapCount", "missCount", "history", "score",
                          "boardScore", "itemsSpent", "gridShown", "colourShown", "enabled", "inputOK"})
    state[key] = board[key];
  for (const auto& cell : board["cells"])
    state["cells"].push_back({{"home", cell["home"]},
                              {"current", cell["current"]},
                              {"placed", cell["placed"]},
                              {"rect", cell["rect"]},
                              {"state", cell["state"]}});
  return state;
}

// Taps on two blocks away from home, and the wait for their exchange.
std::string ExchangeOfTwoAwayFromHome(const json& board, int skip = 0) {
  std::vector<const json*> away;
  for (const auto& cell : board["cells"])
    if (!cell["placed"].get<bool>()) away.push_back(&cell);
  std::string script;
  for (size_t k = size_t(skip); k < size_t(skip) + 2 && k < away.size(); ++k) {
    const auto& r = (*away[k])["rect"];
    script += "tap " + std::to_string(r[0].get<float>() + r[2].get<float>() / 2) + " " +
              std::to_string(r[1].get<float>() + r[3].get<float>() / 2) + "\nwait 0.1\n";
  }
  return script + "wait 1\n";
}

// The words of the dump's text at that path; "" when it shows none.
std::string TextAt(const json& dump, const std::string& path) {
  for (const auto& e : dump["ui"])
    if (e["kind"] == "text" && e["path"] == path) return e["text"];
  return "";
}

bool HasButton(const json& dump, const std::string& name) {
  for (const auto& e : dump["ui"])
    if (e["kind"] == "button" && e["name"] == name) return true;
  return false;
}

}  // namespace

// Killed a second after an exchange, the next start asks to continue the
// board; Yes brings it back as it was, block for block; on the map, No
// forgets it and the start after asks nothing.
TEST_F(KilledRunTest, ABoardKilledOneSecondAfterAnExchangeComesBackAsItWas) {
  fs::path look = dir_ / "look";
  auto lookAt = [&](const std::string& script) { return LookAt(look, script); };
  const std::string open = WayToFirstStage(lookAt);
  const json onBoard = lookAt(open);
  const json dealt = onBoard["sections"]["board"];
  ASSERT_GT(dealt["cells"].size(), 2u);
  // Two exchanges, and the grid bought between them.
  const std::string play = open + ExchangeOfTwoAwayFromHome(dealt) + "tap " +
                           testing_support::MapScript::CentreOf(onBoard, "GridButton") + "\nframes 2\n" +
                           ExchangeOfTwoAwayFromHome(dealt, 2);

  fs::path data = dir_ / "play";
  fs::path before = data / "before.json";
  std::string idle;
  for (int i = 0; i < 10; ++i) idle += "wait 3600\n";
  pid_t run = Start(data, play + "dump " + before.string() + "\n" + idle);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!fs::exists(before) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(fs::exists(before));
  std::this_thread::sleep_for(std::chrono::seconds(1));
  ::kill(run, SIGKILL);
  int status = 0;
  ::waitpid(run, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended by itself, before the kill";
  const json atKill = Read(before)["sections"]["board"];
  ASSERT_EQ(atKill["swapCount"], 2);
  ASSERT_EQ(atKill["itemsSpent"]["grid"], 1);
  ASSERT_TRUE(atKill["gridShown"]);

  // The question comes at once, over the title.
  auto lookAtKilled = [&](const std::string& script) {
    fs::remove_all(look);
    fs::copy(data, look, fs::copy_options::recursive);
    EXPECT_EQ(Finish(Start(look, script + "dump " + (look / "look.json").string() + "\nquit\n")), 0);
    return Read(look / "look.json");
  };
  const json asked = lookAtKilled("frames 2\n");
  ASSERT_TRUE(HasButton(asked, "YesButton")) << asked["screens"];
  // It names the board's region and stage, in the player's language.
  const bool korean = asked["device"]["language"] == "Korean";
  EXPECT_EQ(TextAt(asked, "PopUpCanvas/ContinuePopUp/SafeArea/Panel/Stage"),
            korean ? "북아메리카 · 스테이지 1" : "North America · Stage 1");
  const json continued =
      lookAtKilled("frames 2\ntap " + testing_support::MapScript::CentreOf(asked, "YesButton") + "\nwait 1\n");
  const json board = continued["sections"]["board"];
  EXPECT_EQ(BoardState(board), BoardState(atKill));
  // The seconds played come back as the last exchange left them.
  // (and one more: the second waited for after Yes).
  EXPECT_LE(board["playTime"].get<int>(), atKill["playTime"].get<int>() + 1);
  EXPECT_GE(board["playTime"].get<int>(), atKill["playTime"].get<int>() - 1);
  EXPECT_FALSE(HasButton(continued, "YesButton"));
  // Left for the stage list or the map, the board is not kept.
  const std::string yes = "frames 2\ntap " + testing_support::MapScript::CentreOf(asked, "YesButton") + "\nwait 1\n";
  for (const char* away : {"PrevButton", "HomeButton"}) {
    SCOPED_TRACE(away);
    const json left = lookAtKilled(yes + "tap " + testing_support::MapScript::CentreOf(continued, away) + "\nwait 1\n");
    ASSERT_TRUE(left["prefs"].is_object());
    EXPECT_FALSE(left["prefs"].contains(StageInProgress::kKey));
  }

  // No: the record goes, and the next start asks nothing.
  ASSERT_EQ(Finish(Start(data, "frames 2\ntap " + testing_support::MapScript::CentreOf(asked, "NoButton") +
                                   "\nframes 2\nquit\n")),
            0);
  EXPECT_FALSE(engine::PlayerPrefs(data / "prefs.json").HasKey(StageInProgress::kKey));
  fs::remove_all(look);
  ASSERT_EQ(Finish(Start(data, "frames 2\ndump " + (data / "after.json").string() + "\nquit\n")), 0);
  EXPECT_FALSE(HasButton(Read(data / "after.json"), "NoButton"));
}

// A board played in two sittings, closed between them, ends with the
// stars, the misses and the score of the same moves played in one.
TEST_F(KilledRunTest, ABoardContinuedAfterAQuitEndsAsTheSameMovesInOneSitting) {
  fs::path look = dir_ / "look";
  auto lookAt = [&](const std::string& script) { return LookAt(look, script); };
  const std::string open = WayToFirstStage(lookAt);
  const std::string first = open + ExchangeOfTwoAwayFromHome(lookAt(open)["sections"]["board"]);
  const json midway = lookAt(first);
  const std::string rest = testing_support::BoardScript::SolvingTaps(midway["sections"]["board"]) + "wait 1\n";

  fs::path whole = dir_ / "whole";
  ASSERT_EQ(Finish(Start(whole, first + rest + "dump " + (whole / "end.json").string() + "\nquit\n")), 0);

  fs::path split = dir_ / "split";
  ASSERT_EQ(Finish(Start(split, first + "quit\n")), 0);
  fs::remove_all(look);
  fs::copy(split, look, fs::copy_options::recursive);
  ASSERT_EQ(Finish(Start(look, "frames 2\ndump " + (look / "asked.json").string() + "\nquit\n")), 0);
  const json asked = Read(look / "asked.json");
  ASSERT_TRUE(HasButton(asked, "YesButton"));
  ASSERT_EQ(Finish(Start(split, "frames 2\ntap " + testing_support::MapScript::CentreOf(asked, "YesButton") +
                                    "\nwait 1\n" + rest + "dump " + (split / "end.json").string() + "\nquit\n")),
            0);

  const json a = Read(whole / "end.json")["sections"]["board"];
  const json b = Read(split / "end.json")["sections"]["board"];
  for (const char* key : {"missCount", "swapCount", "score", "boardScore", "enabled"}) EXPECT_EQ(b[key], a[key]) << key;
  EXPECT_FALSE(b["enabled"]) << "not cleared";
  // The stage list knows the same stars, and neither run left a board to continue.
  for (const fs::path& data : {whole, split}) {
    engine::PlayerPrefs stored(data / "prefs.json");
    EXPECT_FALSE(stored.HasKey(StageInProgress::kKey)) << data;
  }
  EXPECT_EQ(engine::PlayerPrefs(split / "prefs.json").GetString(RegionClearStageData::SaveKey),
            engine::PlayerPrefs(whole / "prefs.json").GetString(RegionClearStageData::SaveKey));
}

namespace {

// The program run with flags of its own on a data folder, to its exit code.
int RunWithFlags(const fs::path& data, std::vector<std::string> flags) {
  std::vector<std::string> args = {GLOBELLE_PROGRAM, "--data-dir", data.string()};
  args.insert(args.end(), flags.begin(), flags.end());
  pid_t child = ::fork();
  if (child == 0) {
    std::freopen("/dev/null", "w", stderr);
    std::freopen("/dev/null", "w", stdout);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(GLOBELLE_PROGRAM, argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

// Exported from one data folder and imported into a fresh one, the
// progress plays on there as it would have at home: the same stored
// entries, the same board offered and continued, the same photos.
TEST_F(KilledRunTest, AProgressFileCarriesEverythingToAFreshDataFolder) {
  fs::path look = dir_ / "look";
  auto lookAt = [&](const std::string& script) { return LookAt(look, script); };
  const std::string open = WayToFirstStage(lookAt);
  fs::path home = dir_ / "home";
  ASSERT_EQ(Finish(Start(home, open + ExchangeOfTwoAwayFromHome(lookAt(open)["sections"]["board"]) + "quit\n")), 0);
  fs::create_directories(home / "MyPhotos");
  std::ofstream(home / "MyPhotos" / "harbour.jpg", std::ios::binary) << std::string("\xff\xd8\xff\xe0 harbour", 12);

  const fs::path carried = dir_ / "carried.globelle";
  ASSERT_EQ(RunWithFlags(home, {"--export-save", carried.string()}), 0);
  fs::path away = dir_ / "away";
  ASSERT_EQ(RunWithFlags(away, {"--import-save", carried.string()}), 0);
  EXPECT_EQ(engine::PlayerPrefs(away / "prefs.json").All(), engine::PlayerPrefs(home / "prefs.json").All());
  EXPECT_EQ(Bytes(away / "MyPhotos" / "harbour.jpg"), Bytes(home / "MyPhotos" / "harbour.jpg"));

  // Both offer the board; Yes brings back the same one.
  auto continued = [&](const fs::path& data) {
    fs::path asked = data / "asked.json", dump = data / "continued.json";
    EXPECT_EQ(Finish(Start(data, "frames 2\ndump " + asked.string() + "\nquit\n")), 0);
    const std::string yes = testing_support::MapScript::CentreOf(Read(asked), "YesButton");
    EXPECT_EQ(Finish(Start(data, "frames 2\ntap " + yes + "\nwait 1\ndump " + dump.string() + "\nquit\n")), 0);
    return Read(dump);
  };
  const json there = continued(away), here = continued(home);
  EXPECT_GT(there["sections"]["board"]["swapCount"], 0);
  EXPECT_EQ(BoardState(there["sections"]["board"]), BoardState(here["sections"]["board"]));
  EXPECT_EQ(there["prefs"], here["prefs"]);
}

// A progress file changed or cut short is refused, and so is one brought
// over progress of its own unless the player said to replace it: the data
// folder is left byte for byte as it was.
TEST_F(KilledRunTest, AnImportRefusedLeavesTheProgressAsItWas) {
  fs::path home = dir_ / "home";
  ASSERT_EQ(Finish(Start(home, "frames 2\nquit\n")), 0);
  const fs::path good = dir_ / "good.globelle";
  ASSERT_EQ(RunWithFlags(home, {"--export-save", good.string()}), 0);
  const std::string bytes = Bytes(good);

  fs::path played = dir_ / "played";
  ASSERT_EQ(Finish(Start(played, "frames 2\nquit\n")), 0);
  {
    engine::PlayerPrefs prefs(played / "prefs.json");
    prefs.SetInt("TotalScore", 990);  // the player's own score, checked or not
  }
  fs::create_directories(played / "MyPhotos");
  std::ofstream(played / "MyPhotos" / "mine.png") << "mine";
  const std::string before = Bytes(played / "prefs.json");

  auto changed = [&](const std::string& from, const std::string& to) {
    std::string b = bytes;
    size_t at = b.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) b.replace(at, from.size(), to);
    return b;
  };
  const struct {
    const char* what;
    std::string file;
    std::vector<std::string> more;
  } cases[] = {
      {"cut in half", bytes.substr(0, bytes.size() / 2), {"--replace-progress"}},
      {"its last line gone", bytes.substr(0, bytes.rfind('}')), {"--replace-progress"}},
      {"a stored value changed", changed("\\\"int\\\": ", "\\\"int\\\": 1"), {"--replace-progress"}},
      {"a newer version", changed("\"version\": 1", "\"version\": 2"), {"--replace-progress"}},
      {"a sound file", "RIFF....WAVEfmt ", {"--replace-progress"}},
      {"intact, but over progress", bytes, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = dir_ / "doctored.globelle";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.file;
    std::vector<std::string> flags = {"--import-save", file.string()};
    flags.insert(flags.end(), c.more.begin(), c.more.end());
    EXPECT_EQ(RunWithFlags(played, flags), 1);
    EXPECT_EQ(Bytes(played / "prefs.json"), before);
    EXPECT_EQ(Bytes(played / "MyPhotos" / "mine.png"), "mine");
  }
  // Told to, the intact file replaces the progress, the photos with it.
  ASSERT_EQ(RunWithFlags(played, {"--import-save", good.string(), "--replace-progress"}), 0);
  EXPECT_EQ(engine::PlayerPrefs(played / "prefs.json").All(), engine::PlayerPrefs(home / "prefs.json").All());
  EXPECT_FALSE(fs::exists(played / "MyPhotos" / "mine.png"));
}

// The options' export writes the progress file into the documents folder;
// its import, over progress of the game's own, asks first, and Yes ends the
// game with the file's progress in place of its own.
TEST_F(KilledRunTest, TheOptionsExportAndImportThroughTheDocumentsFolder) {
  const fs::path home = dir_ / "user";
  fs::create_directories(home / "Documents");
  fs::create_directories(home / ".config");
  std::ofstream(home / ".config" / "user-dirs.dirs")
      << "# written by a desktop\nXDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n";
  ::setenv("HOME", home.c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
  ::unsetenv("XDG_DOCUMENTS_DIR");
  const fs::path exported = home / "Documents" / SaveFile::kFileName;

  fs::path look = dir_ / "look";
  auto lookAt = [&](const fs::path& data, const std::string& script) {
    fs::remove_all(look);
    if (fs::exists(data)) fs::copy(data, look, fs::copy_options::recursive);
    EXPECT_EQ(Finish(Start(look, script + "dump " + (look / "look.json").string() + "\nquit\n")), 0);
    return Read(look / "look.json");
  };
  // Into the options from the title, as a player goes.
  auto toOptions = [&](const fs::path& data) {
    std::string script = "frames 2\n";
    script += "tap " + testing_support::MapScript::CentreOf(lookAt(data, script), "StartButton") + "\nwait 1\n";
    script += "tap " + testing_support::MapScript::CentreOf(lookAt(data, script), "OptionButton") + "\nwait 0.5\n";
    return script;
  };
  fs::path first = dir_ / "first";
  ASSERT_EQ(Finish(Start(first, "frames 2\nquit\n")), 0);
  {
    engine::PlayerPrefs prefs(first / "prefs.json");
    prefs.SetString("lang", "en");
  }
  std::string script = toOptions(first);
  script += "tap " + testing_support::MapScript::CentreOf(lookAt(first, script), "ExportButton") + "\nframes 2\n";
  ASSERT_EQ(Finish(Start(first, script + "quit\n")), 0);
  ASSERT_TRUE(fs::exists(exported));
  std::string why;
  const std::optional<SaveFile> carried = SaveFile::ReadFrom(exported, why);
  ASSERT_TRUE(carried.has_value()) << why;
  EXPECT_EQ(carried->entries.at("lang"), engine::PlayerPrefs::Value(std::string("en")));

  fs::path second = dir_ / "second";
  ASSERT_EQ(Finish(Start(second, "frames 2\nquit\n")), 0);
  {
    engine::PlayerPrefs prefs(second / "prefs.json");
    prefs.SetInt(GameDefine::TotalScoreKey, 5);
  }
  script = toOptions(second);
  script += "tap " + testing_support::MapScript::CentreOf(lookAt(second, script), "ImportButton") + "\nframes 2\n";
  const json asked = lookAt(second, script);
  ASSERT_TRUE(HasButton(asked, "YesButton")) << "no question before the progress is replaced";
  const std::string before = Bytes(second / "prefs.json");
  // Dropped on the window from anywhere: a doctored copy is refused in the
  // options' words and changes nothing; the intact one asks the same question.
  auto textsOf = [](const json& dump) {
    std::string all;
    for (const auto& e : dump["ui"]) all += e["text"].get<std::string>() + "\n";
    return all;
  };
  const fs::path doctored = dir_ / "doctored.txt";
  std::string bytes = Bytes(exported);
  bytes[bytes.find("\\\"en\\\"") + 2] = 'k';
  std::ofstream(doctored, std::ios::binary) << bytes;
  const json refused = lookAt(second, "frames 2\ndrop " + doctored.string() + "\nframes 2\n");
  EXPECT_NE(textsOf(refused).find("is not a Globelle save"), std::string::npos) << textsOf(refused);
  EXPECT_FALSE(HasButton(refused, "YesButton"));
  {
    // The run counts its own start; the progress is untouched.
    engine::PlayerPrefs stayed(look / "prefs.json");
    EXPECT_EQ(stayed.GetInt(GameDefine::TotalScoreKey), 5);
    EXPECT_FALSE(stayed.HasKey("lang"));
  }
  EXPECT_TRUE(HasButton(lookAt(second, "frames 2\ndrop " + exported.string() + "\nframes 2\n"), "YesButton"));
  // No keeps everything.
  ASSERT_EQ(Finish(Start(look, script + "tap " + testing_support::MapScript::CentreOf(asked, "NoButton") +
                                   "\nframes 2\nquit\n")),
            0);
  // Yes: the game ends and the file's progress stands in its place.
  ASSERT_EQ(Finish(Start(second, script + "tap " + testing_support::MapScript::CentreOf(asked, "YesButton") +
                                     "\nframes 2\nwait 3600\n")),
            0);
  EXPECT_NE(Bytes(second / "prefs.json"), before);
  EXPECT_EQ(engine::PlayerPrefs(second / "prefs.json").All(), carried->entries);
}
