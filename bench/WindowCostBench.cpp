// What a player pays for the game in a window: the real program, started
// under Xvfb on SDL's software renderer and driven by its script driver, at
// 450 x 800, 1280 x 800 and 1920 x 1080 (and 1080 x 2400 for frame times).
// One table:
//  - the share of a core (utime + stime of /proc/PID/stat over 10 s) on the
//    title, the map, the stage list, a board at rest and the clear
//    presentation;
//  - frame times (p50, p95, the share over 16.7 ms) on the map and on a
//    board while its blocks slide, from the program's --frame-log;
//  - from exec to the first presented frame (the frame log's first line),
//    to the first content a poll of the window every 3 ms sees, and the
//    resident memory 3 s after that;
//  - resident memory after 10 s on the title and after 10 stages played.
// The scripts are written beforehand by rehearsing the same game in this
// process on the null backends (same seed, same frame length), reading its
// dumps as a script writer would; the window run then meets the same map
// and the same boards, and its last dump proves it went the same way. The
// title and the map run on the measured frame time, as a player's do; the
// runs that play boards take a fixed one, so that they deal what was
// rehearsed (their screens draw in well under a frame).
// Beside a peer, our start and the peer's alternate and the ratios are
// printed: the desktop jigsaw peer (palapeli) when it is installed, or the
// command --peer names (words split at spaces, the first found on PATH).
// It takes minutes, so the test suite never runs it:
//   build/bench/WindowCostBench [--quick] [--seconds S] [--sizes WxH,...] [--program FILE] [--out DIR]
//                               [--peer COMMAND]
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/ScriptDriver.h"
#include "bench/ChildProcess.h"
#include "app/StateDump.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/device/Device.h"
#include "engine/device/Platform.h"
#include "engine/device/ResidentMemory.h"
#include "scene/GameScene.h"
#include "tests/support/BoardScript.h"
#include "tests/support/MapScript.h"

// Last: Xlib defines words such as None and Status as macros.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace fs = std::filesystem;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace {

constexpr uint32_t kSeed = 7;
constexpr float kDt = 1.0f / 60;
// The memory run plays its ten stages at six times a player's pace: the
// same screens, pictures and boards, in a sixth of the time.
constexpr float kMemoryDt = 6.0f / 60;
// After a swap's second tap: the exchange starts 0.3 s later and slides for 0.3 s.
constexpr double kAfterSwap = 0.35;
constexpr const char* kRegion = "NorthAmerica";
constexpr const char* kLanguage = "en";
constexpr int kStages = 10;
constexpr double kFrameBudgetMs = 1000.0 / 60;
// The screen of our own Xvfb: room for the tallest window.
constexpr const char* kXvfbScreen = "1920x2400x24";
constexpr auto kPoll = std::chrono::milliseconds(3);

struct Size {
  int width = 0, height = 0;
  bool framesOnly = false;  // 1080 x 2400: frame times only
  std::string Name() const { return std::to_string(width) + "x" + std::to_string(height); }
};

struct Options {
  double seconds = 10;
  int starts = 3;  // starts a size for the start-up figures
  bool memoryAtEverySize = true;
  std::vector<Size> sizes = {{450, 800}, {1280, 800}, {1920, 1080}, {1080, 2400, true}};
  fs::path program, out;
  std::vector<std::string> peer;  // the peer's command; none: not beside a peer
};

double SecondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

std::string Seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", s);
  return text;
}

// A script line that writes a dump the watcher waits for: "dump @NAME".
std::string Marker(const std::string& name) { return "dump @" + name + "\n"; }

// The script as a run takes it: each marker a dump into dir, or (dir empty)
// a command that takes no frame, for the rehearsal.
std::string WithMarkers(const std::string& script, const fs::path& dir) {
  std::istringstream in(script);
  std::string out;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("dump @", 0) == 0)
      line = dir.empty() ? "frames 0" : "dump " + (dir / (line.substr(6) + ".json")).string();
    out += line + "\n";
  }
  return out;
}

// The game on the null backends, set up as `globelle --headless` sets it up,
// playing scripts from its first frame. A script that extends the last one
// played goes on from where that one ended instead of starting again.
class Rehearsal {
 public:
  Rehearsal(Size size, float dt) : size_(size), dt_(dt) {}
  ~Rehearsal() { Stop(); }

