// Shows a region's title picture, picked by the region's name.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/resources/Sprite.h"

class RegionNameProc : public engine::Component {
 public:
  // Set in the scene: the title pictures and, in the same order, the names.
  std::vector<std::shared_ptr<engine::Sprite>> sRegionNameImages;
  std::vector<std::string> sRegionNames;
  engine::GameObject* sRegionImage = nullptr;

  // Shows the picture of that name (exact letters); the second picture for
  // a name that is not in the list.
  void SetNameImage(const std::string& name);
  // The index of the name in sRegionNames, or -1.
  int SearchNameNumber(const std::string& name) const;
};
