#include "engine/sdk/NoVideoPlayer.h"

#include "engine/core/Log.h"

namespace engine {

void NoVideoPlayer::Prepare() {
  static constexpr const char* kWhy = "this build plays no video (MP4 house ads are shown only on the desktop)";
  Log::Info("video " + Url() + " not played: " + kWhy);
  // As every player's, the answer comes during a later frame, never inside
  // the call that asked.
  Invoke([this] { NotifyError(kWhy); }, 0);
}

VideoPlayer* AddVideoPlayer(GameObject& object) { return object.AddComponent<NoVideoPlayer>(); }

}  // namespace engine