  json Play(const std::string& markedScript) {
    const std::string script = WithMarkers(markedScript, {});
    std::string rest = script;
    if (engine_ && script.rfind(played_, 0) == 0)
      rest = script.substr(played_.size());
    else
      Start();
    ScriptDriver driver = ScriptDriver::FromText(rest, "rehearsal");
    while (driver.BeforeFrame(*engine_)) engine_->Frame(dt_);
    played_ = script;
    return json::parse(StateDump::Snapshot(*engine_).dump());
  }

 private:
  void Start() {
    Stop();
    engine::Statics::ResetAll();
    dataDir_ = fs::temp_directory_path() / ("globelle-rehearsal-" + std::to_string(::getpid()));
    fs::remove_all(dataDir_);
    fs::create_directories(dataDir_);
    const engine::Vec2 screen{float(size_.width), float(size_.height)};
    engine::EngineOptions options;
    options.assets = GLOBELLE_SOURCE_ASSETS;
    options.dataDir = dataDir_;
    options.seed = kSeed;
    options.platform = std::make_unique<engine::NullPlatform>(screen);
    auto device = std::make_unique<engine::Device>();
    device->ScreenSize(screen);
    device->SystemLanguage(engine::Device::LanguageFromCode(kLanguage));
    device->PlatformName("desktop");
    options.device = std::move(device);
    engine_ = std::make_unique<engine::Engine>(std::move(options));
    GameScene::Build(*engine_);
    played_.clear();
  }
  void Stop() {
    if (!engine_) return;
    engine_.reset();
    engine::Statics::ResetAll();
    fs::remove_all(dataDir_);
  }

  Size size_;
  float dt_;
  fs::path dataDir_;
  std::unique_ptr<engine::Engine> engine_;
  std::string played_;
};

std::string CellName(int stage) {
  char number[8];
  std::snprintf(number, sizeof number, "%03d", stage % 1000);
  return std::string("Pictures/northamerica/") + kRegion + "_" + number;
}

std::string Wait(double seconds) { return "wait " + Seconds(seconds) + "\n"; }

struct Plan {
  std::string script;   // with markers
  std::string problem;  // why the rehearsal could not write it
};

// The title and the map, on the measured frame time: a settled title, the
// start tap, a settled map.
Plan TitleAndMap(Size size, const Options& o) {
  Rehearsal rehearsal(size, kDt);
  std::string script = "frames 1\n" + Wait(2);
  const std::string start = testing_support::MapScript::CentreOf(rehearsal.Play(script), "StartButton");
  if (!size.framesOnly) script += Marker("title") + Wait(o.seconds + 0.5);
  script += "tap " + start + "\n" + Wait(2.6) + Marker("map") + Wait(o.seconds + 0.5) + Marker("end") + "quit\n";
  return {script, ""};
}

// Opens the first stage from the stage list and puts the first start's
// tutorial away; the board's section, as dealt.
std::string OpenFirstStage(Rehearsal& rehearsal, std::string& script, std::string& problem) {
  script += "tap " + testing_support::MapScript::CentreOf(rehearsal.Play(script), CellName(1)) + "\n" + Wait(1) +
            "key back\nframes 2\n" + Wait(1);
  json dealt = rehearsal.Play(script);
  if (!dealt["sections"].contains("board") || dealt["sections"]["views"]["tutorialPopUp"] == true)
    problem = "the first stage did not open";
  return dealt["sections"]["board"].dump();
}

bool Cleared(const json& dump) {
  if (!dump["sections"].contains("board")) return false;
  for (const auto& cell : dump["sections"]["board"]["cells"])
    if (cell["placed"] != true) return false;
  return true;
}

