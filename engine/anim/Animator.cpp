#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Anchored.h"
#include "engine/core/ErrorBoundary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {

// A loop of no length would go round for ever within one frame: it plays once.
bool Loops(const Timeline& timeline) { return timeline.Loop() && timeline.Length() > 0; }

// Playing time is a sum of float frame lengths: an event or an end within
// this of a frame's time belongs to that frame, not the one after.
constexpr double kTimeSlack = 1e-6;

}  // namespace

void Animator::OnEnable() {
  if (AnimatorSystem* animators = GetServices().animators) animators->Register(this);
  if (!entry_.empty()) SetTrigger(entry_);
}

void Animator::OnDisable() { LeaveFrame(); }

void Animator::OnDestroy() { LeaveFrame(); }

void Animator::LeaveFrame() {
  if (AnimatorSystem* animators = GetServices().animators) animators->Unregister(this);
}

void Animator::AddTimeline(std::string name, Timeline timeline) {
  if (timeline.Loop() && !Loops(timeline))
    Log::Warning("Animator on '" + GetGameObject().Name() + "': looping timeline '" + name +
                 "' has no length; it plays once");
  // The bindings of the playing timeline belong to the one being replaced.
  if (playing_ && name == state_) {
    playing_ = false;
    ++pass_;
  }
  timelines_.insert_or_assign(std::move(name), std::move(timeline));
}

void Animator::SetTrigger(std::string_view name) {
  auto found = timelines_.find(name);
  if (found == timelines_.end()) {
    Log::Warning("Animator on '" + GetGameObject().Name() + "': no timeline for trigger '" + std::string(name) +
                 "'; ignored");
    return;
  }
  current_ = &found->second;
  state_ = found->first;
  time_ = 0;
  nextEvent_ = 0;
  playing_ = true;
  ++pass_;
  Bind();
}

void Animator::On(std::string event, std::function<void()> handler) {
  handlers_[std::move(event)].push_back(std::move(handler));
}

void Animator::Bind() {
  bindings_.clear();
  GameObject& self = GetGameObject();
  for (const Track& track : current_->Tracks()) {
    GameObject* object = track.path.empty() ? &self : self.FindChild(track.path);
    Anchored* rect = nullptr;
    if (!object) {
      Log::Warning("Animator on '" + self.Name() + "': timeline '" + state_ + "' has no object '" + track.path +
                   "'; its track is skipped");
    } else if (track.property == TrackProperty::AnchoredPosition && !(rect = object->GetComponent<Anchored>())) {
      Log::Warning("Animator on '" + self.Name() + "': '" + object->Name() +
                   "' has no RectTransform for its anchored track; skipped");
      object = nullptr;
    }
    bindings_.push_back({object, rect});
  }
}

void Animator::Advance(float dt) {
  if (!playing_ || !Alive()) return;
  const Timeline& timeline = *current_;
  double length = timeline.Length();
  time_ += dt;
  // Whole passes completed in this step (more than one only for a short loop
  // under a long frame); each still fires its events.
  long wraps = 0;
  bool ends = false;
  if (Loops(timeline)) {
    wraps = static_cast<long>(std::floor((time_ + kTimeSlack) / length));
    time_ = std::max(0.0, time_ - static_cast<double>(wraps) * length);
  } else if (time_ >= length - kTimeSlack) {
    time_ = length;
    ends = true;
  }
  // Poses first, so that event handlers see the objects where the timeline put them.
  if (!Pose(static_cast<float>(time_))) return;
  constexpr double kRestOfPass = std::numeric_limits<double>::infinity();
  for (long w = 0; w < wraps; ++w) {
    if (!FireEvents(kRestOfPass)) return;
    nextEvent_ = 0;
  }
  if (!FireEvents(ends ? kRestOfPass : time_)) return;
  if (ends) playing_ = false;
}

bool Animator::Pose(float time) {
  const unsigned pass = pass_;
  const std::vector<Track>& tracks = current_->Tracks();
  for (size_t i = 0; i < tracks.size(); ++i) {
    GameObject* object = bindings_[i].object.Get();
    if (!object) continue;
    const Track& track = tracks[i];
    Vec3 value = track.Sample(time);
    Transform& transform = object->GetTransform();
    switch (track.property) {
      case TrackProperty::LocalPosition: transform.LocalPosition(value); break;
      case TrackProperty::LocalScale: transform.LocalScale(value); break;
      case TrackProperty::LocalRotationZ: transform.LocalRotation(value.x); break;
      case TrackProperty::AnchoredPosition: bindings_[i].rect->AnchoredPosition(value.XY()); break;
      case TrackProperty::Active: object->SetActive(value.x > 0.5f); break;
      case TrackProperty::Channel:
        if (track.channel) track.channel(*object, value.x);
        break;
    }
    // Activation runs OnEnable and OnDisable, and a channel is scene code:
    // either may have restarted this animator or destroyed it.
    if (Interrupted(pass)) return false;
  }
  return true;
}

bool Animator::FireEvents(double upTo) {
  const unsigned pass = pass_;
  const std::vector<TimelineEvent>& events = current_->Events();
  while (nextEvent_ < events.size() && events[nextEvent_].time <= upTo + kTimeSlack) {
    const std::string& name = events[nextEvent_++].name;
    auto found = handlers_.find(name);
    if (found == handlers_.end()) continue;
    // A copy: a handler may add handlers.
    std::vector<std::function<void()>> handlers = found->second;
    for (auto& handler : handlers) {
      ErrorBoundary::Run("the timeline event " + name, this, handler);
      if (Interrupted(pass)) return false;
    }
  }
  return true;
}

}  // namespace engine
