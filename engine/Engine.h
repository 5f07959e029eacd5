// The engine: owns the scene and every platform service, and runs frames.
//
// One frame, Frame(dt):
//   1. poll the platform (window events, touches, keys, pause, quit), then
//      the UI's pointer events (a full-screen ad then hides the input from
//      the game), then the Start of newly enabled components;
//   2. fixed steps of 0.02 s until caught up: FixedUpdate;
//   3. Update of every live component, in hierarchy order;
//   4. routines and delayed calls whose time has come;
//   5. tweens advance, their callbacks run;
//   6. animators advance their timelines, timeline events run; then the
//      platform services (ads, analytics) deliver their notifications;
//   7. objects destroyed this frame are removed;
//   8. finished web transfers deliver their callbacks;
//   9. draw: the world layer, then the draw layers (the UI's, CanvasPass),
//      then present; a frame
//      equal to the last one presented is skipped unless the window asks
//      for a repaint.
// What a component's step, a callback, a routine or an event throws ends
// that call with a log line (engine/core/ErrorBoundary.h); the frame goes on.
// A frame time that is not a finite number counts as zero, and so does every
// frame while the application is paused (SetPaused).
// Tests call Frame with a fixed dt on the null backends, exactly as the
// program's loop does with the real ones.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/time/Time.h"

namespace engine {

class AnimatorSystem;
class AudioBackend;
class Camera;
class CanvasPass;
class Device;
class EventSystem;
class FocusRing;
class HttpClient;
class Platform;
class PlayerPrefs;
class RenderBackend;
class RenderSystem;
class Resources;
class SdkServices;
class TweenEngine;

struct EngineOptions {
  EngineOptions();
  ~EngineOptions();
  EngineOptions(EngineOptions&&) noexcept;
  EngineOptions& operator=(EngineOptions&&) noexcept;

  std::filesystem::path assets = "assets";
  // Where stored settings and the log live; empty: nothing is written.
  std::filesystem::path dataDir;
  uint32_t seed = 0;
  // Backends; the null ones (no window, no sound) stand in for any left empty.
  std::unique_ptr<Platform> platform;
  std::unique_ptr<RenderBackend> render;
  std::unique_ptr<AudioBackend> audio;
  std::unique_ptr<Device> device;
};

class Engine {
 public:
  explicit Engine(EngineOptions options);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The live engine; there is one at a time (the program's, or a test's).
  static Engine& Current();
  static bool HasCurrent();

  void Frame(float dt);
  // The application quits after the current frame.
  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }
  // Sends the application to the background and back (pause = true/false),
  // as the platform does; also what tests use.
  void SetPaused(bool paused);
  // Tells every live component that the application quits.
  void NotifyQuit();
  // Nothing has been touched for kRestAfter seconds and the last frame drawn
  // was a kept still map with only its ambience moving over it: the loop
  // may step at a slower rate then.
  static constexpr double kRestAfter = 1.0;
  bool Resting() const;

  Scene& GetScene() { return *scene_; }
  const Time& GetTime() const { return time_; }
  Input& GetInput() { return input_; }
  RoutineScheduler& Routines() { return routines_; }
  TweenEngine& Tweens() { return *tweens_; }
  Random& GetRandom() { return random_; }
  Camera& MainCamera() { return *camera_; }
  Resources& GetResources() { return *resources_; }
  PlayerPrefs& Prefs() { return *prefs_; }
  HttpClient& Http() { return *http_; }
  Device& GetDevice() { return *device_; }
  Platform& GetPlatform() { return *platform_; }
  RenderBackend& Renderer() { return *renderBackend_; }
  AudioBackend& Audio() { return *audio_; }
  EventSystem& Events() { return *events_; }
  FocusRing& Focus() { return *focus_; }
  // How large every text of the UI is drawn against its designed size
  // (see CanvasPass::TextScale).
  float TextScale() const;
  void TextScale(float scale);
  // The ad networks, analytics services and their stand-ins.
  SdkServices& Sdk() { return *sdk_; }
  const std::filesystem::path& DataDir() const { return dataDir_; }

 private:
  void RunFrame(float dt);
  void RunUpdates(bool fixed);

  std::filesystem::path dataDir_;
  Time time_;
  Input input_;
  Random random_;
  RoutineScheduler routines_;
  std::unique_ptr<Platform> platform_;
  std::unique_ptr<RenderBackend> renderBackend_;
  std::unique_ptr<AudioBackend> audio_;
  std::unique_ptr<Device> device_;
  std::unique_ptr<Resources> resources_;
  std::unique_ptr<PlayerPrefs> prefs_;
  std::unique_ptr<HttpClient> http_;
  std::unique_ptr<TweenEngine> tweens_;
  std::unique_ptr<Camera> camera_;
  std::unique_ptr<RenderSystem> renderSystem_;
  std::unique_ptr<CanvasPass> canvasPass_;
  std::unique_ptr<AnimatorSystem> animators_;
  std::unique_ptr<EventSystem> events_;
  std::unique_ptr<FocusRing> focus_;
  std::unique_ptr<SdkServices> sdk_;
  std::vector<Component*> running_;
  bool quitRequested_ = false;
  bool paused_ = false;
  double lastTouched_ = 0;
  // Emptied first (see ~Engine), while the services it uses remain.
  std::unique_ptr<Scene> scene_;
};

}  // namespace engine