// Into the region on the fixed frame length, then the stage list, the first
// board at rest, its blocks sliding as it is solved, the clear presentation.
Plan StagesOfOneBoard(Size size, const Options& o) {
  Rehearsal rehearsal(size, kDt);
  auto play = [&](const std::string& s) { return rehearsal.Play(s); };
  Plan plan;
  std::string& script = plan.script;
  script = testing_support::MapScript::EnterRegion(play, kRegion) + Wait(1.5);
  if (!size.framesOnly) script += Marker("list") + Wait(o.seconds + 0.5);
  json board = json::parse(OpenFirstStage(rehearsal, script, plan.problem));
  if (!size.framesOnly) script += Marker("board") + Wait(o.seconds + 0.5);
  script += Marker("slide") + testing_support::BoardScript::SolvingTaps(board, kAfterSwap) + Marker("slideEnd");
  if (!size.framesOnly) script += Marker("clear") + Wait(o.seconds + 0.5);
  script += Marker("end") + "quit\n";
  if (plan.problem.empty() && !Cleared(rehearsal.Play(script))) plan.problem = "the rehearsal did not clear the board";
  return plan;
}

// Waits out an ad that has come up (the wait for it, its countdown) and
// closes it, and answers a request for a review with Later, as a player does.
void PutInterruptionsAway(Rehearsal& rehearsal, std::string& script) {
  for (int guard = 0; guard < 30; ++guard) {
    json dump = rehearsal.Play(script);
    bool close = false, showing = false;
    for (const auto& e : dump["ui"]) {
      close |= e["kind"] == "button" && e["name"] == "AdClose" && e["interactable"] == true;
      showing |= e["path"].get<std::string>().rfind("AdStandIn/AdFullScreen", 0) == 0;
    }
    for (const auto& screen : dump["screens"]) showing |= screen == "AdWaitVeil";
    if (close)
      script += "tap " + testing_support::MapScript::CentreOf(dump, "AdClose") + "\n" + Wait(1);
    else if (showing)
      script += Wait(0.5);
    else if (dump["sections"]["views"]["reviewPopUp"] == true)
      script += "tap " + testing_support::MapScript::CentreOf(dump, "LaterButton") + "\n" + Wait(1);
    else
      return;
  }
}

// Ten stages of the region one after the other, each the lowest one open
// (an ad stage left for later), solved and left by its Next button.
Plan TenStages(Size size) {
  Rehearsal rehearsal(size, kMemoryDt);
  auto play = [&](const std::string& s) { return rehearsal.Play(s); };
  Plan plan;
  std::string& script = plan.script;
  script = testing_support::MapScript::EnterRegion(play, kRegion) + Wait(1.5);
  for (int played = 0; played < kStages; ++played) {
    PutInterruptionsAway(rehearsal, script);
    json list = rehearsal.Play(script);
    const json& cells = list["sections"]["stageList"]["cells"];
    int stage = 0;
    for (size_t i = 0; i < cells.size() && !stage; ++i)
      if (cells[i]["state"] == "UNLOCK") stage = int(i) + 1;
    if (!stage) {
      plan.problem = "no stage open after " + std::to_string(played) + " stages";
      return plan;
    }
    // A cell below the list's fold comes up first.
    for (int guard = 0; guard < 5; ++guard) {
      json rect, shown = rehearsal.Play(script);
      for (const auto& e : shown["ui"])
        if (e["kind"] == "button" && e["name"] == CellName(stage)) rect = e["rect"];
      if (rect.is_null()) break;
      const float bottom = rect[1].get<float>() + rect[3].get<float>();
      if (bottom < 1150 && rect[1].get<float>() > 150) break;
      const float lift = std::clamp(bottom - 900.0f, -600.0f, 600.0f);
      script += "down 0 360 1000\n";
      for (int step = 1; step <= 8; ++step) script += "move 0 360 " + Seconds(1000 - lift * step / 8) + "\n";
      script += "up 0 360 " + Seconds(1000 - lift) + "\n" + Wait(1);
    }
    if (played == 0) {
      json board = json::parse(OpenFirstStage(rehearsal, script, plan.problem));
      script += testing_support::BoardScript::SolvingTaps(board, kAfterSwap);
    } else {
      // An interstitial may come first; the cell is tapped again after it.
      json dealt;
      for (int attempt = 0; attempt < 2 && dealt["sections"]["views"]["game"] != true; ++attempt) {
        script +=
            "tap " + testing_support::MapScript::CentreOf(rehearsal.Play(script), CellName(stage)) + "\n" + Wait(1);
        PutInterruptionsAway(rehearsal, script);
        dealt = rehearsal.Play(script);
      }
      if (dealt["sections"]["views"]["game"] != true) {
        plan.problem = "stage " + std::to_string(stage) + " did not open in the rehearsal";
        return plan;
      }
      script += testing_support::BoardScript::SolvingTaps(dealt["sections"]["board"], kAfterSwap);
    }
    script += Wait(2.5);
    PutInterruptionsAway(rehearsal, script);
    json clear = rehearsal.Play(script);
    if (!Cleared(clear)) {
      plan.problem = "stage " + std::to_string(stage) + " was not cleared in the rehearsal";
      return plan;
    }
    script += "tap " + testing_support::MapScript::CentreOf(clear, "NextButton") + "\n" + Wait(1.5);
  }
  script += Marker("played") + Wait(1) + "quit\n";
  return plan;
}

