#include "app/GameApp.h"

#include <signal.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <random>
#include <vector>

#include "app/CheckScene.h"
#include "engine/Engine.h"
#include "engine/audio/DeferredAudioBackend.h"
#include "engine/audio/SdlMixerAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/device/ResidentMemory.h"
#include "engine/device/SdlDevice.h"
#include "engine/device/SdlPlatform.h"
#include "engine/net/HttpClient.h"
#include "engine/prefs/DataFolder.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/resources/Resources.h"
#include "engine/time/FrameLoop.h"
#include "records/SaveFile.h"
#include "scene/GameScene.h"
#include "settings/BuildSettings.h"
#include "shell/OptionPopUp.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60;
// A resting map (nothing touched, only clouds, waves and the whale moving
// over the kept map) steps at half the rate: they drift a pixel or two a
// step, and the software renderer draws and presents half as often.
constexpr double kRestingFrameSeconds = 1.0 / 30;
// A frame after a long stall (a debugger, a dragged window) counts as this
// long at most, so that no tween or timer leaps ahead.
constexpr float kMaxFrameSeconds = 0.1f;

// SIGTERM (a session ending, a service manager stopping the game) and
// SIGINT (Ctrl+C) end the frame loop as the window's close button does, so
// that the way out stores everything; the default would end the process
// where it stands. Caught before the window opens, SDL keeps its own away.
volatile std::sig_atomic_t quitSignal = 0;

void OnQuitSignal(int signal) { quitSignal = signal; }

void CatchQuitSignals() {
  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

}  // namespace

GameApp::GameApp(CommandLine options) : options_(std::move(options)), launched_(std::chrono::steady_clock::now()) {}

GameApp::~GameApp() {
  engine_.reset();
  engine::Log::CloseFile();
}

std::string GameApp::HostOf(const std::string& url) {
  size_t start = url.find("://");
  start = start == std::string::npos ? 0 : start + 3;
  size_t end = url.find_first_of("/?#", start);
  std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
  if (size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
  if (authority.starts_with('[')) return authority.substr(1, authority.find(']') - 1);
  return authority.substr(0, authority.find(':'));
}

std::filesystem::path GameApp::FindAssets() const {
  if (!options_.assets.empty()) return options_.assets;
  std::error_code error;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    // Installed beside the program, or the source tree above a build folder.
    for (const char* relative : {"assets", "../assets", "../../assets", "../share/globelle/assets"}) {
      std::filesystem::path candidate = exe.parent_path() / relative;
      if (std::filesystem::is_directory(candidate / "Fonts", error)) return candidate.lexically_normal();
    }
  }
  return GLOBELLE_SOURCE_ASSETS;
}

std::filesystem::path GameApp::FindDataDir() const {
  return options_.dataDir.empty() ? engine::SdlDevice::UserDataFolder("Globelle", "Globelle") : options_.dataDir;
}

