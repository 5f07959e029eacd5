/*
 * Checks how a clip's length is read from its bytes, how a backend without a device hands over to
 * one that arrives later, and how AudioSource components drive a backend that only records. The
 * byte builders at the top make small WAV and Ogg clips in memory. The deferred tests load clips,
 * open voices and play before Attach, then compare the device's history with what was asked before
 * and after it. The AudioSource tests run inside a whole engine and read the same kind of history.
 * The clock moves through Update or Step, so no test waits for real sound.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/DeferredAudioBackend.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Writes the lowest byte first, the order both RIFF and Ogg use: 0x01020304 goes out as 04 03 02
// 01.
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
void PutTag(std::vector<uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + std::strlen(tag)); }

// A PCM WAV of the given byte rate holding dataBytes of samples, with an
// extra chunk before the data as many real files have.
std::vector<uint8_t> Wav(uint32_t byteRate, uint32_t dataBytes, uint32_t claimedBytes) {
  std::vector<uint8_t> b;
  PutTag(b, "RIFF");
  Put32(b, 36 + dataBytes);
  PutTag(b, "WAVE");
  PutTag(b, "LIST");
  // The declared size leaves out the pad byte. A reader that steps on by 3 instead of 4 lands on
  // the pad and misses the fmt chunk behind it.
  Put32(b, 3);
  b.insert(b.end(), {1, 2, 3, 0});  // odd size, padded
  PutTag(b, "fmt ");
  Put32(b, 16);
  b.insert(b.end(), {1, 0, 1, 0});  // PCM, mono
  // A mono 16-bit sample takes two bytes, so a byte rate of 88200 means 44100 samples a second.
  Put32(b, byteRate / 2);           // sample rate
  Put32(b, byteRate);
  b.insert(b.end(), {2, 0, 16, 0});
  PutTag(b, "data");
  // The claimed size is separate from the bytes that follow, so a case can promise more data than
  // it holds.
  Put32(b, claimedBytes);
  b.resize(b.size() + dataBytes);
  return b;
}

// One Ogg page; the first carries the Vorbis identification header.
void OggPage(std::vector<uint8_t>& b, uint64_t granule, uint32_t serial, const std::vector<uint8_t>& payload) {
  PutTag(b, "OggS");
  b.push_back(0);
  b.push_back(0);
  // The two halves, low one first, make up the 64-bit little-endian granule position.
  Put32(b, uint32_t(granule));
  Put32(b, uint32_t(granule >> 32));
  Put32(b, serial);
  Put32(b, 0);
  Put32(b, 0);
  b.push_back(1);
  // The page has one segment, whose length must fit this single byte. Payloads have to stay below
  // 255 bytes, because in Ogg a value of 255 says that the packet goes on in another segment.
  b.push_back(uint8_t(payload.size()));
  b.insert(b.end(), payload.begin(), payload.end());
}

std::vector<uint8_t> Vorbis(uint32_t rate, uint64_t lastGranule) {
  // Packet type 1, the codec's name, a four-byte version and two channels fill 12 bytes, so the
  // rate lands at offset 12, where the Vorbis header has it.
  std::vector<uint8_t> id = {1, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, 2};
  Put32(id, rate);
  id.resize(30);
  std::vector<uint8_t> b;
  OggPage(b, 0, 7, id);
  // This page ends at half the length. For the three-second case it says 66150 of 132300 samples,
  // so a reader that stopped here would answer 1.5 seconds.
  OggPage(b, lastGranule / 2, 7, std::vector<uint8_t>(40, 0));
  OggPage(b, lastGranule, 7, std::vector<uint8_t>(40, 0));
  OggPage(b, 999999999, 8, std::vector<uint8_t>(4, 0));  // another stream's page does not count
  return b;
}

}  // namespace

TEST(NullAudioBackendTest, ClipLengthFromHeaders) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    std::optional<double> seconds;
  };
  // The length is the bytes present over the byte rate: 44100 / 88200 gives 0.5. The cut file
  // claims 88200 bytes but holds 22050, so it gives 0.25 and not 1. An Ogg page without a readable
  // Vorbis header still counts as a clip, of one second, while bytes of neither format give no
  // length.
  const std::vector<Case> cases = {
      {"WAV: data over byte rate", Wav(88200, 44100, 44100), 0.5},
      {"WAV cut short: only the bytes present", Wav(88200, 22050, 88200), 0.25},
      {"WAV with a zero byte rate", Wav(0, 100, 100), std::nullopt},
      {"Ogg Vorbis: last granule over the rate", Vorbis(44100, 44100 * 3), 3.0},
      {"Ogg that is not Vorbis: one second",
       [] {
         std::vector<uint8_t> b;
         OggPage(b, 0, 1, std::vector<uint8_t>(20, 9));
         return b;
       }(),
       1.0},
      {"Ogg truncated to its capture pattern: one second", {'O', 'g', 'g', 'S'}, 1.0},
      {"text is no clip", {'h', 'e', 'l', 'l', 'o'}, std::nullopt},
      {"empty is no clip", {}, std::nullopt},
  };
  for (const Case& c : cases) {
    auto length = NullAudioBackend::ClipLength(c.bytes);
    // Presence is compared first and ends the test on a mismatch, so the dereference below cannot
    // meet an empty optional.
    ASSERT_EQ(length.has_value(), c.seconds.has_value()) << c.name;
    if (c.seconds) {
      EXPECT_NEAR(*length, *c.seconds, 1e-9) << c.name;
    }
  }
}

TEST(NullAudioBackendTest, PackagedSoundsHaveTheirLength) {
  Resources resources(testing_support::EngineFixture::AssetsDir());
  for (const char* name : {"Sounds/00_button_click", "Sounds/10_bgm"}) {
    auto bytes = resources.LoadBytes(name);
    if (!bytes) {
      // The skip leaves the whole test, so names later in the list are not checked either.
      GTEST_SKIP() << name << " is not in the assets yet";
    }
    auto length = NullAudioBackend::ClipLength(*bytes);
    ASSERT_TRUE(length) << name;
    EXPECT_GT(*length, 0.01) << name;
    EXPECT_LT(*length, 600) << name;
  }
}

// Until the device is there, the music that is to loop, its volume and the
// voices wait; a short sound played before has had its moment. Afterwards
// every call reaches the device, under the ids handed out before.
TEST(DeferredAudioBackendTest, TheDeviceGetsTheLoopingMusicAndVoicesOnAttachAndEverythingAfter) {
  DeferredAudioBackend audio;
  const auto music = audio.LoadClip("bgm", Vorbis(44100, 44100 * 30));
  const auto click = audio.LoadClip("click", Wav(1000, 100, 100));  // a tenth of a second
  // Bytes that are no known format get no clip id, even while there is no device.
  EXPECT_EQ(audio.LoadClip("noise", {1, 2, 3}), AudioBackend::kNone);
  ASSERT_NE(music, AudioBackend::kNone);
  const auto bgm = audio.OpenVoice("Sound10");
  const auto button = audio.OpenVoice("Sound0");
  const auto unused = audio.OpenVoice("Sound5");
  audio.Update(1.0);
  audio.Play(bgm, music, 0.6f, true);
  // The later volume has to win: the device must end up at 0.3, not at the 0.6 given to Play.
  audio.Volume(bgm, 0.3f);
  audio.Play(button, click, 1, false);
  audio.CloseVoice(unused);
  EXPECT_TRUE(audio.IsPlaying(bgm));
  EXPECT_TRUE(audio.IsPlaying(button)) << "as long as the clip would last";
  // The click began at 1.0 and lasts 0.1 seconds, so it is over by 1.5 although nothing played it.
  audio.Update(1.5);
  EXPECT_FALSE(audio.IsPlaying(button));

  auto owned = std::make_unique<NullAudioBackend>();
  // Attach takes the ownership, so this reference is kept for looking at the device afterwards. It
  // is valid as long as the deferred backend holds the device.
  NullAudioBackend& device = *owned;
  audio.Attach(std::move(owned));
  ASSERT_EQ(device.History().size(), 1u) << "the click is not played late";
  EXPECT_EQ(device.History()[0].source, "Sound10");
  EXPECT_EQ(device.History()[0].clip, "bgm");
  EXPECT_TRUE(device.History()[0].loop);
  // The music is stamped with the clock at Attach, 1.5, and not with the 1.0 at which Play was
  // called.
  EXPECT_DOUBLE_EQ(device.History()[0].time, 1.5);
  EXPECT_FLOAT_EQ(device.VolumeOf("Sound10"), 0.3f);
  EXPECT_FLOAT_EQ(device.VolumeOf("Sound5"), 0) << "a closed voice is not opened";
  EXPECT_TRUE(audio.IsPlaying(bgm));

  audio.Update(2.0);
  audio.Play(button, click, 0.5f, false);
  audio.Stop(bgm);
  EXPECT_FALSE(audio.IsPlaying(bgm));
  EXPECT_TRUE(audio.IsPlaying(button));
  const auto later = audio.LoadClip("later", Wav(1000, 100, 100));
  const auto voice = audio.OpenVoice("Later");
  audio.Play(voice, later, 1, false);
  // The three entries are the music handed over, the click and the new voice; Stop adds none.
  ASSERT_EQ(device.History().size(), 3u);
  EXPECT_EQ(device.History()[1].clip, "click");
  EXPECT_DOUBLE_EQ(device.History()[1].time, 2.0);
  EXPECT_EQ(device.History()[2].source, "Later");
  EXPECT_EQ(device.History()[2].clip, "later");

  audio.Attach(std::make_unique<NullAudioBackend>());  // a second device is ignored
  audio.Play(button, click, 1, false);
  // The fourth entry arrives at the first device, which shows that the second did not take its
  // place.
  EXPECT_EQ(device.History().size(), 4u);
}

// Where no device opens, everything goes on as in a run without sound.
TEST(DeferredAudioBackendTest, WithoutADeviceItStaysSilentAndAnswersAsBefore) {
  DeferredAudioBackend audio;
  const auto click = audio.LoadClip("click", Wav(1000, 100, 100));
  const auto voice = audio.OpenVoice("Sound0");
  // A null device is the answer that none could be opened. It counts as attached, and clip lengths
  // still decide what is playing: from 3.0 the click lasts until 3.1.
  audio.Attach(nullptr);
  EXPECT_TRUE(audio.Attached());
  audio.Update(3.0);
  audio.Play(voice, click, 1, false);
  EXPECT_TRUE(audio.IsPlaying(voice));
  audio.Update(3.2);
  EXPECT_FALSE(audio.IsPlaying(voice));
}

class AudioSourceTest : public testing_support::EngineFixture {
 public:
  // The cast to a reference throws if the engine runs another backend, so a wrong setup fails at
  // once.
  NullAudioBackend& Audio() { return dynamic_cast<NullAudioBackend&>(GetEngine().Audio()); }
  AudioSource* Source(const char* object, const char* clip, bool loop = false) {
    auto* s = GetScene().CreateObject(object)->AddComponent<AudioSource>();
    s->Clip(clip);
    s->Loop(loop);
    return s;
  }
};

TEST_F(AudioSourceTest, PlaysForTheClipsLengthAndRecordsWhoPlayedWhatWhen) {
  AudioSource* click = Source("Button", "Sounds/00_button_click");
  Step(0.5);
  click->Play();
  ASSERT_EQ(Audio().History().size(), 1u);
  const auto& played = Audio().History()[0];
  EXPECT_EQ(played.source, "Button");
  // The history holds the clip's name in lower case, unlike the name given to the source.
  EXPECT_EQ(played.clip, "sounds/00_button_click");
  EXPECT_NEAR(played.time, GetEngine().GetTime().Now(), 1e-9);
  EXPECT_TRUE(click->IsPlaying());

  auto length = NullAudioBackend::ClipLength(*GetEngine().GetResources().LoadBytes("Sounds/00_button_click"));
  // The extra 0.05 seconds carry the clock clearly past the end, whatever the rounding of the
  // steps.
  Step(*length + 0.05);
  EXPECT_FALSE(click->IsPlaying());
}

TEST_F(AudioSourceTest, LoopingMusicPlaysUntilStoppedAndTakesVolumeAtOnce) {
  AudioSource* music = Source("Music", "Sounds/10_bgm", true);
  music->Play();
  Step(30);
  EXPECT_TRUE(music->IsPlaying());
  music->Volume(0.25f);
  EXPECT_FLOAT_EQ(Audio().VolumeOf("Music"), 0.25f);
  music->Volume(7);  // clamped
  EXPECT_FLOAT_EQ(music->Volume(), 1.0f);
  music->Stop();
  EXPECT_FALSE(music->IsPlaying());
  music->Play();
  EXPECT_TRUE(music->IsPlaying());
  music->GetGameObject().SetActive(false);
  EXPECT_FALSE(music->IsPlaying()) << "a disabled source falls silent";
}

TEST_F(AudioSourceTest, MissingOrBrokenClipPlaysNothingAndIsReportedOnce) {
  int errors = 0;
  Log::SetEcho(false);
  // Adds one for each line above Info, so warnings count as well as errors.
  Log::SetListener([&](Log::Level level, std::string_view) { errors += level != Log::Level::Info; });
  AudioSource* missing = Source("A", "Sounds/no_such_sound");
  // A second source with the same clip shows that the report is made once per missing clip, not
  // once per component or per Play.
  AudioSource* again = Source("B", "Sounds/no_such_sound");
  missing->Play();
  again->Play();
  missing->Play();
  // The listener refers to a local variable, so it has to go before the test returns.
  Log::SetListener({});
  Log::SetEcho(true);
  EXPECT_FALSE(missing->IsPlaying());
  EXPECT_TRUE(Audio().History().empty());
  EXPECT_EQ(errors, 1);
}
