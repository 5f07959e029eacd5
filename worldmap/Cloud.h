// A cloud over the map that drifts left and right between two limits at a
// speed of its own.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/resources/Sprite.h"

namespace engine {
class RectTransform;
}

class Cloud : public engine::Component {
 public:
  enum Direction { LEFT = 0, RIGHT = 1 };

  // Set in the scene: objects whose horizontal layout positions bound the
  // drift, and the cloud pictures (the first two are used).
  engine::GameObject* sLeftLimitXObject = nullptr;
  engine::GameObject* sRightLimitXObject = nullptr;
  std::vector<std::shared_ptr<engine::Sprite>> sClouds;

  float Speed() const { return _speed; }
  Direction Direct() const { return _direct; }

 protected:
  void Start() override;
  void Update() override;

 private:
  float _speed = 20;
  engine::RectTransform* _rectTransform = nullptr;
  Direction _direct = LEFT;
};
