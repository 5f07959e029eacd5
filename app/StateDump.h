// The JSON snapshot of `dump FILE`: what a scripted run checks without
// looking at pixels. Members, in this order:
//   frame, time       the frame count and the game time
//   screen            [width, height] of the window in pixels
//   screens           the active root objects (the screens and pop-ups)
//   ui                every active button and text: kind, name, path,
//                     rectangle [x, y, width, height], its words
//   sections          one member per live engine::DumpSection (the board's
//                     cells, blocks, flags and counters, once it exists; the
//                     game screen's items; the toast's message)
//   prefs             every stored value, by key
//   device            language, platform, opened pages, shared texts, quits
//   ads               the stand-in ads on screen by slot, whatever the
//                     language: the full-screen one ("network.rewardedVideo",
//                     "" for none) and the banners ("mobile.banner")
//   sounds            what played on the null audio backend (headless)
// Every rectangle (of ui and of the sections) is in the 720 x 1280 reference
// space (top-left corner, y down) that tap and the other commands take,
// whatever the window's size: a rectangle's centre, tapped as it stands,
// hits what the rectangle belongs to.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>

namespace engine {
class Engine;
}

class StateDump {
 public:
  static nlohmann::ordered_json Snapshot(engine::Engine& engine);
  // Writes the snapshot; false (and a log line) when the file cannot be written.
  static bool Write(engine::Engine& engine, const std::filesystem::path& file);
};
