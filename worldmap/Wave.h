// Sea waves on the map: three picture objects stepping through a cycle of
// four pictures, either together every 0.8 s (ALLCHANGE) or as three
// consecutive pictures every 0.5 s, which reads as a travelling wave
// (PARTCHANGE). The style is drawn afresh each time the wave is shown.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/resources/Sprite.h"

class Wave : public engine::Component {
 public:
  enum AnimStyle { ALLCHANGE = 0, PARTCHANGE = 1 };
  static constexpr int WHOLEIMAGECOUNT = 4;

  // Set in the scene.
  engine::GameObject* sWave1Object = nullptr;
  engine::GameObject* sWave2Object = nullptr;
  engine::GameObject* sWave3Object = nullptr;
  std::vector<std::shared_ptr<engine::Sprite>> sWaveImages;

  AnimStyle Style() const { return _animStyle; }

 protected:
  void OnEnable() override;

 private:
  engine::Routine Loop(float seconds);
  void ShowPictures();

  AnimStyle _animStyle = ALLCHANGE;
  std::array<int, 3> _animNumbers{};
};
