/*
 * Turns a region name and a stage number into the resource paths of the stage's photograph and its
 * small list copy, the second path derived from the first.
 */
#include "records/StageData.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

std::string StageData::PictureName(const std::string& region, int stageNumber) {
  std::string folder = region;
  std::transform(folder.begin(), folder.end(), folder.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  char digits[16];
  std::snprintf(digits, sizeof digits, "%03d", stageNumber);
  return "Pictures/" + folder + "/" + region + "_" + digits;
}

std::string StageData::CellPictureName(const std::string& region, int stageNumber) {
  std::string photograph = PictureName(region, stageNumber);
  size_t file = photograph.rfind('/');
  // The slash stays with the file name: "Pictures/japan/Japan_007" gives
  // "Pictures/japan/Cells/Japan_007".
  return photograph.substr(0, file) + "/Cells" + photograph.substr(file);
}
