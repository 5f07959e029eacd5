// Animation content: a length, an optional loop, tracks that drive one
// property of a child object through keyframes, and named events at given
// times. Scene code builds them in chains:
//   Timeline open(0.4f);
//   open.LocalScale("Panel", {{0, {0.6f, 0.6f, 1}}, {0.4f, {1, 1, 1}, Ease::OutBack}})
//       .Channel("Panel", SetAlpha, {{0, 0}, {0.2f, 1}})
//       .Event(0.4f, "OpenEnd");
// A track's path is relative to the animator's object ("" for that object).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/tween/Ease.h"

namespace engine {

class GameObject;

// A key as content writes it: the time, the value there, and the easing of
// the way into it from the key before.
template <class T>
struct Key {
  float time = 0;
  T value{};
  Ease ease = Ease::Linear;
};

enum class TrackProperty { LocalPosition, LocalScale, LocalRotationZ, AnchoredPosition, Active, Channel };

// Applies an animated number to an object (a sprite's alpha, a tint...).
using ChannelSetter = std::function<void(GameObject&, float)>;

struct Keyframe {
  float time = 0;
  Vec3 value;  // scalars (rotation, channel, active as 0/1) in x
  Ease ease = Ease::Linear;
};

struct Track {
  std::string path;
  TrackProperty property = TrackProperty::LocalPosition;
  std::vector<Keyframe> keys;  // by time
  ChannelSetter channel;

  // The value at a time: held before the first key and after the last,
  // eased between keys; the active flag steps from key to key.
  Vec3 Sample(float time) const;
};

struct TimelineEvent {
  float time = 0;
  std::string name;
};

class Timeline {
 public:
  explicit Timeline(float length, bool loop = false) : length_(length), loop_(loop) {}

  float Length() const { return length_; }
  bool Loop() const { return loop_; }
  const std::vector<Track>& Tracks() const { return tracks_; }
  // By time; events of the same time in the order they were added.
  const std::vector<TimelineEvent>& Events() const { return events_; }

  Timeline& LocalPosition(std::string path, std::vector<Key<Vec3>> keys);
  Timeline& LocalScale(std::string path, std::vector<Key<Vec3>> keys);
  // Degrees about z.
  Timeline& LocalRotation(std::string path, std::vector<Key<float>> keys);
  // The object needs a RectTransform.
  Timeline& AnchoredPosition(std::string path, std::vector<Key<Vec2>> keys);
  // The object's own active flag, switched at each key's time.
  Timeline& Active(std::string path, std::vector<Key<bool>> keys);
  Timeline& Channel(std::string path, ChannelSetter apply, std::vector<Key<float>> keys);
  Timeline& Event(float time, std::string name);

 private:
  Timeline& AddTrack(std::string path, TrackProperty property, std::vector<Keyframe> keys, ChannelSetter channel = {});

  float length_;
  bool loop_;
  std::vector<Track> tracks_;
  std::vector<TimelineEvent> events_;
};

}  // namespace engine
