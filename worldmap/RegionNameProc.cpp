/*
 * Looks a region's name up in one list and shows the picture at the same index of the other.
 */
#include "worldmap/RegionNameProc.h"

#include "engine/ui/Image.h"

int RegionNameProc::SearchNameNumber(const std::string& name) const {
  for (size_t i = 0; i < sRegionNames.size(); ++i)
    if (sRegionNames[i] == name) return static_cast<int>(i);
  return -1;
}

void RegionNameProc::SetNameImage(const std::string& name) {
  int index = SearchNameNumber(name);
  // A missing name gives -1, which becomes picture 1.
  auto picture = static_cast<size_t>(index < 0 ? 1 : index);
  auto* image = sRegionImage ? sRegionImage->GetComponent<engine::Image>() : nullptr;
  if (image && picture < sRegionNameImages.size()) image->Sprite(sRegionNameImages[picture]);
}
