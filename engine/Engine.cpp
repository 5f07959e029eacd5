#include "engine/Engine.h"

#include <cassert>
#include <chrono>

#include "engine/anim/AnimatorSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/ErrorBoundary.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/device/Platform.h"
#include "engine/input/Camera.h"
#include "engine/net/HttpClient.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Resources.h"
#include "engine/sdk/SdkServices.h"
#include "engine/sdk/SdlGifPlayer.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/CanvasPass.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusRing.h"

namespace engine {

namespace {
Engine* current = nullptr;
}

EngineOptions::EngineOptions() = default;
EngineOptions::~EngineOptions() = default;
EngineOptions::EngineOptions(EngineOptions&&) noexcept = default;
EngineOptions& EngineOptions::operator=(EngineOptions&&) noexcept = default;

Engine& Engine::Current() {
  assert(current && "no engine is running");
  return *current;
}

bool Engine::HasCurrent() { return current != nullptr; }

Engine::Engine(EngineOptions options) : dataDir_(std::move(options.dataDir)), random_(options.seed) {
  assert(!current && "only one engine may run at a time");
  current = this;
  platform_ = options.platform ? std::move(options.platform) : std::make_unique<NullPlatform>();
  renderBackend_ = options.render ? std::move(options.render) : std::make_unique<NullRenderBackend>();
  audio_ = options.audio ? std::move(options.audio) : std::make_unique<NullAudioBackend>();
  device_ = options.device ? std::move(options.device) : std::make_unique<Device>();
  device_->OnQuit([this] { RequestQuit(); });
  resources_ = std::make_unique<Resources>(options.assets);
  prefs_ = std::make_unique<PlayerPrefs>(dataDir_.empty() ? std::filesystem::path() : dataDir_ / "prefs.json");
  // A cleared stage must survive a crash a moment later, and a frame must
  // never wait for the disk: changes are written behind, a burst in one go.
  prefs_->StartWritingBehind(std::chrono::milliseconds(250));
  http_ = std::make_unique<HttpClient>();
  tweens_ = std::make_unique<TweenEngine>(time_);
  camera_ = std::make_unique<Camera>();
  camera_->SetScreenSize(platform_->ScreenSize());
  animators_ = std::make_unique<AnimatorSystem>();
  scene_ = std::make_unique<Scene>(this);
  Services& services = scene_->GetServices();
  services.routines = &routines_;
  services.audio = audio_.get();
  services.resources = resources_.get();
  services.time = &time_;
  services.http = http_.get();
  services.mainCamera = camera_.get();
  services.animators = animators_.get();
  renderSystem_ = std::make_unique<RenderSystem>(*scene_, *camera_);
  canvasPass_ = std::make_unique<CanvasPass>(*scene_, *camera_);
  renderSystem_->AddLayer(canvasPass_.get());
  events_ = std::make_unique<EventSystem>(*scene_, input_);
  focus_ = std::make_unique<FocusRing>(*scene_, input_, *events_, *camera_);
  renderSystem_->AddLayer(focus_.get());
  input_.WheelOverUi([this](Vec2 screen, float notches) { return events_->Scroll(screen, notches); });
  sdk_ = std::make_unique<SdkServices>(*scene_, time_, dataDir_);
}

Engine::~Engine() {
  // The scene goes while the engine is whole: farewells may still reach the
  // scene, the stored settings and every other service. Then the routines
  // and delayed calls nothing owns, whose frames may refer to services too.
  scene_->DestroyAll();
  routines_.StopAll();
  scene_.reset();
  // A GIF decode may still run for a player that is gone; it touches SDL and
  // the log, which must outlive it.
  SdlGifPlayer::JoinWorkers();
  current = nullptr;
}

void Engine::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  if (paused) input_.Reset();
  scene_->ForEachLive("OnApplicationPause", [paused](Component& c) { c.OnApplicationPause(paused); });
  // A phone may end a backgrounded game without another word: what the game
  // stored until now must be on disk before that.
  if (paused) prefs_->Save();
}

void Engine::NotifyQuit() {
  scene_->ForEachLive("OnApplicationQuit", [](Component& c) { c.OnApplicationQuit(); });
  prefs_->Save();
}

void Engine::RunUpdates(bool fixed) {
  running_.clear();
  scene_->CollectRunning(running_);
  // Components destroyed or disabled by an earlier Update of this frame are
  // skipped; their memory lives until step 7, so the pointers stay valid.
  for (Component* c : running_) {
    if (!c->IsActiveAndEnabled() || !c->started_) continue;
    if (fixed) {
      ErrorBoundary::Run("FixedUpdate", c, [c] { c->FixedUpdate(); });
    } else {
      ErrorBoundary::Run("Update", c, [c] { c->Update(); });
    }
  }
}

void Engine::Frame(float dt) {
  // Each step below catches what its own calls throw; this is for the
  // engine's own parts (a backend, the input), so that one bad frame never
  // ends the game.
  ErrorBoundary::RunFor("a frame", nullptr, [this, dt] { RunFrame(dt); });
}

float Engine::TextScale() const { return canvasPass_->TextScale(); }
void Engine::TextScale(float scale) { canvasPass_->TextScale(scale); }

bool Engine::Resting() const { return time_.Now() - lastTouched_ >= kRestAfter && renderSystem_->Cache().Showed(); }

void Engine::RunFrame(float dt) {
  // Away from the game (minimised, the focus elsewhere) its time stands
  // still, as a phone's would with the game in the background: the frame
  // that notices the return spent its time away too.
  time_.BeginFrame(paused_ ? 0 : dt);
  routines_.SetClock(time_.Now(), time_.FrameCount());
  // Sounds started during this frame are stamped with this frame's time.
  audio_->Update(time_.Now());

  // 1. Platform events, input, UI pointer events, pending Starts.
  PlatformEvents events;
  platform_->PollEvents(input_, events);
  if (events.paused) SetPaused(true);
  if (events.resumed) SetPaused(false);
  if (events.quit) quitRequested_ = true;
  camera_->SetScreenSize(platform_->ScreenSize());
  input_.BeginFrame();
  if (input_.TouchCount() > 0 || input_.BackKeyUp()) lastTouched_ = time_.Now();
  events_->Process();
  sdk_->TakeInput(input_);
  focus_->Process();
  scene_->RunPendingStarts();

  // 2. Fixed steps.
  while (time_.NextFixedStep()) RunUpdates(true);

  // 3. Update.
  RunUpdates(false);

  // 4. Routines and delayed calls.
  routines_.Step(time_.Now(), time_.FrameCount());

  // 5. Tweens.
  tweens_->Step(time_.Now());

  // 6. Animators.
  animators_->Advance(time_.DeltaTime());
  sdk_->Step();

  // 7. Deferred destruction.
  scene_->FlushDestroyed();

  // 8. Web.
  http_->Poll();

  // 9. Draw; a frame the screen already shows is not drawn again.
  renderSystem_->Draw(*renderBackend_, events.repaint);
}

}  // namespace engine
