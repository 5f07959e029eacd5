// The stage list screen and its cell template: the region's title and the
// score over a scrolling grid of stage cells, two a row.
#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

class StageView;

class StageListScreen {
 public:
  // Built inactive; the screen controller shows it.
  static StageView* Build(engine::Scene& scene, engine::GameObject* canvas);
  // One cell: the photograph, its markings, stamp and stars.
  static engine::GameObject* BuildCell(engine::Scene& scene);
};