bool GameApp::Start(const std::filesystem::path& dataDir) {
  CatchQuitSignals();
  if (!dataDir.empty()) engine::Log::OpenFile(dataDir / "globelle.log");

  if (!options_.script.empty()) {
    script_ = ScriptDriver::FromFile(options_.script);
    if (!script_) return false;
  }
  if (!options_.frameLog.empty()) {
    frameLog_.reset(std::fopen(options_.frameLog.c_str(), "w"));
    if (!frameLog_)
      engine::Log::Error("cannot write the frame log " + options_.frameLog.string() + "; the game runs without it");
  }

  engine::EngineOptions options;
  options.assets = FindAssets();
  options.dataDir = dataDir;
  options.seed = options_.seeded ? options_.seed : std::random_device{}();
  engine::SdlRenderBackend* renderer = nullptr;
  const engine::Vec2 window{float(options_.windowWidth), float(options_.windowHeight)};
  if (options_.headless) {
    auto offscreen = engine::SdlRenderBackend::Offscreen(options_.windowWidth, options_.windowHeight);
    if (!offscreen) return false;
    renderer = offscreen.get();
    options.render = std::move(offscreen);
    options.platform = std::make_unique<engine::NullPlatform>(window);
    auto device = std::make_unique<engine::Device>();
    device->ScreenSize(window);
    device->SystemLanguage(engine::SdlDevice::PreferredLanguage());
    options.device = std::move(device);
  } else {
    auto platform =
        engine::SdlPlatform::OpenWindow("Globelle", options_.windowWidth, options_.windowHeight, options_.fullscreen);
    if (!platform) return false;
    auto onScreen = engine::SdlRenderBackend::ForWindow(platform->Window(), options_.renderer);
    if (!onScreen) return false;
    renderer = onScreen.get();
    options.render = std::move(onScreen);
    options.device = std::make_unique<engine::SdlDevice>(platform->Window());
    options.platform = std::move(platform);
    // The audio device is opened once the first frame is on screen.
    auto audio = std::make_unique<engine::DeferredAudioBackend>();
    audio_ = audio.get();
    options.audio = std::move(audio);
  }
  engine::Device& device = *options.device;
  device.PlatformName(options_.platform);
  if (!options_.lang.empty()) device.SystemLanguage(engine::Device::LanguageFromCode(options_.lang));

  engine::Log::Info("globelle: assets " + options.assets.string() + ", data " +
                    (dataDir.empty() ? std::string("(none)") : dataDir.string()) + ", seed " +
                    std::to_string(options.seed) + ", " + (options_.headless ? "headless" : "window") + ", renderer " +
                    renderer->RendererName() + ", language " + engine::Device::LanguageName(device.SystemLanguage()) +
                    ", platform " + device.PlatformName());
  engine_ = std::make_unique<engine::Engine>(std::move(options));

  engine::Resources& resources = engine_->GetResources();
  auto regular = resources.PathOf("Fonts/NanumSquareRoundR");
  auto bold = resources.PathOf("Fonts/NanumSquareRoundB");
  if (!regular)
    engine::Log::Error("the font Fonts/NanumSquareRoundR is missing; text is not drawn");
  else
    renderer->LoadFonts(*regular, bold.value_or(std::filesystem::path()));

  // The game talks to its own web services and nowhere else.
  std::vector<std::string> hosts = {HostOf(BuildSettings::RankServer), HostOf(BuildSettings::HouseAdServer)};
  // The house ads' pictures and videos come from the hosts the build names for them.
  std::string media = BuildSettings::HouseAdMediaHosts;
  for (size_t start = 0; start <= media.size();) {
    size_t comma = std::min(media.find(',', start), media.size());
    if (comma > start) hosts.push_back(media.substr(start, comma - start));
    start = comma + 1;
  }
  engine_->Http().SetAllowedHosts(std::move(hosts));
  // Neither a service nor a house ad's picture may take more memory than this.
  engine_->Http().SetMaxBodyBytes(static_cast<size_t>(BuildSettings::HttpMaxBodyBytes));

  if (options_.checkScene) {
    CheckScene::Build(*engine_);
  } else {
    GameScene::Build(*engine_);
    // As the option's switch does, from the first frame on.
    if (options_.largeText) OptionPopUp::LargeTextSwitch(true);
    // Read by the game in its first frame, as files dropped onto the window.
    for (const auto& photo : options_.addPhotos) engine_->GetInput().InjectDroppedFile(photo.string());
  }
  return true;
}

void GameApp::Loop() {
  // Headless runs are repeatable: every frame is a sixtieth unless told otherwise.
  std::optional<float> fixedDt = options_.fixedDt;
  if (!fixedDt && options_.headless) fixedDt = float(kFrameSeconds);
  last_ = Clock::now();
  // Vsync paces the window where it works; the loop caps it where it does
  // not, at half the rate while the screen rests. A fixed frame time keeps
  // the full rate: the game's clock would slow down.
  engine::FrameLoop::Run([this, fixedDt] { return Step(fixedDt); }, [this] { Finish(); },
                         [this, fixedDt] {
                           if (options_.headless) return 0.0;
                           return !fixedDt && engine_->Resting() ? kRestingFrameSeconds : kFrameSeconds;
                         });
}

bool GameApp::Step(std::optional<float> fixedDt) {
  if (engine_->QuitRequested() || quitSignal) return false;
  if (script_ && !script_->BeforeFrame(*engine_)) return false;
  Clock::time_point begin = Clock::now();
  float measured = std::min(std::chrono::duration<float>(begin - last_).count(), kMaxFrameSeconds);
  last_ = begin;
  engine_->Frame(fixedDt ? *fixedDt : measured);
  Clock::time_point end = Clock::now();
  if (frameLog_)
    std::fprintf(frameLog_.get(), "%.6f %.3f\n", std::chrono::duration<double>(end.time_since_epoch()).count(),
                 std::chrono::duration<double, std::milli>(end - begin).count());
  if (!firstFramed_) {
    firstFramed_ = true;
    double ms = std::chrono::duration<double, std::milli>(end - launched_).count();
    char line[128];
    std::snprintf(line, sizeof line, "globelle: first frame presented after %.1f ms; resident memory %.1f MB", ms,
                  engine::ResidentMemory::Megabytes());
    engine::Log::Info(line);
    if (audio_) audio_->Attach(engine::SdlMixerAudioBackend::Open());
  }
  // Headless without a script draws one frame: there is nobody to end it.
  return !(options_.headless && !script_);
}

