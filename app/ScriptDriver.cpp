/*
 * Plays a text script into the engine, as a player's touches, keys and dropped files would come.
 * FromFile and FromText turn the lines into a list of commands through ParseLine, logging and
 * skipping bad ones. BeforeFrame is then called ahead of each frame: it first lets a running count
 * of frames, pinch or wait finish, and after that runs commands until one needs a frame drawn. Run
 * and Await answer true for "draw a frame now" and false for "go on with the next command". The
 * place in the list and the end of the script are kept in the driver between calls.
 */
#include "app/ScriptDriver.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

#include "ads/GlobalAdManager.h"
#include "app/StateDump.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/Platform.h"
#include "engine/render/RenderBackend.h"

namespace {

// Bounds that keep a typo from freezing a run for hours.
constexpr float kMaxWaitSeconds = 3600;
constexpr int kMaxFrames = 1000000;
// Also bounds the distance of a pinch, in either direction.
constexpr float kMaxCoordinate = 100000;

// Splits at any white space, so the carriage return of a Windows line end disappears here.
std::vector<std::string> Words(std::string_view line) {
  std::istringstream in{std::string(line)};
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// Refuses infinity and NaN as well as trailing characters. The callers rely on it: NaN would slip
// through their "below 0 or above the limit" tests.
template <class T>
bool Number(const std::string& text, T& out) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  if (error != std::errc() || end != text.data() + text.size()) return false;
  if constexpr (std::is_floating_point_v<T>) return std::isfinite(out);
  return true;
}

// The names of `key NAME`, as a player reads them off the keyboard.
std::optional<engine::KeyPress> KeyNamed(const std::string& name) {
  using engine::KeyCode;
  // Names match exactly, in lower case; the second value of a press is shift. The error text in
  // ParseLine lists these names again, so change both together.
  static const std::pair<const char*, engine::KeyPress> kNames[] = {
      {"tab", {KeyCode::Tab}},    {"shift+tab", {KeyCode::Tab, true}}, {"up", {KeyCode::Up}},       {"down", {KeyCode::Down}},
      {"left", {KeyCode::Left}},  {"right", {KeyCode::Right}},         {"enter", {KeyCode::Enter}}, {"space", {KeyCode::Space}},
      {"plus", {KeyCode::Plus}},  {"minus", {KeyCode::Minus}},         {"h", {KeyCode::H}},         {"u", {KeyCode::U}},
      {"g", {KeyCode::G}},        {"c", {KeyCode::C}},                 {"p", {KeyCode::P}},
  };
  for (const auto& [text, press] : kNames)
    if (name == text) return press;
  return std::nullopt;
}

// As an item refill asks: forced, the answer logged.
void AskForRewardedVideo(int line) {
  // Copied into the callback, since the answer may come after this function has returned.
  const std::string who = "script line " + std::to_string(line) + ": rewarded video";
  if (!GlobalAdManager::Manager) {
    engine::Log::Warning(who + ": there is no ad manager in this scene");
    return;
  }
  engine::Log::Info(who + " asked for");
  GlobalAdManager::Manager->ShowRewardedVideo(true, [who](bool rewarded) {
    engine::Log::Info(who + " answered: " + (rewarded ? "watched to the end, reward earned" : "no reward"));
  });
}

}  // namespace

