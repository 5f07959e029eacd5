// The scripted driver of `globelle --script FILE`: one command a line,
//   tap X Y | down ID X Y | move ID X Y | up ID X Y | pinch X Y DELTA
//   key back | key NAME | wait SECONDS | frames N | screenshot FILE | dump FILE |
//   await FILE | ad rewarded | drop FILE | quit
// with `#` starting a comment. `drop FILE` drops a file onto the window, as
// a player drags one there; FILE is the rest of the line, spaces and all. `ad rewarded` asks for a rewarded video as an
// item refill does (forced) and logs its answer, so the ads can be played
// through before every screen that asks for one exists. Positions (and a pinch's DELTA, the change of
// the distance between its two fingers) are in the 720 x 1280 reference
// space, mapped onto the screen. A line that does not parse is reported with
// its number and skipped; the rest of the script still runs. A key NAME is
// one of tab, shift+tab, up, down, left, right, enter, space, plus, minus,
// h, u, g, c, p: a press as the keyboard gives it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/device/DesktopPointer.h"
#include "engine/device/DumpSection.h"
#include "engine/input/Input.h"

namespace engine {
class Engine;
}

struct ScriptCommand {
  enum class Kind { Tap, Down, Move, Up, Pinch, Back, Key, Wait, Frames, Screenshot, Dump, Await, RewardedAd, Drop, Quit };
  Kind kind = Kind::Quit;
  int line = 0;
  int finger = 0;
  engine::Vec2 position;  // reference space
  float amount = 0;       // a pinch's DELTA, or a wait's seconds
  int frames = 0;
  engine::KeyPress key{engine::KeyCode::Tab};
  std::filesystem::path file;
};

class ScriptDriver {
 public:
  static constexpr float kReferenceWidth = engine::DumpSection::kReferenceWidth;
  static constexpr float kReferenceHeight = engine::DumpSection::kReferenceHeight;

  // Parses a whole script; name is how the log refers to it.
  static ScriptDriver FromText(std::string_view text, const std::string& name);
  // None (and a log line) when the file cannot be read.
  static std::optional<ScriptDriver> FromFile(const std::filesystem::path& file);

  const std::vector<ScriptCommand>& Commands() const { return commands_; }
  // Lines that did not parse, as "line N: why".
  const std::vector<std::string>& Errors() const { return errors_; }

  // Called before every frame: runs the commands that take no time, up to
  // the next one that needs frames. False once the script has ended (its
  // last command done, or `quit`): the program then quits.
  bool BeforeFrame(engine::Engine& engine);

 private:
  static std::optional<ScriptCommand> ParseLine(std::string_view line, std::string& error);
  // `await FILE`: frames until the file exists, then its commands run in
  // this one's place and the file is removed (a driver outside the program,
  // such as the browser check, answers a dump this way). True while waiting.
  bool Await(const std::filesystem::path& file);
  // Starts a command; true when it needs the coming frame.
  bool Run(const ScriptCommand& command, engine::Engine& engine);

  std::vector<ScriptCommand> commands_;
  std::vector<std::string> errors_;
  size_t next_ = 0;
  int framesLeft_ = 0;
  std::optional<double> waitUntil_;
  engine::DesktopPointer pointer_;
  bool ended_ = false;
};
