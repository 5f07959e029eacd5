// What a scene object adds to the scripted driver's `dump FILE` snapshot.
// A component that also derives from DumpSection (the board, later) is found
// in the scene while it is live and writes its own section; nothing needs to
// register, so nothing is left behind when the object goes.
//
// Every position and rectangle in a dump is in the 720 x 1280 reference
// space (y down) that script commands take, whatever the window's size, so
// a rectangle read from a dump can be tapped as it stands: ReferenceRect
// turns a rectangle of screen pixels into it.
//
//   class Board : public engine::Component, public engine::DumpSection {
//     std::string DumpName() const override { return "board"; }
//     void Dump(nlohmann::ordered_json& out) const override { out["cells"] = ...; }
//   };
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Rect.h"

namespace engine {

class DumpSection {
 public:
  static constexpr float kReferenceWidth = 720, kReferenceHeight = 1280;

  // [x, y, width, height] of a rectangle of screen pixels (top-left corner,
  // y down) on a screen of this size, in the reference space.
  static nlohmann::ordered_json ReferenceRect(Rect pixels, Vec2 screenSize) {
    float sx = kReferenceWidth / screenSize.x, sy = kReferenceHeight / screenSize.y;
    return {pixels.x * sx, pixels.y * sy, pixels.width * sx, pixels.height * sy};
  }

  virtual ~DumpSection() = default;
  // The section's member name in the snapshot; a later section of the same
  // name gets a number after it ("board", "board#2").
  virtual std::string DumpName() const = 0;
  // Writes what a scripted test checks about this object.
  virtual void Dump(nlohmann::ordered_json& out) const = 0;
};

}  // namespace engine
