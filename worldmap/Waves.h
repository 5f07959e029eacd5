// The waves of the map, switched on and off at random every 3.3 s while
// the map is shown; a wave switched on starts again with a fresh style.
#pragma once

#include <vector>

#include "engine/core/Component.h"

class Wave;

class Waves : public engine::Component {
 public:
  const std::vector<Wave*>& List() const { return _waves; }

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  engine::Routine Loop();

  std::vector<Wave*> _waves;
};
