/*
 * Maps sound names to clip ids through a cache keyed by Resources::Key.
 */
#include "engine/audio/AudioBackend.h"

#include "engine/resources/Resources.h"

namespace engine {

AudioBackend::ClipId AudioBackend::ClipNamed(const std::string& name, const Resources& resources) {
  std::string key = Resources::Key(name);
  if (auto it = clipsByName_.find(key); it != clipsByName_.end()) return it->second;
  ClipId clip = kNone;
  if (auto bytes = resources.LoadBytes(key)) clip = LoadClip(key, *bytes);
  // A failure is stored as kNone too, so the file is not tried again.
  clipsByName_[key] = clip;
  return clip;
}

}  // namespace engine
