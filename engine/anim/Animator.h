// Plays content-defined timelines on an object and its children: each
// trigger name starts the timeline registered under it, and the timeline's
// named events reach the handlers registered with On. The engine advances
// it in step 6 of the frame while it is active and enabled.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Timeline.h"
#include "engine/core/Component.h"

namespace engine {

class Anchored;

class Animator : public Component {
 public:
  // Registers (or replaces) the timeline a trigger starts; replacing the one
  // that plays stops it.
  void AddTimeline(std::string name, Timeline timeline);
  // Starts the trigger's timeline from its beginning, also when it is the one
  // playing; an unknown name is logged and changes nothing.
  void SetTrigger(std::string_view name);
  // The timeline that starts from its beginning whenever the animator
  // becomes active, as an overlay opening plays its own animation; a
  // trigger set in the same frame takes over before it has moved. "" for
  // none: an animator then resumes where it was.
  void EntryState(std::string name) { entry_ = std::move(name); }
  // Adds a handler for a timeline event; several may share a name.
  void On(std::string event, std::function<void()> handler);

  // The timeline last started ("" before any); it stays named after it ends.
  const std::string& CurrentState() const { return state_; }
  bool IsPlaying() const { return playing_; }

  // Engine side: moves the playing timeline on, poses its tracks, then runs
  // the events whose time was crossed, once per pass, in time order.
  void Advance(float dt);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // The object a track drives, found once when its timeline starts.
  struct Binding {
    ObjectRef<GameObject> object;
    Anchored* rect = nullptr;  // lives as long as the object
  };

  void Bind();
  void LeaveFrame();
  // False when a callback restarted or ended playback, or destroyed the animator.
  bool Pose(float time);
  bool FireEvents(double upTo);
  bool Interrupted(unsigned pass) const { return pass != pass_ || !Alive(); }

  std::map<std::string, Timeline, std::less<>> timelines_;
  std::map<std::string, std::vector<std::function<void()>>, std::less<>> handlers_;
  const Timeline* current_ = nullptr;
  std::string state_;
  std::string entry_;
  std::vector<Binding> bindings_;
  double time_ = 0;
  size_t nextEvent_ = 0;
  bool playing_ = false;
  // Counts starts and stops, so that code run by a callback that changed
  // playback is noticed by the loop that called it.
  unsigned pass_ = 0;
};

}  // namespace engine
