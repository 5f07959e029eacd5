/*
 * Brings scene code's typed keys into one common form and samples them. Each property builder
 * converts its keys to Keyframes that carry a Vec3 and hands them to AddTrack, which sorts them by
 * time and returns the timeline for chaining. Track::Sample depends on that order for its binary
 * search. Events are kept sorted as they are inserted, so Animator can walk them with a single
 * index.
 */
#include "engine/anim/Timeline.h"

#include <algorithm>

namespace engine {

namespace {

template <class T, class Convert>
std::vector<Keyframe> Keyframes(const std::vector<Key<T>>& keys, Convert convert) {
  std::vector<Keyframe> out;
  out.reserve(keys.size());
  for (const Key<T>& key : keys) out.push_back({key.time, convert(key.value), key.ease});
  return out;
}

Vec3 Scalar(float v) { return {v, 0}; }

}  // namespace

Vec3 Track::Sample(float time) const {
  if (keys.empty()) return {};
  // The first key later than the time; the one before it is where we are.
  auto next =
      std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& key) { return t < key.time; });
  // No key lies at or before this time, so there is no previous key to ease from.
  if (next == keys.begin()) return keys.front().value;
  auto previous = next - 1;
  // Blending an active flag from 0 to 1 would pass the 0.5 threshold in Animator::Pose partway,
  // switching the object before its key.
  if (next == keys.end() || property == TrackProperty::Active) return previous->value;
  float span = next->time - previous->time;
  // Keys at 0 and 0.4 sampled at 0.1 give t = 0.25, which the later key's ease then shapes.
  float t = span > 0 ? (time - previous->time) / span : 1;
  return Vec3::Lerp(previous->value, next->value, Eased(next->ease, t));
}

// The sort is stable, so two keys at one time keep their listed order: Sample eases towards the
// first and continues from the second once that time is reached, which makes a jump.
Timeline& Timeline::AddTrack(std::string path, TrackProperty property, std::vector<Keyframe> keys,
                             ChannelSetter channel) {
  // Content may list keys in any order; sampling searches them by time.
  std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  tracks_.push_back({std::move(path), property, std::move(keys), std::move(channel)});
  return *this;
}

Timeline& Timeline::LocalPosition(std::string path, std::vector<Key<Vec3>> keys) {
  return AddTrack(std::move(path), TrackProperty::LocalPosition, Keyframes(keys, [](Vec3 v) { return v; }));
}

Timeline& Timeline::LocalScale(std::string path, std::vector<Key<Vec3>> keys) {
  return AddTrack(std::move(path), TrackProperty::LocalScale, Keyframes(keys, [](Vec3 v) { return v; }));
}

Timeline& Timeline::LocalRotation(std::string path, std::vector<Key<float>> keys) {
  return AddTrack(std::move(path), TrackProperty::LocalRotationZ, Keyframes(keys, Scalar));
}

Timeline& Timeline::AnchoredPosition(std::string path, std::vector<Key<Vec2>> keys) {
  return AddTrack(std::move(path), TrackProperty::AnchoredPosition, Keyframes(keys, [](Vec2 v) { return Vec3(v); }));
}

Timeline& Timeline::Active(std::string path, std::vector<Key<bool>> keys) {
  return AddTrack(std::move(path), TrackProperty::Active, Keyframes(keys, [](bool on) { return Scalar(on ? 1 : 0); }));
}

Timeline& Timeline::Channel(std::string path, ChannelSetter apply, std::vector<Key<float>> keys) {
  return AddTrack(std::move(path), TrackProperty::Channel, Keyframes(keys, Scalar), std::move(apply));
}

Timeline& Timeline::Event(float time, std::string name) {
  // The search lands past events of equal time. Animator::FireEvents stops at the first event
  // still to come, so one out of order would hold back those behind it.
  auto at = std::upper_bound(events_.begin(), events_.end(), time,
                             [](float t, const TimelineEvent& e) { return t < e.time; });
  events_.insert(at, {time, std::move(name)});
  return *this;
}

}  // namespace engine
