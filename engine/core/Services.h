// The engine's services as the scene's objects reach them: the Engine fills
// this in when it makes its scene, and a component reads it through its scene
// (Component::GetServices), so no subsystem needs the Engine itself. A scene
// made without an engine has none of them (every pointer empty).
#pragma once

namespace engine {

class AnimatorSystem;
class AudioBackend;
class Camera;
class HttpClient;
class Resources;
class RoutineHost;
class Time;

struct Services {
  RoutineHost* routines = nullptr;
  AudioBackend* audio = nullptr;
  Resources* resources = nullptr;
  const Time* time = nullptr;
  HttpClient* http = nullptr;
  Camera* mainCamera = nullptr;
  // The animators that take part in the frame's animation step.
  AnimatorSystem* animators = nullptr;
};

}  // namespace engine
