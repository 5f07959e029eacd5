/*
 * Tests one wave's picture cycle and the switching of the whole group of waves. Both draw at
 * random when they are shown, so the tests hide the object, seed the generator and show it again
 * to get a fresh draw. Pictures are compared by their index in the wave's list, and the group by a
 * string with one digit for each wave.
 */
#include "worldmap/Wave.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "tests/support/MapFixture.h"
#include "worldmap/Waves.h"

using namespace engine;

namespace {

class WaveTest : public testing_support::MapFixture {
 public:
  std::array<int, 3> Shown(Wave& wave) {
    // An entry stays -1 when the object's sprite is not in the list, so an unknown picture cannot
    // pass for picture 0.
    std::array<int, 3> out{-1, -1, -1};
    GameObject* objects[] = {wave.sWave1Object, wave.sWave2Object, wave.sWave3Object};
    for (int i = 0; i < 3; ++i)
      for (size_t n = 0; n < wave.sWaveImages.size(); ++n)
        if (objects[i]->GetComponent<Image>()->Sprite() == wave.sWaveImages[n])
          out[static_cast<size_t>(i)] = static_cast<int>(n);
    return out;
  }
};

TEST_F(WaveTest, BothStylesStepThroughTheCycleOnTheirBeat) {
  Wave& wave = *GetScene().FindObjectsOfType<Wave>(true).front();
  GameObject& object = wave.GetGameObject();
  // Showing the wave again draws a fresh style: try seeds until each case shows.
  bool sawPart = false, sawAll = false;
  for (uint32_t seed = 0; seed < 400 && !(sawPart && sawAll); ++seed) {
    object.SetActive(false);
    // The seed must be set while the wave is hidden, since showing it makes the draw.
    GetEngine().GetRandom().Seed(seed);
    object.SetActive(true);
    std::array<int, 3> first = Shown(wave);
    // Starting on picture 3 tests the wrap as well: one beat later 3, 0, 1 has become 0, 1, 2.
    if (wave.Style() == Wave::PARTCHANGE && first[0] == 3 && !sawPart) {
      sawPart = true;
      EXPECT_EQ(first, (std::array<int, 3>{3, 0, 1}));
      Step(0.5);
      EXPECT_EQ(Shown(wave), (std::array<int, 3>{0, 1, 2}));
    } else if (wave.Style() == Wave::ALLCHANGE && first[0] == 3 && !sawAll) {
      sawAll = true;
      EXPECT_EQ(first, (std::array<int, 3>{3, 3, 3}));
      Step(0.5);
      EXPECT_EQ(Shown(wave), (std::array<int, 3>{3, 3, 3})) << "together every 0.8 s";
      // Together with the 0.5 s before, this makes 0.85 s, just past the first common change.
      Step(0.35);
      EXPECT_EQ(Shown(wave), (std::array<int, 3>{0, 0, 0}));
    }
  }
  EXPECT_TRUE(sawPart);
  EXPECT_TRUE(sawAll);
}

TEST_F(WaveTest, WavesSwitchAtRandomAndDrawAtOnceWhenShownAgain) {
  Waves& waves = *GetScene().FindObjectOfType<Waves>(true);
  ASSERT_EQ(waves.List().size(), 5u);
  auto pattern = [&] {
    std::string out;
    for (Wave* wave : waves.List()) out += wave->GetGameObject().ActiveSelf() ? '1' : '0';
    return out;
  };
  std::set<std::string> seen;
  for (int i = 0; i < 12; ++i) {
    seen.insert(pattern());
    Step(3.3);
  }
  EXPECT_GT(seen.size(), 3u) << "the waves come and go";
  // Hidden and shown again, the loop draws for every wave in that frame.
  std::string before;
  int changed = 0;
  for (uint32_t seed = 0; seed < 20; ++seed) {
    before = pattern();
    waves.GetGameObject().SetActive(false);
    GetEngine().GetRandom().Seed(seed);
    waves.GetGameObject().SetActive(true);
    // Read without a frame in between, so a draw delayed to the next frame would not count. A
    // fresh draw can repeat the old pattern, which is why fewer than 20 changes are accepted.
    changed += pattern() != before;
  }
  EXPECT_GT(changed, 5);
}

}  // namespace
