// Pictures the player gives the game, dropped onto the window (or named on
// the command line, which the program drops for them): each joins the
// player's own photos, or is refused with the reason, and a message says
// which. After a picture joins, the album's stage list opens unless a board
// is being played, which the message must not interrupt.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "records/PhotoAlbum.h"

namespace engine {
class Text;
}

class ViewController;

class PhotoDrop : public engine::Component {
 public:
  // Wired by the scene.
  ViewController* sViewController = nullptr;
  engine::GameObject* sMessagePopUp = nullptr;
  engine::Text* sMessage = nullptr;

  // Adds the pictures and tells the player how each went.
  void AddPhotos(const std::vector<std::string>& files);
  // The player's words for an outcome, the file's name filled in.
  static std::string MessageFor(PhotoAlbum::Outcome outcome, const std::string& fileName);

 protected:
  void Update() override;
};