void GameApp::Finish() {
  if (quitSignal)
    engine::Log::Info(std::string("globelle: quitting on ") + (quitSignal == SIGTERM ? "SIGTERM" : "SIGINT"));
  engine_->NotifyQuit();
  if (!options_.screenshot.empty()) {
    if (!engine_->Renderer().SaveScreenshot(options_.screenshot)) {
      exitCode_ = 1;
      return;
    }
    engine::Log::Info("screenshot " + options_.screenshot.string());
  }
  engine::Log::Info("globelle: quit");
  // An import the player chose in the game is taken in once the game has ended.
  exitCode_ = SaveFile::PendingImport().empty() ? 0 : ImportAndStartAgain();
}

int GameApp::CarrySave() {
  const std::filesystem::path dataDir = FindDataDir();
  if (dataDir.empty()) {
    std::fprintf(stderr, "globelle: there is no data folder to carry progress from or to\n");
    return 1;
  }
  engine::Log::OpenFile(dataDir / "globelle.log");
  engine::PlayerPrefs prefs(dataDir / "prefs.json");
  std::string why;
  if (!options_.exportSave.empty()) {
    const std::string bytes = SaveFile::Export(prefs.All(), dataDir, int(std::random_device{}() % 3));
    if (!SaveFile::Write(options_.exportSave, bytes, why)) {
      engine::Log::Error("globelle: the progress cannot be exported: " + why);
      return 1;
    }
    engine::Log::Info("globelle: progress exported to " + options_.exportSave.string() + " (" +
                      std::to_string(bytes.size()) + " bytes)");
    std::printf("progress saved to %s\n", options_.exportSave.c_str());
    return 0;
  }
  return ImportSave(dataDir, options_.importSave, options_.replaceProgress) ? 0 : 1;
}

bool GameApp::ImportSave(const std::filesystem::path& dataDir, const std::filesystem::path& file, bool replace) {
  engine::PlayerPrefs prefs(dataDir / "prefs.json");
  std::string why;
  std::optional<SaveFile> save = SaveFile::ReadFrom(file, why);
  if (!save) {
    engine::Log::Error("globelle: " + file.string() + " " + why + "; the progress is unchanged");
    return false;
  }
  if (SaveFile::HasProgress(prefs.All()) && !replace) {
    engine::Log::Error("globelle: this game has progress of its own; --replace-progress replaces it with " +
                       file.string() + "'s; nothing imported");
    return false;
  }
  if (!save->Apply(prefs, dataDir, why)) {
    engine::Log::Error("globelle: the progress cannot be imported: " + why + "; the progress is unchanged");
    return false;
  }
  engine::Log::Info("globelle: progress imported from " + file.string());
  return true;
}

int GameApp::ImportAndStartAgain() {
  const std::filesystem::path dataDir = engine_->DataDir();
  const std::filesystem::path file = SaveFile::PendingImport();
  SaveFile::ResetForTests();
  // Everything the game keeps is written now, and nothing of it is written
  // after the import.
  engine_.reset();
  // The player said yes to replacing the progress there is.
  if (dataDir.empty() || !ImportSave(dataDir, file, true)) return 1;
  if (options_.headless || script_) return 0;
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::vector<std::string> args;
  for (std::string arg; std::getline(in, arg, '\0');) args.push_back(arg);
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  engine::Log::Info("globelle: starting again on the imported progress");
  engine::Log::CloseFile();
  ::execv("/proc/self/exe", argv.data());
  engine::Log::Error(std::string("globelle: cannot start again (") + std::strerror(errno) + "); start it by hand");
  return 0;
}

void GameApp::Begin(const std::filesystem::path& dataDir) {
  if (!Start(dataDir)) {
    engine::Log::Error("globelle cannot start");
    exitCode_ = 1;
    return;
  }
  Loop();
}

int GameApp::Run() {
  if (!options_.exportSave.empty() || !options_.importSave.empty()) {
    // Carrying progress runs no frames: the game has ended when this returns.
    exitCode_ = CarrySave();
    return *exitCode_;
  }
  std::filesystem::path dataDir = FindDataDir();
  if (dataDir.empty()) {
    Begin(dataDir);
  } else {
    engine::DataFolder::Open(dataDir, [this](std::filesystem::path ready) { Begin(ready); });
  }
  return exitCode_.value_or(0);
}
