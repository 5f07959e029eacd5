// What a scene object adds to the scripted driver's `dump FILE` snapshot.
// A component that also derives from DumpSection (the board, later) is found
// in the scene while it is live and writes its own section; nothing needs to
// register, so nothing is left behind when the object goes.
//
//   class Board : public engine::Component, public engine::DumpSection {
//     std::string DumpName() const override { return "board"; }
//     void Dump(nlohmann::ordered_json& out) const override { out["cells"] = ...; }
//   };
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class DumpSection {
 public:
  virtual ~DumpSection() = default;
  // The section's member name in the snapshot; a later section of the same
  // name gets a number after it ("board", "board#2").
  virtual std::string DumpName() const = 0;
  // Writes what a scripted test checks about this object.
  virtual void Dump(nlohmann::ordered_json& out) const = 0;
};

}  // namespace engine
