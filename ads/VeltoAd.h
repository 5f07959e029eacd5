// One house ad: another game of ours, its title, its store page and the
// address of its animated picture (a GIF or an MP4).
#pragma once

#include <cstddef>
#include <string>

class VeltoAd {
 public:
  // A title from the service is cut to what the panel's title line holds.
  static constexpr size_t kTitleCharacters = 80;

  std::string gameCode;
  std::string title;
  std::string url;
  std::string gifpath;

  // The store page with this game named as the one that sent the player.
  std::string makeUrl(const std::string& gamecode) const;
};
