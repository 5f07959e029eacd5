// The globelle program: picks the backends the flags ask for (a window with
// sound, or headless), builds the engine and the scene, and runs the frame
// loop until the game quits, the window closes or the script ends.
#pragma once

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "app/ScriptDriver.h"

namespace engine {
class DeferredAudioBackend;
class Engine;
}

class GameApp {
 public:
  explicit GameApp(CommandLine options);
  ~GameApp();

  // Runs the game; the process exit code. In the browser Run returns before
  // the game has even started (the page goes on after main and runs its
  // frames), and Ended() is false: the GameApp must then outlive main.
  int Run();
  // Whether the game has ended (always, on the desktop, once Run returned).
  bool Ended() const { return exitCode_.has_value(); }
  // The host names of the game's web services, the only ones it may reach.
  static std::string HostOf(const std::string& url);

 private:
  using Clock = std::chrono::steady_clock;

  // Once the data folder is ready (empty: none): starts, then runs the frames.
  void Begin(const std::filesystem::path& dataDir);
  bool Start(const std::filesystem::path& dataDir);
  void Loop();
  // One frame; false ends the game.
  bool Step(std::optional<float> fixedDt);
  // After the last frame: tells the game, takes the screenshot, sets the exit code.
  void Finish();
  std::filesystem::path FindAssets() const;
  std::filesystem::path FindDataDir() const;

  CommandLine options_;
  std::chrono::steady_clock::time_point launched_;
  std::optional<ScriptDriver> script_;
  // --frame-log: "END LENGTH" a frame, END in seconds on the system's
  // monotonic clock (the clock a benchmark beside the program reads), LENGTH
  // the update and drawing in milliseconds, without the wait for the next.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> frameLog_{nullptr, &std::fclose};
  std::unique_ptr<engine::Engine> engine_;
  // A window's sound until its device is opened, after the first frame.
  engine::DeferredAudioBackend* audio_ = nullptr;
  Clock::time_point last_;
  bool firstFramed_ = false;
  std::optional<int> exitCode_;
};