// Nothing returned means one of two things: with error still empty the line is blank or only a
// comment, with error set it is malformed. The caller must therefore pass in an empty error.
std::optional<ScriptCommand> ScriptDriver::ParseLine(std::string_view text, std::string& error) {
  std::vector<std::string> w = Words(text.substr(0, text.find('#')));
  ScriptCommand c;
  if (w.empty()) return std::nullopt;
  const std::string& verb = w[0];
  // Counts the words after the verb, hence n + 1. It has to come first in each chain of &&,
  // because point and finger index into w without checking its size.
  auto arity = [&](size_t n, const char* form) {
    if (w.size() == n + 1) return true;
    error = std::string("expected \"") + form + "\"";
    return false;
  };
  auto point = [&](size_t at) {
    if (!Number(w[at], c.position.x) || !Number(w[at + 1], c.position.y) || std::fabs(c.position.x) > kMaxCoordinate ||
        std::fabs(c.position.y) > kMaxCoordinate) {
      error = "\"" + w[at] + " " + w[at + 1] + "\" is not a position";
      return false;
    }
    return true;
  };
  auto finger = [&] {
    if (!Number(w[1], c.finger) || c.finger < 0 || c.finger > 99) {
      error = "\"" + w[1] + "\" is not a finger number from 0 to 99";
      return false;
    }
    return true;
  };

  bool ok = false;
  if (verb == "tap") {
    c.kind = ScriptCommand::Kind::Tap;
    ok = arity(2, "tap X Y") && point(1);
  } else if (verb == "down" || verb == "move" || verb == "up") {
    c.kind = verb == "down"   ? ScriptCommand::Kind::Down
             : verb == "move" ? ScriptCommand::Kind::Move
                              : ScriptCommand::Kind::Up;
    // For "down 1 100 200" the finger is w[1] and the position starts at w[2].
    ok = arity(3, (verb + " ID X Y").c_str()) && finger() && point(2);
  } else if (verb == "pinch") {
    c.kind = ScriptCommand::Kind::Pinch;
    ok = arity(3, "pinch X Y DELTA") && point(1);
    if (ok && (!Number(w[3], c.amount) || std::fabs(c.amount) > kMaxCoordinate)) {
      error = "\"" + w[3] + "\" is not a distance";
      ok = false;
    }
  } else if (verb == "key") {
    // Back has a command kind of its own; every other name is looked up and becomes a Key.
    c.kind = ScriptCommand::Kind::Back;
    ok = arity(1, "key NAME");
    if (ok && w[1] != "back") {
      std::optional<engine::KeyPress> key = KeyNamed(w[1]);
      c.kind = ScriptCommand::Kind::Key;
      if (key) {
        c.key = *key;
      } else {
        error = "\"" + w[1] + "\" is no key; the keys are back, tab, shift+tab, arrows (up, down, left, right), " +
                "enter, space, plus, minus, h, u, g, c, p";
        ok = false;
      }
    }
  } else if (verb == "wait") {
    c.kind = ScriptCommand::Kind::Wait;
    ok = arity(1, "wait SECONDS");
    if (ok && (!Number(w[1], c.amount) || c.amount < 0 || c.amount > kMaxWaitSeconds)) {
      error = "\"" + w[1] + "\" is not a number of seconds from 0 to 3600";
      ok = false;
    }
  } else if (verb == "frames") {
    c.kind = ScriptCommand::Kind::Frames;
    ok = arity(1, "frames N");
    if (ok && (!Number(w[1], c.frames) || c.frames < 0 || c.frames > kMaxFrames)) {
      error = "\"" + w[1] + "\" is not a number of frames";
      ok = false;
    }
  } else if (verb == "screenshot" || verb == "dump" || verb == "await") {
    c.kind = verb == "dump"    ? ScriptCommand::Kind::Dump
             : verb == "await" ? ScriptCommand::Kind::Await
                               : ScriptCommand::Kind::Screenshot;
    ok = arity(1, (verb + " FILE").c_str());
    if (ok) c.file = w[1];
  } else if (verb == "ad") {
    c.kind = ScriptCommand::Kind::RewardedAd;
    ok = arity(1, "ad rewarded");
    if (ok && w[1] != "rewarded") {
      error = "the only ad is \"rewarded\", not \"" + w[1] + "\"";
      ok = false;
    }
  } else if (verb == "drop") {
    c.kind = ScriptCommand::Kind::Drop;
    // Taken from the raw line and not from the words, so that a file name may hold spaces: "drop
    // my photo.png" gives "my photo.png". A # still starts a comment, even within a name.
    std::string_view rest = text.substr(0, text.find('#'));
    // Only white space can stand before the verb, so the first match is the command itself and not
    // a part of the file name.
    rest.remove_prefix(std::min(rest.size(), rest.find(verb) + verb.size()));
    size_t first = rest.find_first_not_of(" \t"), last = rest.find_last_not_of(" \t\r");
    if (first == std::string_view::npos) {
      error = "expected \"drop FILE\"";
    } else {
      c.file = std::string(rest.substr(first, last - first + 1));
      ok = true;
    }
  } else if (verb == "quit") {
    c.kind = ScriptCommand::Kind::Quit;
    ok = arity(0, "quit");
  } else {
    error = "unknown command \"" + verb + "\"";
  }
  if (!ok) return std::nullopt;
  return c;
}

// Blank and skipped lines are counted too, so the numbers match the file. A text that ends in a
// line break yields one last empty line, which ParseLine passes over; start then lies beyond the
// size and the loop ends.
ScriptDriver ScriptDriver::FromText(std::string_view text, const std::string& name) {
  ScriptDriver driver;
  int number = 0;
  for (size_t start = 0; start <= text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    ++number;
    std::string error;
    if (auto command = ParseLine(line, error)) {
      command->line = number;
      driver.commands_.push_back(*command);
    } else if (!error.empty()) {
      driver.errors_.push_back("line " + std::to_string(number) + ": " + error);
      engine::Log::Error(name + ":" + std::to_string(number) + ": " + error + "; the line is skipped");
    }
    start = end + 1;
  }
  return driver;
}

// Fails only when the file cannot be opened; a script with bad lines still gives a driver.
std::optional<ScriptDriver> ScriptDriver::FromFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    engine::Log::Error("cannot read the script " + file.string());
    return std::nullopt;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return FromText(text, file.string());
}

