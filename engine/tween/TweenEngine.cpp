#include "engine/tween/TweenEngine.h"

#include <algorithm>

#include "engine/core/ErrorBoundary.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

// Game time is a sum of float frame lengths: a tween whose end falls within
// this of a frame's time ends in that frame, not one later.
constexpr double kTimeSlack = 1e-6;

const char* KindName(Tween::Kind kind) {
  switch (kind) {
    case Tween::Kind::Position: return "Move";
    case Tween::Kind::LocalPosition: return "MoveLocal";
    case Tween::Kind::Anchored: return "MoveAnchored";
    case Tween::Kind::AnchoredX: return "MoveAnchoredX";
    case Tween::Kind::AnchoredY: return "MoveAnchoredY";
    case Tween::Kind::Scale: return "Scale";
    case Tween::Kind::RotateZ: return "RotateZ";
    case Tween::Kind::Value: return "Value";
    case Tween::Kind::Call: return "DelayedCall";
  }
  return "Tween";
}

}  // namespace

TweenEngine::TweenEngine(const Time& clock)
    : clock_(clock), board_(*this, 1.0f, Ease::OutExpo), screen_(*this, 1.0f, Ease::Linear) {}

int TweenEngine::Add(Tween tween) {
  GameObject* object = tween.target.Get();
  if (!object) {
    Log::Warning(std::string("Tweens: ") + KindName(tween.kind) + " without a live object; ignored");
    return -1;
  }
  if (tween.NeedsRect() && !tween.rect) {
    Log::Warning(std::string("Tweens: ") + KindName(tween.kind) + " on '" + object->Name() +
                 "', which has no RectTransform; ignored");
    return -1;
  }
  tween.id = nextId_++;
  tween.created = clock_.Now();
  tweens_.push_back(std::make_unique<Tween>(std::move(tween)));
  return tweens_.back()->id;
}

Tween* TweenEngine::Find(int id) const {
  auto it = std::lower_bound(tweens_.begin(), tweens_.end(), id,
                             [](const std::unique_ptr<Tween>& t, int wanted) { return t->id < wanted; });
  return it != tweens_.end() && (*it)->id == id ? it->get() : nullptr;
}

void TweenEngine::Cancel(int id) {
  if (Tween* tween = Find(id)) tween->done = true;
}

void TweenEngine::CancelAll(const GameObject* object) {
  if (!object) return;
  for (auto& tween : tweens_)
    if (tween->target == object) tween->done = true;
}

bool TweenEngine::IsTweening(int id) const {
  const Tween* tween = Find(id);
  return tween && !tween->done && tween->target;
}

void TweenEngine::Step(double now) {
  // Only the tweens there before this step; those made by callbacks wait for the next.
  size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    Tween& tween = *tweens_[i];
    // A tween whose callback throws ends there.
    if (!ErrorBoundary::RunFor("a tween", tween.target.Get(), [&] { Advance(tween, now); })) tween.done = true;
  }
  std::erase_if(tweens_, [](const std::unique_ptr<Tween>& t) { return t->done; });
}

void TweenEngine::Advance(Tween& tween, double now) {
  // A callback may cancel the tween or destroy its object: after each one,
  // both are checked again before the tween goes on.
  auto ended = [&tween] { return tween.done || !tween.target; };
  if (ended()) {
    tween.done = true;
    return;
  }
  double elapsed = now - tween.created - tween.delay;
  if (elapsed < -kTimeSlack) return;
  if (!tween.started) {
    tween.started = true;
    if (tween.onStart) {
      std::function<void()> onStart = std::move(tween.onStart);
      onStart();
      if (ended()) return;
    }
    if (!tween.fromGiven) tween.from = tween.Read();
  }
  if (elapsed < tween.Length() - kTimeSlack) {
    tween.Write(tween.Sample(std::max(elapsed, 0.0)));
    return;
  }
  tween.Write(tween.Final());
  if (ended()) return;
  tween.done = true;
  if (tween.onComplete) {
    std::function<void()> onComplete = std::move(tween.onComplete);
    onComplete();
  }
}

}  // namespace engine
