// Placeholder until the UI lands: the engine only needs Process().
#pragma once

namespace engine {

class Scene;
class Input;

class EventSystem {
 public:
  EventSystem(Scene& scene, Input& input) : scene_(scene), input_(input) {}
  void Process() {}

 private:
  Scene& scene_;
  Input& input_;
};

}  // namespace engine
