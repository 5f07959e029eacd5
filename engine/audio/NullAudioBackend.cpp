/*
 * Measures WAV and Ogg Vorbis data from its headers and simulates playback against the game time.
 * LoadClip keeps a clip's length, Play stamps the voice with the time last given to Update, and
 * IsPlaying compares the two. Ids are indexes into the clip and voice vectors: clips are never
 * removed, so their ids stay valid, while a closed voice's slot and id go to a later owner.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Built byte by byte, so the machine's own byte order does not matter; the caller makes sure four
// bytes are there. 44 AC 00 00 reads as 0xAC44, 44100.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

uint64_t Le64(const std::vector<uint8_t>& b, size_t at) {
  return uint64_t(Le32(b, at)) | uint64_t(Le32(b, at + 4)) << 32;
}

bool TagAt(const std::vector<uint8_t>& b, size_t at, const char* tag) {
  size_t n = std::strlen(tag);
  return at + n <= b.size() && std::memcmp(b.data() + at, tag, n) == 0;
}

std::optional<double> WavLength(const std::vector<uint8_t>& b) {
  uint32_t byteRate = 0;
  for (size_t at = 12; at + 8 <= b.size();) {
    uint32_t size = Le32(b, at + 4);
    size_t body = at + 8;
    // The byte rate stands 8 bytes into the chunk's body. It has to be found before the data
    // chunk, or the length is none.
    if (TagAt(b, at, "fmt ") && size >= 16 && body + 16 <= b.size()) byteRate = Le32(b, body + 8);
    if (TagAt(b, at, "data")) {
      if (byteRate == 0) return std::nullopt;
      // A file cut short (or written while streaming) holds less than it says.
      size_t available = std::min<size_t>(size, b.size() - body);
      return double(available) / byteRate;
    }
    // Chunks are padded to an even size: a 5-byte body starting at 20 puts the next chunk at 26.
    at = body + size + (size & 1);
  }
  return std::nullopt;
}

constexpr size_t kOggHeader = 27;

double OggLength(const std::vector<uint8_t>& b) {
  constexpr double kUnknown = 1.0;
  if (b.size() < kOggHeader) return kUnknown;
  // Byte 26 counts the one-byte segment sizes that follow the header, so with one segment the
  // payload starts at 28.
  size_t payload = kOggHeader + b[26];
  if (!TagAt(b, payload, "\x01vorbis") || payload + 16 > b.size()) return kUnknown;
  uint32_t rate = Le32(b, payload + 12);
  uint32_t serial = Le32(b, 14);
  if (rate == 0) return kUnknown;
  // The last page of the stream carries the number of samples in all.
  for (size_t at = b.size() - kOggHeader + 1; at-- > 0;) {
    // The search runs backwards from the last place a whole header fits, which keeps these reads
    // in range. The version byte and the serial rule out chance matches in the audio data and
    // pages of another stream.
    if (!TagAt(b, at, "OggS") || b[at + 4] != 0 || Le32(b, at + 14) != serial) continue;
    uint64_t granule = Le64(b, at + 6);
    // All ones means that no packet ends on this page, so it gives no position.
    if (granule == 0 || granule == ~uint64_t(0)) return kUnknown;
    return double(granule) / rate;
  }
  return kUnknown;
}

}  // namespace

std::optional<double> NullAudioBackend::ClipLength(const std::vector<uint8_t>& bytes) {
  if (TagAt(bytes, 0, "RIFF") && TagAt(bytes, 8, "WAVE")) return WavLength(bytes);
  if (TagAt(bytes, 0, "OggS")) return OggLength(bytes);
  return std::nullopt;
}

AudioBackend::ClipId NullAudioBackend::LoadClip(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::optional<double> length = ClipLength(bytes);
  if (!length) {
    Log::Error("the sound " + name + " is neither a WAV nor an OGG file");
    return kNone;
  }
  clips_.push_back({name, *length});
  return static_cast<ClipId>(clips_.size() - 1);
}

AudioBackend::VoiceId NullAudioBackend::OpenVoice(const std::string& owner) {
  // The first closed slot is taken before the vector grows; the fresh Voice assigned below drops
  // the former owner's clip and playing state.
  auto reuse = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.open; });
  if (reuse == voices_.end()) reuse = voices_.insert(voices_.end(), Voice{});
  *reuse = Voice{owner, true};
  return static_cast<VoiceId>(reuse - voices_.begin());
}

const NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId voice) const {
  if (voice < 0 || size_t(voice) >= voices_.size() || !voices_[size_t(voice)].open) return nullptr;
  return &voices_[size_t(voice)];
}

void NullAudioBackend::CloseVoice(VoiceId voice) {
  if (Find(voice)) voices_[size_t(voice)].open = false;
}

void NullAudioBackend::Play(VoiceId voice, ClipId clip, float volume, bool loop) {
  if (!Find(voice) || clip < 0 || size_t(clip) >= clips_.size()) return;
  Voice& v = voices_[size_t(voice)];
  v.clip = clip;
  v.started = now_;
  v.volume = volume;
  v.loop = loop;
  v.playing = true;
  history_.push_back({v.owner, clips_[size_t(clip)].name, now_, volume, loop});
}

void NullAudioBackend::Stop(VoiceId voice) {
  if (Find(voice)) voices_[size_t(voice)].playing = false;
}

bool NullAudioBackend::IsPlaying(VoiceId voice) const {
  const Voice* v = Find(voice);
  if (!v || !v->playing) return false;
  // playing stays set when a clip runs out; the time decides. A 2-second clip started at 10 plays
  // until just before 12.
  return v->loop || now_ < v->started + clips_[size_t(v->clip)].length;
}

void NullAudioBackend::Volume(VoiceId voice, float volume) {
  if (Find(voice)) voices_[size_t(voice)].volume = volume;
}

float NullAudioBackend::VolumeOf(const std::string& source) const {
  auto v = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& x) { return x.open && x.owner == source; });
  return v == voices_.end() ? 0 : v->volume;
}

}  // namespace engine