// False means that the script is over, and it stays false on later calls.
bool ScriptDriver::BeforeFrame(engine::Engine& engine) {
  if (ended_) return false;
  if (framesLeft_ > 0) {
    --framesLeft_;
    return true;
  }
  // One update a frame until the pinch is done; no command runs meanwhile.
  if (pointer_.Pinching()) {
    pointer_.Update(engine.GetInput());
    return true;
  }
  // Frames until game time reaches the end of the wait (less a rounding hair).
  if (waitUntil_ && engine.GetTime().Now() < *waitUntil_ - 1e-9) return true;
  waitUntil_.reset();
  // Several commands may run before one frame. next_ moves on before Run is called, which Await
  // depends on.
  while (next_ < commands_.size()) {
    if (Run(commands_[next_++], engine)) return !ended_;
    if (ended_) return false;
  }
  ended_ = true;
  return false;
}

// Holds the script until the file exists, then runs the file's commands ahead of the remaining
// ones. The file is read as soon as it is there, so it should appear complete, for instance by a
// rename.
bool ScriptDriver::Await(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::exists(file, error)) {
    // This command again before the next frame.
    --next_;
    return true;
  }
  std::optional<ScriptDriver> more = FromFile(file);
  std::filesystem::remove(file, error);
  if (error) {
    // A file that stays would run again and again.
    engine::Log::Error("cannot remove " + file.string() + " (" + error.message() + "); the script ends");
    ended_ = true;
    return false;
  }
  // With "await F" then "quit", next_ is 1 here, so two commands from F go in between and run
  // before the quit. The file parameter refers into commands_, and the insert may move that list:
  // do not use it afterwards.
  if (more) commands_.insert(commands_.begin() + std::ptrdiff_t(next_), more->commands_.begin(), more->commands_.end());
  return false;
}

bool ScriptDriver::Run(const ScriptCommand& c, engine::Engine& engine) {
  engine::Input& input = engine.GetInput();
  engine::Vec2 screen = engine.GetPlatform().ScreenSize();
  // Scripts give positions for the reference screen size. On a screen twice as wide, x 100 becomes
  // 200, so one script fits every window size.
  const engine::Vec2 scale{screen.x / kReferenceWidth, screen.y / kReferenceHeight};
  const engine::Vec2 p{c.position.x * scale.x, c.position.y * scale.y};
  switch (c.kind) {
    case ScriptCommand::Kind::Tap:
      // Down shows in this frame and up in the next, as a quick real tap.
      input.InjectDown(engine::DesktopPointer::kMouseFinger, p);
      input.InjectUp(engine::DesktopPointer::kMouseFinger, p);
      // One more frame after this one, so that the release is seen before the next command runs.
      framesLeft_ = 1;
      return true;
    case ScriptCommand::Kind::Down: input.InjectDown(c.finger, p); return true;
    case ScriptCommand::Kind::Move: input.InjectMove(c.finger, p); return true;
    case ScriptCommand::Kind::Up: input.InjectUp(c.finger, p); return true;
    case ScriptCommand::Kind::Pinch:
      // The distance is scaled by width alone. The update right away starts the pinch in this
      // frame; BeforeFrame carries it on.
      pointer_.Pinch(p, c.amount * scale.x, 1);
      pointer_.Update(input);
      return true;
    case ScriptCommand::Kind::Back: input.InjectBackKey(); return true;
    case ScriptCommand::Kind::Key: input.InjectKey(c.key.key, c.key.shift); return true;
    case ScriptCommand::Kind::Wait:
      if (c.amount <= 0) return false;
      waitUntil_ = engine.GetTime().Now() + c.amount;
      return true;
    case ScriptCommand::Kind::Frames:
      if (c.frames <= 0) return false;
      // This frame counts as the first: "frames 3" leaves 2, which the next two calls of
      // BeforeFrame use up.
      framesLeft_ = c.frames - 1;
      return true;
    case ScriptCommand::Kind::Screenshot:
      if (engine.Renderer().SaveScreenshot(c.file)) engine::Log::Info("screenshot " + c.file.string());
      // Uses no frame, so a dump on the next line is taken at the same moment of the game.
      return false;
    case ScriptCommand::Kind::Dump: StateDump::Write(engine, c.file); return false;
    case ScriptCommand::Kind::Await: return Await(c.file);
    case ScriptCommand::Kind::RewardedAd: AskForRewardedVideo(c.line); return false;
    case ScriptCommand::Kind::Drop: input.InjectDroppedFile(c.file.string()); return true;
    // BeforeFrame looks at ended_ right after a false, so no further command runs.
    case ScriptCommand::Kind::Quit: ended_ = true; return false;
  }
  return false;
}