int ClearedStages(const json& dump) {
  int n = 0;
  for (const auto& cell : dump["sections"]["stageList"]["cells"]) n += cell["state"] == "CLEAR";
  return n;
}

// Our own X server, on a display nobody uses, for as long as the benchmark runs.
class Xvfb {
 public:
  Xvfb() {
    for (display_ = 150; fs::exists("/tmp/.X11-unix/X" + std::to_string(display_)) ||
                         fs::exists("/tmp/.X" + std::to_string(display_) + "-lock");
         ++display_) {
    }
    const std::string name = Name();
    pid_ = bench::ChildProcess::Start({"Xvfb", name, "-screen", "0", kXvfbScreen, "-nolisten", "tcp"});
    for (int i = 0; pid_ && i < 100 && !(display = XOpenDisplay(name.c_str())); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ~Xvfb() {
    if (display) XCloseDisplay(display);
    if (pid_) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  std::string Name() const { return ":" + std::to_string(display_); }

  // The distinct colours of the first mapped top-level window of at least
  // 200 x 200, counted up to 64 over every fourth pixel both ways; -1 while
  // there is none.
  int WindowColours() {
    Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count)) return -1;
    Window found = 0;
    XWindowAttributes a{};
    for (unsigned i = 0; i < count && !found; ++i)
      if (XGetWindowAttributes(display, children[i], &a) && a.map_state == IsViewable && a.width >= 200 &&
          a.height >= 200)
        found = children[i];
    if (children) XFree(children);
    if (!found) return -1;
    XImage* image = XGetImage(display, found, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
    if (!image) return -1;
    std::set<unsigned long> colours;
    for (int y = 0; y < a.height && colours.size() < 64; y += 4)
      for (int x = 0; x < a.width && colours.size() < 64; x += 4) colours.insert(XGetPixel(image, x, y) & 0xffffff);
    XDestroyImage(image);
    return int(colours.size());
  }

  Display* display = nullptr;

 private:
  int display_ = 150;
  pid_t pid_ = 0;
};

// Seconds of CPU the process has had, its threads together; -1 once it has gone.
double CpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  long long utime = 0, stime = 0;
  for (int number = 3; number <= 15 && fields >> field; ++number) {
    if (number == 14) utime = std::stoll(field);
    if (number == 15) stime = std::stoll(field);
  }
  return double(utime + stime) / double(::sysconf(_SC_CLK_TCK));
}

// One process under watch: started, its markers noted as they appear, the
// share of a core over the seconds after each measured one, its window's
// first content, its resident memory at those moments.
struct Watched {
  double firstContent = -1;             // seconds from exec
  double rssAfterContent = 0;           // 3 s after it
  std::map<std::string, double> at;     // marker -> seconds from exec
  std::map<std::string, double> share;  // marker -> share of a core over the seconds after it
  std::map<std::string, double> rss;    // marker -> MB at the end of those seconds (or when seen)
  Clock::time_point spawned;
  bool ended = false;  // by itself, with status 0
  std::string problem;
};

struct Watch {
  std::vector<std::string> markers;  // noted in this order
  std::set<std::string> measured;    // with the share of a core after them
  double seconds = 10;
  bool content = false;          // poll the window for its first content
  double stopAfterContent = -1;  // end the process that long after content (the peer)
  double limit = 300;            // seconds before it is stopped
};

Watched RunWatched(const std::vector<std::string>& args, const fs::path& dir, Xvfb& x, const Watch& w) {
  Watched result;
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("DISPLAY=", 0) != 0) env.push_back(*e);
  env.push_back("DISPLAY=" + x.Name());
  const std::string log = (dir / "stderr.txt").string();
  result.spawned = Clock::now();
  const pid_t pid = bench::ChildProcess::Start(args, "/dev/null", log, &env);
  if (!pid) {
    result.problem = "cannot start " + args[0];
    return result;
  }
  struct Due {
    std::string marker;
    double at, cpu;
  };
  std::vector<Due> due;
  double rssDue = -1;
  size_t next = 0;
  int status = 0;
  bool gone = false;
  while (!gone) {
    const double now = SecondsSince(result.spawned);
    if (::waitpid(pid, &status, WNOHANG) == pid) {
      gone = true;
      break;
    }
    if (now > w.limit ||
        (w.stopAfterContent >= 0 && result.firstContent >= 0 && now > result.firstContent + w.stopAfterContent)) {
      if (now > w.limit) result.problem = args[0] + " was stopped after " + Seconds(w.limit) + " s";
      ::kill(pid, SIGTERM);
      for (int i = 0; i < 100 && ::waitpid(pid, &status, WNOHANG) != pid; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      gone = true;
      break;
    }
    if (next < w.markers.size() && fs::exists(dir / (w.markers[next] + ".json"))) {
      const std::string& m = w.markers[next++];
      result.at[m] = now;
      result.rss[m] = engine::ResidentMemory::Megabytes(pid);
      if (w.measured.count(m)) due.push_back({m, now + w.seconds, CpuSeconds(pid)});
    }
    for (auto it = due.begin(); it != due.end();) {
      if (now < it->at) {
        ++it;
        continue;
      }
      const double cpu = CpuSeconds(pid);
      const double start = result.at[it->marker];
      result.share[it->marker] = (cpu - it->cpu) / (now - start);
      result.rss[it->marker] = engine::ResidentMemory::Megabytes(pid);
      it = due.erase(it);
    }
    if (w.content && result.firstContent < 0 && x.WindowColours() >= 64) {
      result.firstContent = SecondsSince(result.spawned);
      rssDue = result.firstContent + 3;
    }
    if (rssDue >= 0 && now >= rssDue) {
      result.rssAfterContent = engine::ResidentMemory::Megabytes(pid);
      rssDue = -1;
    }
    std::this_thread::sleep_for(kPoll);
  }
  result.ended = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (result.problem.empty() && next < w.markers.size())
    result.problem = args[0] + " ended before " + w.markers[next] + " (see " + log + ")";
  return result;
}

// The program's frames: when each ended (seconds from exec) and its length in ms.
struct Frame {
  double end, ms;
};

std::vector<Frame> ReadFrames(const fs::path& file, Clock::time_point spawned) {
  const double origin = std::chrono::duration<double>(spawned.time_since_epoch()).count();
  std::vector<Frame> frames;
  std::ifstream in(file);
  for (double end = 0, ms = 0; in >> end >> ms;) frames.push_back({end - origin, ms});
  return frames;
}

struct FrameTimes {
  size_t count = 0;
  double p50 = 0, p95 = 0, over = 0;  // over: the share above a sixtieth of a second
};

FrameTimes Between(const std::vector<Frame>& frames, double from, double to) {
  std::vector<double> ms;
  for (const Frame& f : frames)
    if (f.end > from && f.end <= to) ms.push_back(f.ms);
  FrameTimes t;
  t.count = ms.size();
  if (ms.empty()) return t;
  std::sort(ms.begin(), ms.end());
  auto at = [&](double q) { return ms[std::min(ms.size() - 1, size_t(q * double(ms.size())))]; };
  t.p50 = at(0.5);
  t.p95 = at(0.95);
  t.over = double(std::count_if(ms.begin(), ms.end(), [](double v) { return v > kFrameBudgetMs; })) / double(ms.size());
  return t;
}

double Median(std::vector<double> v) {
  v.erase(std::remove_if(v.begin(), v.end(), [](double x) { return x < 0; }), v.end());
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The table: a row a figure, a column a window size.
class Table {
 public:
  void Set(const std::string& row, const std::string& size, const std::string& value) {
    if (std::find(rows_.begin(), rows_.end(), row) == rows_.end()) rows_.push_back(row);
    if (std::find(sizes_.begin(), sizes_.end(), size) == sizes_.end()) sizes_.push_back(size);
    cells_[{row, size}] = value;
  }
  void Print(const std::vector<std::string>& order) const {
    size_t width = 0;
    for (const auto& r : rows_) width = std::max(width, r.size());
    std::printf("%-*s", int(width) + 2, "");
    for (const auto& s : order) std::printf("%18s", s.c_str());
    std::printf("\n");
    for (const auto& r : rows_) {
      std::printf("%-*s", int(width) + 2, r.c_str());
      for (const auto& s : order) {
        auto it = cells_.find({r, s});
        std::printf("%18s", it == cells_.end() ? "-" : it->second.c_str());
      }
      std::printf("\n");
    }
  }

 private:
  std::vector<std::string> rows_, sizes_;
  std::map<std::pair<std::string, std::string>, std::string> cells_;
};

std::string Format(const char* format, double value) {
  if (value < 0) return "?";
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string Format(const FrameTimes& t) {
  if (!t.count) return "?";
  char text[64];
  std::snprintf(text, sizeof text, "%.1f/%.1f %3.0f%%", t.p50, t.p95, t.over * 100);
  return text;
}

std::vector<std::string> ProgramArgs(const Options& o, Size size, const fs::path& dir, std::optional<float> dt) {
  std::vector<std::string> args = {o.program.string(),
                                   "--window",
                                   size.Name(),
                                   "--renderer",
                                   "software",
                                   "--lang",
                                   kLanguage,
                                   "--seed",
                                   std::to_string(kSeed),
                                   "--data-dir",
                                   (dir / "data").string(),
                                   "--assets",
                                   GLOBELLE_SOURCE_ASSETS,
                                   "--script",
                                   (dir / "script.txt").string(),
                                   "--frame-log",
                                   (dir / "frames.txt").string()};
  if (dt) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", double(*dt));
    args.insert(args.end(), {"--fixed-dt", text});
  }
  return args;
}

fs::path Prepare(const fs::path& dir, const std::string& script) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "script.txt") << WithMarkers(script, dir);
  return dir;
}

