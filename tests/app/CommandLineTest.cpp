/*
 * Tests the program's command line and start from two sides. The flag parser and the host helper
 * are called directly, while the frame log and the linked libraries are checked on the built
 * program, run as a child process. Parse returns a result that tests false on refusal and puts the
 * reason into the error string. The process tests need GLOBELLE_PROGRAM to name the executable,
 * and a POSIX shell with ldd.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "app/CommandLine.h"
#include "app/GameApp.h"

TEST(CommandLineTest, EveryFlag) {
  std::string error;
  auto line =
      CommandLine::Parse({"--data-dir", "d",           "--assets",   "a",          "--seed",       "42",
                          "--fixed-dt", "0.02",        "--window",   "720x1280",   "--fullscreen", "--large-text",
                          "--lang",     "ko",          "--headless", "--script",   "s.txt",        "--screenshot",
                          "o.png",      "--platform",  "other",      "--renderer", "software",     "--frame-log",
                          "f.txt",      "--add-photo", "a b.jpg",    "c.png",      "--add-photo",  "d.jpg"},
                         error);
  ASSERT_TRUE(line) << error;
  EXPECT_EQ(line->dataDir, "d");
  EXPECT_EQ(line->assets, "a");
  EXPECT_TRUE(line->seeded);
  EXPECT_EQ(line->seed, 42u);
  EXPECT_FLOAT_EQ(*line->fixedDt, 0.02f);
  EXPECT_EQ(line->windowWidth, 720);
  EXPECT_EQ(line->windowHeight, 1280);
  EXPECT_TRUE(line->fullscreen && line->headless && line->largeText);
  EXPECT_EQ(line->lang, "ko");
  EXPECT_EQ(line->script, "s.txt");
  EXPECT_EQ(line->screenshot, "o.png");
  EXPECT_EQ(line->frameLog, "f.txt");
  EXPECT_EQ(line->platform, "other");
  EXPECT_EQ(line->renderer, engine::RendererChoice::Software);
  // --add-photo takes several files and may be repeated; all of them join one list in the order
  // given, and a space inside a name does not split it.
  EXPECT_EQ(line->addPhotos, (std::vector<std::filesystem::path>{"a b.jpg", "c.png", "d.jpg"}));
  EXPECT_EQ(CommandLine::Parse({"--renderer", "gpu"}, error)->renderer, engine::RendererChoice::Gpu);

  auto defaults = CommandLine::Parse({}, error);
  ASSERT_TRUE(defaults);
  EXPECT_EQ(defaults->windowWidth, 450);
  EXPECT_EQ(defaults->windowHeight, 800);
  EXPECT_EQ(defaults->platform, "desktop");
  EXPECT_EQ(defaults->renderer, engine::RendererChoice::Auto);
  // fixedDt stays empty rather than zero, so a caller can tell that no step was asked for.
  EXPECT_FALSE(defaults->fixedDt || defaults->seeded || defaults->headless);
}

TEST(CommandLineTest, BadFlagsAreRefusedWithTheFlagNamed) {
  // The values sit at the edges: 4294967296 is 2^32, one more than 32 unsigned bits hold, and -1
  // must not wrap round to a large seed. nan makes every ordered comparison false, so a plain test
  // for too small or too large would let it pass. 0x800 is a width of zero, 450x800x2 has text
  // left over, and a flag after --add-photo is not taken for a file.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--seed"}, "--seed"},
      {{"--seed", "-1"}, "--seed"},
      {{"--seed", "4294967296"}, "--seed"},
      {{"--fixed-dt", "0"}, "--fixed-dt"},
      {{"--fixed-dt", "nan"}, "--fixed-dt"},
      {{"--fixed-dt", "2"}, "--fixed-dt"},
      {{"--window", "450"}, "--window"},
      {{"--window", "0x800"}, "--window"},
      {{"--window", "450x800x2"}, "--window"},
      {{"--data-dir", ""}, "--data-dir"},
      {{"--bogus"}, "--bogus"},
      {{"--lang"}, "--lang"},
      {{"--renderer", "opengl"}, "--renderer"},
      {{"--renderer"}, "--renderer"},
      {{"--frame-log", ""}, "--frame-log"},
      {{"--add-photo"}, "--add-photo"},
      {{"--add-photo", "--headless"}, "--add-photo"},
  };
  for (const auto& [args, flag] : cases) {
    std::string error;
    EXPECT_FALSE(CommandLine::Parse(args, error)) << args[0];
    EXPECT_NE(error.find(flag), std::string::npos) << error;
  }
}

TEST(GameAppTest, HostsOfServiceAddresses) {
  // The scheme, user and password, port, path and query all fall away. The brackets of an IPv6
  // address go too, but its own colons must not be read as the start of a port. An address without
  // a scheme is its own host.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"http://127.0.0.1:8765", "127.0.0.1"},
      {"https://rank.example.invalid/api/v1?x=1", "rank.example.invalid"},
      {"https://user:pw@ads.example.invalid:443/", "ads.example.invalid"},
      {"http://[::1]:8766/house", "::1"},
      {"example.invalid", "example.invalid"},
  };
  for (auto [url, host] : cases) EXPECT_EQ(GameApp::HostOf(url), host) << url;
}

// The window benchmark reads each frame's end and length from the frame log;
// a log that cannot be written leaves the game playing without it.
TEST(GameAppTest, TheFrameLogHoldsALineForEveryFrame) {
  namespace fs = std::filesystem;
  // The random suffix keeps runs at the same time, or leftovers of an earlier one, out of each
  // other's folders.
  const fs::path dir = fs::temp_directory_path() / ("globelle-frame-log-" + std::to_string(std::random_device()()));
  fs::create_directories(dir);
  // The temporary stream closes at the end of this statement, so the script is complete on disk
  // before the program reads it.
  std::ofstream(dir / "script.txt") << "frames 4\n";
  auto run = [&](const fs::path& log) {
    const std::string command = std::string(GLOBELLE_PROGRAM) + " --headless --seed 1 --data-dir " +
                                (dir / "data").string() + " --script " + (dir / "script.txt").string() +
                                " --frame-log " + log.string() + " 2>/dev/null";
    int status = std::system(command.c_str());
    // std::system returns a wait status, not an exit code. A program ended by a signal gives -1,
    // which no normal exit can produce.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };

  ASSERT_EQ(run(dir / "frames.txt"), 0);
  std::ifstream in(dir / "frames.txt");
  std::vector<std::pair<double, double>> frames;
  for (std::string text; std::getline(in, text);) {
    std::istringstream line(text);
    // Each line starts with the frame's end in seconds and its length in milliseconds, hence the
    // division by 1000 below: a frame of 16 ms must end at least 0.016 s after the one before,
    // less a microsecond for rounding.
    double end = 0, ms = 0;
    ASSERT_TRUE(line >> end >> ms) << text;
    frames.emplace_back(end, ms);
  }
  ASSERT_EQ(frames.size(), 4u);
  for (size_t i = 0; i < frames.size(); ++i) {
    EXPECT_GT(frames[i].second, 0);
    // A frame ends no sooner than its own length after the one before.
    if (i > 0) {
      EXPECT_GE(frames[i].first - frames[i - 1].first, frames[i].second / 1000 - 1e-6);
    }
  }

  // The folder does not exist, so the log cannot be opened; the run must still succeed and leave
  // its complaint in the data folder's own log.
  EXPECT_EQ(run(dir / "no-such-folder" / "frames.txt"), 0);
  std::ifstream logFile(dir / "data" / "globelle.log");
  std::stringstream logText;
  logText << logFile.rdbuf();
  EXPECT_NE(logText.str().find("cannot write the frame log"), std::string::npos);
  fs::remove_all(dir);
}

// FFmpeg and the hundred-odd libraries it brings are loaded only when a house
// ad is a video, never with the program: every start paid for them.
TEST(GameAppTest, TheProgramDoesNotLinkFfmpeg) {
  std::FILE* ldd = ::popen(("ldd " + std::string(GLOBELLE_PROGRAM)).c_str(), "r");
  ASSERT_TRUE(ldd);
  std::string listed;
  char chunk[4096];
  for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, ldd)) > 0;) listed.append(chunk, n);
  // A failed ldd would leave a list in which nothing is found, and the checks below would pass for
  // no reason.
  ASSERT_EQ(::pclose(ldd), 0) << listed;
  // Shows that the listing really names the program's libraries before the absence of others is
  // taken as proof. ldd also lists what those libraries load in turn, so an indirect link is
  // caught as well.
  ASSERT_NE(listed.find("libSDL2"), std::string::npos) << listed;
  for (const char* library : {"libavformat", "libavcodec", "libswscale", "libavutil"})
    EXPECT_EQ(listed.find(library), std::string::npos) << library << " in\n" << listed;
}
