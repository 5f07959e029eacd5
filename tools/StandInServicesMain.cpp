// globelle-services: the game's ranking and house-ad services.
//
//   globelle-services [--store sqlite:PATH | --store redis://HOST:PORT] [--host ADDR] [--port N] ...
//
// (--help lists every flag; man 8 globelle-services says more.) With no flags
// it serves a developer's machine: 127.0.0.1 on the port the development
// build settings name, the ranking in ranking.sqlite of the data folder
// ($STATE_DIRECTORY under systemd, else the current folder). It prints the
// address it listens on and serves until SIGTERM or SIGINT, which let the
// requests under way finish and close the store.
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "settings/BuildSettings.h"
#include "tools/ServicesServer.h"
#include "tools/StandInServices.h"

namespace {

constexpr const char* kUsage = R"(usage: globelle-services [flags]
  --store SPEC            sqlite:PATH or redis://HOST:PORT[?replicas=N] (default sqlite:DATA/ranking.sqlite)
  --data-dir DIR          DATA above (default $STATE_DIRECTORY, else the current folder)
  --host ADDR             address to listen on (default 127.0.0.1)
  --port N                port (default the development build's; 0 any free one)
  --origin URL            this service's address as the game reaches it, for the media links
  --cors-origin ORIGIN    the game's web origin, again for more (default http://127.0.0.1:*)
  --stages DIR            the game's stage tables, for the highest scores (default the installed ones)
  --max-score N           the highest total score to accept (default the game's counter's most)
  --media DIR             the house ads' GIF and MP4
  --rank-key-file FILE    the game's key at the ranking (default $GLOBELLE_RANK_GAME_KEY, else the build's)
  --house-ad-key-file FILE  the game's key at the house ads (default $GLOBELLE_HOUSE_AD_APP_KEY, else the build's)
  --token-hours H         how long a token is good (default 24)
  --player-rate R/B       requests a second per player, burst B (default 2/20; 0 no limit)
  --address-rate R/B      requests a second per address, burst B (default 20/60; 0 no limit)
  --threads N             connections answered at once (default 128)
  --quiet                 no line per request
)";

// Reads the digits after the last colon: an address ending in ":9000" gives 9000. Without a port
// the last colon is the scheme's, atoi gives 0 for what follows it, and 8765 is used.
int DefaultPort() {
  std::string origin = BuildSettings::RankServer;
  size_t colon = origin.rfind(':');
  int port = colon == std::string::npos ? 0 : std::atoi(origin.c_str() + colon + 1);
  return port > 0 ? port : 8765;
}

// The installed copy beside the program (../share/globelle/...), else the source tree's.
std::filesystem::path Installed(const char* relative, const char* source) {
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  // For a program in /usr/bin this is /usr/bin/../share/globelle/ and the relative path.
  std::filesystem::path installed = self.parent_path() / ".." / "share" / "globelle" / relative;
  // Only the installed folder is tested; the source path is returned whether it exists or not.
  return !error && std::filesystem::is_directory(installed) ? installed : std::filesystem::path(source);
}

// A key from its file (first line), its environment variable, or the build setting.
std::string Key(const std::string& file, const char* variable, const char* built) {
  if (!file.empty()) {
    std::ifstream in(file);
    std::string key;
    // A key file that was named but gives no line ends the program; the environment and the build
    // setting are not tried in its place.
    if (!in || !std::getline(in, key)) {
      std::fprintf(stderr, "globelle-services: cannot read the key file %s\n", file.c_str());
      std::exit(2);
    }
    return key;
  }
  const char* value = std::getenv(variable);
  // A variable set to nothing counts as unset.
  return value && *value ? value : built;
}

RateLimiter::Rule Rate(const char* text) {
  RateLimiter::Rule rule;
  char slash = 0;
  // "2/20" fills all three: 2 a second, the slash, a burst of 20.
  if (std::sscanf(text, "%lf%c%lf", &rule.perSecond, &slash, &rule.burst) < 1) rule = {};
  // With no slash the burst equals the rate, so "5" means 5 a second and a burst of 5.
  if (slash != '/') rule.burst = rule.perSecond;
  return rule;
}

}  // namespace

