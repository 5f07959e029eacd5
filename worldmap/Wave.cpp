/*
 * Picks a style and a first picture at random each time it is enabled; an endless loop then wraps
 * the three picture numbers, shows them and steps them on.
 */
#include "worldmap/Wave.h"

#include "engine/Engine.h"
#include "engine/ui/Image.h"

using namespace engine;

void Wave::OnEnable() {
  Random& random = GetEngine().GetRandom();
  _animStyle = random.Range(0, 2) == 1 ? PARTCHANGE : ALLCHANGE;
  int b = random.Range(0, WHOLEIMAGECOUNT);
  if (_animStyle == ALLCHANGE) {
    _animNumbers = {b, b, b};
    StartRoutine(Loop(0.8f));
  } else {
    // The remainder wraps the start: b = 3 gives pictures 3, 0 and 1.
    _animNumbers = {b, (b + 1) % WHOLEIMAGECOUNT, (b + 2) % WHOLEIMAGECOUNT};
    StartRoutine(Loop(0.5f));
  }
}

void Wave::ShowPictures() {
  GameObject* objects[] = {sWave1Object, sWave2Object, sWave3Object};
  for (size_t i = 0; i < 3; ++i) {
    auto index = static_cast<size_t>(_animNumbers[i]);
    if (!objects[i] || index >= sWaveImages.size()) continue;
    if (auto* image = objects[i]->GetComponent<Image>()) image->Sprite(sWaveImages[index]);
  }
}

Routine Wave::Loop(float seconds) {
  for (;;) {
    // Together, all three wrap when the first does; apart, each on its own.
    if (_animStyle == ALLCHANGE) {
      // Stepping comes after showing, so a number waits at 4 after picture 3 and returns to 0 here
      // before it serves as an index.
      if (_animNumbers[0] > WHOLEIMAGECOUNT - 1) _animNumbers = {0, 0, 0};
    } else {
      for (int& n : _animNumbers)
        if (n > WHOLEIMAGECOUNT - 1) n = 0;
    }
    ShowPictures();
    for (int& n : _animNumbers) ++n;
    co_await Wait(seconds);
  }
}
