// The engine's error boundary. Whatever a component's step, a callback, a
// routine or an event throws ends that one call: one error line in the log
// names the call, the component and its object's path in the scene, and the
// error; the frame goes on with the next call.
//
// This is the net under the game, not its error handling: an error a player
// should hear about (a stage table or a photograph that cannot be read) is
// caught by the game code that knows what to show instead, e.g.
//
//   try {
//     grid = RegionClearStageData::GetRegionStageColumnRowCount(region, stage);
//   } catch (const std::exception& e) {
//     ShowUnavailable(e.what());
//   }
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace engine {

class Component;
class GameObject;

class ErrorBoundary {
 public:
  // Runs fn; false when it threw (after the log line). step names the call
  // ("Update", "a delayed call"); owner, when there is one, the component
  // it belongs to.
  template <class Fn>
  static bool Run(std::string_view step, const Component* owner, Fn&& fn) {
    try {
      std::forward<Fn>(fn)();
      return true;
    } catch (...) {
      Report(step, owner);
      return false;
    }
  }
  // The same for a call that belongs to an object rather than a component.
  template <class Fn>
  static bool RunFor(std::string_view step, const GameObject* object, Fn&& fn) {
    try {
      std::forward<Fn>(fn)();
      return true;
    } catch (...) {
      ReportFor(step, object);
      return false;
    }
  }

  // Logs the exception being handled; only inside a catch block.
  static void Report(std::string_view step, const Component* owner);
  static void ReportFor(std::string_view step, const GameObject* object);

  // "Board" for a Board: the component's class without its namespaces.
  static std::string TypeName(const Component& component);
};

}  // namespace engine