int main(int argc, char** argv) {
  const char* stateDir = std::getenv("STATE_DIRECTORY");
  std::filesystem::path dataDir = stateDir && *stateDir ? stateDir : ".";
  std::string storeSpec, host = "127.0.0.1", origin, rankKeyFile, houseAdKeyFile;
  int port = DefaultPort();
  // 0 stands for "not given": the total's bound from MaxScores then stays.
  long long maxScore = 0;
  std::filesystem::path stages = Installed("assets/Csv", GLOBELLE_SERVICES_STAGES);
  std::filesystem::path media = Installed("services-media", GLOBELLE_SERVICES_MEDIA);
  ServicesServer::Settings serverSettings;
  StandInServices::Settings settings;
  bool corsGiven = false;
  for (int i = 1; i < argc; ++i) {
    std::string flag = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    // Handled before the check for a value because it takes none; any other flag uses up the
    // argument after it.
    if (flag == "--quiet") {
      serverSettings.log = nullptr;
      continue;
    }
    // Covers --help, which needs no value and exits with 0, and a flag at the end of the line
    // without its value, which exits with 2.
    if (!value || flag == "--help") {
      std::fputs(kUsage, flag == "--help" ? stdout : stderr);
      return flag == "--help" ? 0 : 2;
    }
    ++i;
    if (flag == "--store")
      storeSpec = value;
    else if (flag == "--data-dir")
      dataDir = value;
    else if (flag == "--host")
      host = value;
    else if (flag == "--port")
      port = std::atoi(value);
    else if (flag == "--origin")
      origin = value;
    else if (flag == "--cors-origin") {
      // The first origin given replaces the default list, and later ones add to it.
      if (!corsGiven) serverSettings.corsOrigins.clear();
      corsGiven = true;
      serverSettings.corsOrigins.push_back(value);
    } else if (flag == "--stages")
      stages = value;
    else if (flag == "--max-score")
      maxScore = std::atoll(value);
    else if (flag == "--media")
      media = value;
    else if (flag == "--rank-key-file")
      rankKeyFile = value;
    else if (flag == "--house-ad-key-file")
      houseAdKeyFile = value;
    else if (flag == "--token-hours")
      settings.tokenLife = std::chrono::hours(std::max(1, std::atoi(value)));
    else if (flag == "--player-rate")
      settings.perPlayer = Rate(value);
    else if (flag == "--address-rate")
      serverSettings.perAddress = Rate(value);
    else if (flag == "--threads")
      serverSettings.threads = std::max(1, std::atoi(value));
    else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  // Put together after the loop, so that --data-dir counts wherever it stands; an explicit --store
  // makes it irrelevant.
  if (storeSpec.empty()) storeSpec = "sqlite:" + (dataDir / "ranking.sqlite").string();

  // Stops come to one thread, which tells the server; the others never see
  // them. A signal ignored by whoever started us would never arrive at all.
  std::signal(SIGTERM, SIG_DFL);
  std::signal(SIGINT, SIG_DFL);
  sigset_t stops;
  sigemptyset(&stops);
  sigaddset(&stops, SIGTERM);
  sigaddset(&stops, SIGINT);
  // New threads inherit this mask, so it is set before the store, the server and the stopper are
  // created. A thread started earlier could still take the signal and end the process by its
  // default action.
  pthread_sigmask(SIG_BLOCK, &stops, nullptr);

  std::unique_ptr<RankingStore> store;
  try {
    settings.maxScores = StandInServices::MaxScores(stages);
    // Slot 0, the total, is the only bound replaced; the stages keep those of their tables.
    if (maxScore > 0) settings.maxScores[0] = maxScore;
    store = RankingStore::Open(storeSpec);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "globelle-services: %s\n", error.what());
    return 1;
  }

  ServicesServer server(serverSettings);
  // Bound before the origin is made up, because with port 0 the real port is known only now.
  int bound = server.Bind(host, port);
  if (bound < 0) {
    std::fprintf(stderr, "globelle-services: cannot listen on %s:%d (is it running already?)\n", host.c_str(), port);
    return 1;
  }
  // Used in the ads' media links, so a service reached under another address than the one it
  // listens on needs --origin.
  if (origin.empty()) origin = "http://" + host + ":" + std::to_string(bound);
  settings.origin = origin;
  settings.mediaDir = media;
  settings.rankGameKey = Key(rankKeyFile, "GLOBELLE_RANK_GAME_KEY", BuildSettings::RankGameKey);
  settings.houseAdAppKey = Key(houseAdKeyFile, "GLOBELLE_HOUSE_AD_APP_KEY", BuildSettings::HouseAdAppKey);
  settings.store = store.get();
  // Passed as a copy: maxScores is read again below for the line about the stage tables.
  StandInServices services(settings);

  std::atomic<bool> served{false};
  std::thread stopper([&server, &served, stops] {
    int signal = 0;
    // Takes one of the blocked signals as an ordinary return value, so what follows is normal
    // thread code, free to print and lock as a signal handler is not.
    sigwait(&stops, &signal);
    // Set when Listen has already returned, in which case the signal is only main's wake-up and
    // there is nothing left to stop.
    if (served) return;
    std::printf("globelle-services: stopping (signal %d), finishing the requests under way\n", signal);
    std::fflush(stdout);
    server.Stop();
  });
  std::printf("globelle-services: ranking %s/realrank/v1/, house ads %s/veltod/get, media from %s\n", origin.c_str(),
              origin.c_str(), media.c_str());
  // One less than the list's size, as slot 0 is the total and not a stage.
  std::printf("globelle-services: stage tables %s: %zu stages, highest total %lld\n", stages.c_str(),
              settings.maxScores.size() - 1, static_cast<long long>(settings.maxScores[0]));
  std::printf("globelle-services: store %s\n", storeSpec.c_str());
  std::printf("globelle-services: listening on http://%s:%d\n", host.c_str(), bound);
  // Output to a pipe or file is buffered, and Listen blocks next: without the flush, whoever waits
  // for the address would not see it.
  std::fflush(stdout);
  server.Listen(services, *store);
  // Stopped, or the server could not go on: a stopper still waiting is let go.
  served = true;
  // Sent after served is set, so the stopper wakes and leaves quietly. The signal is blocked in
  // that thread, so sigwait takes it and the process lives on. The thread is not joined yet, which
  // keeps its handle valid even if it has finished.
  pthread_kill(stopper.native_handle(), SIGTERM);
  stopper.join();
  // Closed once Listen has returned and no request needs it, and before the last line is printed,
  // so that "stopped" also means the store is closed.
  store.reset();
  std::printf("globelle-services: stopped\n");
  return 0;
}
