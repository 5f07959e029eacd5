// Start-up of the program: `globelle --headless` with a one-frame script,
// run as a child process. Reports the time to the first presented frame as
// the program logs it (from main() on), the wall time of the whole run, and
// the child's peak resident memory. Targets, with the title over the
// world map as the first screen: under 150 ms, under 80 MB.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::filesystem::path ProgramPath() {
  // The benchmark lives in build/bench, the program in build/app.
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "globelle";
}

void BM_Startup(benchmark::State& state) {
  const std::filesystem::path program = ProgramPath();
  const std::filesystem::path work =
      std::filesystem::temp_directory_path() / ("globelle-startup-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(work);
  const std::filesystem::path script = work / "script.txt", log = work / "stderr.txt";
  std::ofstream(script) << "frames 1\n";

  double loggedMs = 0, peakMb = 0;
  for (auto _ : state) {
    std::filesystem::remove_all(work / "data");
    std::vector<std::string> args = {program.string(),         "--headless", "--data-dir",
                                     (work / "data").string(), "--script",   script.string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    auto begin = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
      state.SkipWithError("cannot start the program");
      break;
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    auto end = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the program failed");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(end - begin).count());

    std::ifstream in(log);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string mark = "first frame presented after ";
    if (size_t at = text.find(mark); at != std::string::npos)
      loggedMs = std::max(loggedMs, std::stod(text.substr(at + mark.size())));
    peakMb = std::max(peakMb, usage.ru_maxrss / 1024.0);  // kilobytes on Linux
  }
  // The worst of the runs, as a target is a bound, not an average.
  state.counters["first_frame_ms"] = loggedMs;
  state.counters["peak_rss_mb"] = peakMb;
  std::filesystem::remove_all(work);
}

BENCHMARK(BM_Startup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