// Where PATH finds the program; empty if nowhere.
std::string PeerPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');)
    if (!dir.empty() && ::access((fs::path(dir) / program).c_str(), X_OK) == 0) return (fs::path(dir) / program);
  return "";
}

std::optional<Options> Parse(int argc, char** argv) {
  Options o;
  const fs::path build = fs::read_symlink("/proc/self/exe").parent_path().parent_path();
  o.program = build / "app" / "globelle";
  o.out = build / "window-cost";
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    const bool hasValue = i + 1 < argc;
    if (flag == "--quick") {
      o.seconds = 3;
      o.starts = 1;
      o.memoryAtEverySize = false;
    } else if (flag == "--seconds" && hasValue) {
      o.seconds = std::atof(argv[++i]);
    } else if (flag == "--program" && hasValue) {
      o.program = argv[++i];
    } else if (flag == "--peer" && hasValue) {
      std::istringstream words(argv[++i]);
      o.peer.clear();
      for (std::string word; words >> word;) o.peer.push_back(word);
      if (o.peer.empty()) return std::nullopt;
    } else if (flag == "--out" && hasValue) {
      o.out = argv[++i];
    } else if (flag == "--sizes" && hasValue) {
      o.sizes.clear();
      std::istringstream list(argv[++i]);
      for (std::string item; std::getline(list, item, ',');) {
        Size s;
        if (std::sscanf(item.c_str(), "%dx%d", &s.width, &s.height) != 2) return std::nullopt;
        s.framesOnly = s.width == 1080 && s.height == 2400;
        o.sizes.push_back(s);
      }
    } else {
      return std::nullopt;
    }
  }
  if (o.seconds <= 0 || o.sizes.empty()) return std::nullopt;
  if (o.peer.empty() && !PeerPath("palapeli").empty()) o.peer = {"palapeli"};
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<Options> parsed = Parse(argc, argv);
  if (!parsed) {
    std::fprintf(stderr,
                 "usage: WindowCostBench [--quick] [--seconds S] [--sizes WxH,...] [--program FILE] [--out DIR] "
                 "[--peer COMMAND]\n");
    return 2;
  }
  const Options& o = *parsed;
  engine::Log::SetEcho(false);
  Xvfb x;
  if (!x.display) {
    std::fprintf(stderr, "WindowCostBench: cannot start Xvfb (install xvfb)\n");
    return 1;
  }
  fs::remove_all(o.out);
  fs::create_directories(o.out);
  std::ifstream loadavg("/proc/loadavg");
  double load = 0;
  loadavg >> load;
  const Clock::time_point began = Clock::now();

  Table table;
  std::vector<std::string> order, problems;
  auto note = [&](const std::string& where, const std::string& problem) {
    if (!problem.empty()) problems.push_back(where + ": " + problem);
  };
  const char* cpuRow[] = {"CPU % of a core: title", "CPU % of a core: map", "CPU % of a core: stage list",
                          "CPU % of a core: board at rest", "CPU % of a core: clear presentation"};
  const char* phases[] = {"title", "map", "list", "board", "clear"};

  for (const Size& size : o.sizes) {
    const std::string name = size.Name();
    order.push_back(name);
    auto progress = [&](const char* what) {
      std::printf("%s: %s (%.0f s in)\n", name.c_str(), what, SecondsSince(began));
      std::fflush(stdout);
    };
    progress("the title and the map");
    std::vector<double> firstFrame, firstContent, rssAfterContent;

    // The title and the map, as a player meets them.
    Plan titleMap = TitleAndMap(size, o);
    fs::path dir = Prepare(o.out / (name + "-title-map"), titleMap.script);
    Watch w{{"title", "map", "end"}, {"title", "map"}, o.seconds, true};
    if (size.framesOnly) {
      w.markers = {"map", "end"};
      w.measured = {"map"};
    }
    Watched a = RunWatched(ProgramArgs(o, size, dir, std::nullopt), dir, x, w);
    note(name + " title and map", a.problem);
    std::vector<Frame> frames = ReadFrames(dir / "frames.txt", a.spawned);
    if (!frames.empty()) firstFrame.push_back(frames.front().end);
    firstContent.push_back(a.firstContent);
    rssAfterContent.push_back(a.rssAfterContent);
    if (a.at.count("map"))
      table.Set("frames on the map: p50/p95 ms, over 16.7", name,
                Format(Between(frames, a.at["map"], a.at["map"] + o.seconds)));

    // The stage list, a board at rest, its blocks sliding, the clear.
    progress("a stage");
    Plan board = StagesOfOneBoard(size, o);
    note(name + " rehearsal", board.problem);
    dir = Prepare(o.out / (name + "-board"), board.script);
    w = Watch{{"list", "board", "slide", "slideEnd", "clear", "end"}, {"list", "board", "clear"}, o.seconds, false};
    if (size.framesOnly) {
      w.markers = {"slide", "slideEnd", "end"};
      w.measured = {};
    }
    Watched b = RunWatched(ProgramArgs(o, size, dir, kDt), dir, x, w);
    note(name + " stages", b.problem);
    json end = json::parse(std::ifstream(dir / "end.json"), nullptr, false);
    if (b.problem.empty() && (end.is_discarded() || !Cleared(end)))
      note(name + " stages", "the window run did not clear the board the rehearsal cleared");
    frames = ReadFrames(dir / "frames.txt", b.spawned);
    if (b.at.count("slideEnd"))
      table.Set("frames on a board, blocks sliding", name, Format(Between(frames, b.at["slide"], b.at["slideEnd"])));

    for (size_t i = 0; i < 5 && !size.framesOnly; ++i) {
      const Watched& run = i < 2 ? a : b;
      auto it = run.share.find(phases[i]);
      table.Set(cpuRow[i], name, it == run.share.end() ? "?" : Format("%.1f", it->second * 100));
    }
    if (size.framesOnly) continue;

    // More starts, for the start-up figures' medians.
    progress("starts");
    for (int start = 1; start < o.starts; ++start) {
      dir = Prepare(o.out / (name + "-start-" + std::to_string(start)), Wait(3.5) + "quit\n");
      Watched s = RunWatched(ProgramArgs(o, size, dir, std::nullopt), dir, x, Watch{{}, {}, 0, true, -1, 60});
      note(name + " start", s.problem);
      frames = ReadFrames(dir / "frames.txt", s.spawned);
      if (!frames.empty()) firstFrame.push_back(frames.front().end);
      firstContent.push_back(s.firstContent);
      rssAfterContent.push_back(s.rssAfterContent);
    }
    table.Set("start: exec to first presented frame, ms", name, Format("%.0f", Median(firstFrame) * 1000));
    table.Set("start: exec to first content seen, ms", name, Format("%.0f", Median(firstContent) * 1000));
    table.Set("RSS MB: 3 s after first content", name, Format("%.1f", Median(rssAfterContent)));
    table.Set("RSS MB: at the end of the title's seconds", name,
              a.rss.count("title") ? Format("%.1f", a.rss["title"]) : "?");

    // Ten stages played.
    if (o.memoryAtEverySize || &size == &o.sizes.front()) {
      progress("ten stages");
      Plan ten = TenStages(size);
      note(name + " ten stages rehearsal", ten.problem);
      dir = Prepare(o.out / (name + "-ten-stages"), ten.script);
      Watched m = RunWatched(ProgramArgs(o, size, dir, kMemoryDt), dir, x, Watch{{"played"}, {}, 0, false});
      note(name + " ten stages", m.problem);
      json played = json::parse(std::ifstream(dir / "played.json"), nullptr, false);
      int cleared = played.is_discarded() ? 0 : ClearedStages(played);
      if (m.problem.empty() && cleared < kStages)
        note(name + " ten stages",
             "the window run cleared " + std::to_string(cleared) + " stages, not " + std::to_string(kStages));
      table.Set("RSS MB: after 10 stages played", name, m.rss.count("played") ? Format("%.1f", m.rss["played"]) : "?");
    }
  }

  std::printf(
      "\nWindowCostBench: globelle --renderer software under Xvfb, %s s a screen, seed %u, load %.1f at the start, "
      "%.0f s in all\n\n",
      Seconds(o.seconds).c_str(), kSeed, load, SecondsSince(began));
  table.Print(order);

  // Beside the desktop jigsaw peer: our start at the first size and the
  // peer's, in turns, so that both meet the same machine.
  const std::string peer = o.peer.empty() ? "" : fs::path(o.peer.front()).filename().string();
  if (peer.empty()) {
    std::printf("\nthe desktop jigsaw peer (palapeli) is not installed and --peer names none: no ratio\n");
  } else {
    std::vector<double> ours, oursRss, theirs, theirsRss;
    for (int start = 0; start < o.starts; ++start) {
      fs::path dir = Prepare(o.out / ("beside-peer-" + std::to_string(start)), Wait(3.5) + "quit\n");
      Watched s =
          RunWatched(ProgramArgs(o, o.sizes.front(), dir, std::nullopt), dir, x, Watch{{}, {}, 0, true, 3.2, 60});
      ours.push_back(s.firstContent);
      oursRss.push_back(s.rssAfterContent);
      dir = Prepare(o.out / ("peer-" + std::to_string(start)), "");
      Watched p = RunWatched(o.peer, dir, x, Watch{{}, {}, 0, true, 3.2, 60});
      note(peer, p.problem);
      theirs.push_back(p.firstContent);
      theirsRss.push_back(p.rssAfterContent);
    }
    auto ratio = [](double a, double b) { return Format("%.2f", a > 0 && b > 0 ? a / b : -1); };
    std::printf(
        "\nbeside %s (globelle at %s, medians of %d starts each, in turns): first content %s ms against %s ms, "
        "ratio %s; resident 3 s after it %s MB against %s MB, ratio %s\n",
        peer.c_str(), o.sizes.front().Name().c_str(), o.starts, Format("%.0f", Median(ours) * 1000).c_str(),
        Format("%.0f", Median(theirs) * 1000).c_str(), ratio(Median(ours), Median(theirs)).c_str(),
        Format("%.1f", Median(oursRss)).c_str(), Format("%.1f", Median(theirsRss)).c_str(),
        ratio(Median(oursRss), Median(theirsRss)).c_str());
  }
  for (const auto& p : problems) std::printf("problem: %s\n", p.c_str());
  return problems.empty() ? 0 : 1;
}
