// The flags of the globelle program, parsed and checked.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/SdlRenderBackend.h"

class CommandLine {
 public:
  std::filesystem::path dataDir;  // --data-dir; empty: the system's folder for user data
  std::filesystem::path assets;   // --assets; empty: found next to the program
  uint32_t seed = 0;              // --seed; 0 with seeded false: from the clock
  bool seeded = false;
  std::optional<float> fixedDt;               // --fixed-dt; none: the measured frame time
  int windowWidth = 450, windowHeight = 800;  // --window WxH, in points
  bool fullscreen = false;
  bool largeText = false;  // --large-text: the option "Larger text" switched on (and kept)
  std::string lang;        // --lang; empty: the system's language
  bool headless = false;
  std::filesystem::path script;      // --script
  std::filesystem::path screenshot;  // --screenshot
  std::filesystem::path frameLog;    // --frame-log: a line a frame, for the window benchmark
  std::string platform = "desktop";  // --platform
  bool checkScene = false;           // --check-scene: the engine check scene instead of the game
  engine::RendererChoice renderer = engine::RendererChoice::Auto;  // --renderer
  std::filesystem::path exportSave;  // --export-save FILE: write the progress to FILE and quit
  std::filesystem::path importSave;  // --import-save FILE: take the progress in FILE and quit
  bool replaceProgress = false;      // --replace-progress: an import may replace progress there is
  bool help = false;
  // --add-photo FILE...: pictures to join the player's own photos at start,
  // as if dropped onto the window.
  std::vector<std::filesystem::path> addPhotos;

  // Parses argv (without the program name); the error names the flag at fault.
  static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
  static const char* Usage();
};
