/*
 * Turns the program's arguments into a CommandLine, or into one error text. Parse walks the list
 * once from left to right, and a flag that takes a value moves the walk on past it. ParseNumber
 * and ParseWindow read the numbers strictly, so a half-readable value is refused instead of being
 * cut short. The first fault ends the walk with nothing returned; only the clash of export and
 * import is checked after it. Nothing is carried out here: even help only sets a field for the
 * caller.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>

namespace {

constexpr int kMaxWindowSide = 16384;

// The whole text must be the number: "12" passes, while "12x", " 12" and an empty text fail. On
// "12x" out already holds 12 when false comes back, so a caller must not use it after a failure.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

// Splits at the first x: "450x800" gives 450 and 800, while "450x800x2" fails because "800x2" is
// not a number. Both sides are read into locals first, so width and height keep their defaults
// unless the whole text is good.
bool ParseWindow(const std::string& text, int& width, int& height) {
  size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  int w = 0, h = 0;
  if (!ParseNumber(text.substr(0, x), w) || !ParseNumber(text.substr(x + 1), h)) return false;
  if (w < 1 || h < 1 || w > kMaxWindowSide || h > kMaxWindowSide) return false;
  width = w;
  height = h;
  return true;
}

}  // namespace

// Written by hand, apart from Parse: a new flag, language or default has to be entered here as
// well to show up in the help.
const char* CommandLine::Usage() {
  return "usage: globelle [flags]\n"
         "  --data-dir DIR     keep stored settings and the log in DIR\n"
         "  --assets DIR       read the game's resources from DIR\n"
         "  --seed N           seed the random source (a repeatable run)\n"
         "  --fixed-dt S       advance every frame by S seconds (0 < S <= 1)\n"
         "  --window WxH       window size in points (default 450x800)\n"
         "  --fullscreen       fill the screen\n"
         "  --large-text       switch the option Larger text on (it is kept, as the option keeps it)\n"
         "  --lang CODE        play in this language (ko, en, ja, zh-Hans, zh-Hant, fr, es)\n"
         "  --headless         no window and no sound: draw offscreen\n"
         "  --script FILE      run the commands of FILE, then quit\n"
         "  --screenshot FILE  save the last frame as PNG when the program ends\n"
         "  --frame-log FILE   write each frame's end time and length in ms to FILE\n"
         "  --platform NAME    desktop (default), android, ios or other\n"
         "  --check-scene      show the engine check scene instead of the game\n"
         "  --renderer R       auto (default: GPU where there is a GPU device), gpu or software\n"
         "  --add-photo FILE...  add pictures to My photos, as if dropped onto the window\n"
         "  --export-save FILE write every stored entry and the board in progress to FILE, then quit\n"
         "  --import-save FILE take the progress in FILE in place of this one, then quit; refused\n"
         "                     when there is progress already, unless --replace-progress is given\n"
         "  --replace-progress let --import-save replace the progress there is\n"
         "  --help             show this text\n";
}

// Sets error only when it returns nothing. A flag given twice keeps its last value, except that
// photos add up. The walk goes on after --help, so a bad flag behind it still fails.
std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
  CommandLine line;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    // Moves i onto the value, so that the loop's own step then lands on the next flag.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = flag + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (flag == "--help" || flag == "-h") {
      line.help = true;
    } else if (flag == "--add-photo") {
      // Files are taken up to the next argument that starts with "--". The count is compared with
      // the one before this flag, not with zero, so a second --add-photo without files is refused
      // too.
      size_t before = line.addPhotos.size();
      while (i + 1 < args.size() && !args[i + 1].starts_with("--")) line.addPhotos.emplace_back(args[++i]);
      if (line.addPhotos.size() == before) {
        error = "--add-photo needs at least one file";
        return std::nullopt;
      }
    } else if (flag == "--fullscreen") {
      line.fullscreen = true;
    } else if (flag == "--large-text") {
      line.largeText = true;
    } else if (flag == "--headless") {
      line.headless = true;
    } else if (flag == "--replace-progress") {
      line.replaceProgress = true;
    } else if (flag == "--export-save" || flag == "--import-save") {
      if (!value(v)) return std::nullopt;
      (flag == "--export-save" ? line.exportSave : line.importSave) = v;
    } else if (flag == "--check-scene") {
      line.checkScene = true;
    } else if (flag == "--data-dir" || flag == "--assets" || flag == "--script" || flag == "--screenshot" ||
               flag == "--frame-log" || flag == "--lang" || flag == "--platform") {
      if (!value(v)) return std::nullopt;
      // An empty value would look the same as a flag that was not given, since these fields use
      // empty for that.
      if (v.empty()) {
        error = flag + " needs a value";
        return std::nullopt;
      }
      if (flag == "--data-dir") line.dataDir = v;
      if (flag == "--assets") line.assets = v;
      if (flag == "--script") line.script = v;
      if (flag == "--screenshot") line.screenshot = v;
      if (flag == "--frame-log") line.frameLog = v;
      if (flag == "--lang") line.lang = v;
      if (flag == "--platform") line.platform = v;
    } else if (flag == "--renderer") {
      if (!value(v)) return std::nullopt;
      if (v == "auto")
        line.renderer = engine::RendererChoice::Auto;
      else if (v == "gpu")
        line.renderer = engine::RendererChoice::Gpu;
      else if (v == "software")
        line.renderer = engine::RendererChoice::Software;
      else {
        error = "--renderer needs auto, gpu or software, not \"" + v + "\"";
        return std::nullopt;
      }
    } else if (flag == "--seed") {
      if (!value(v)) return std::nullopt;
      if (!ParseNumber(v, line.seed)) {
        error = "--seed needs a whole number from 0 to 4294967295, not \"" + v + "\"";
        return std::nullopt;
      }
      // Tells --seed 0 apart from no seed at all.
      line.seeded = true;
    } else if (flag == "--fixed-dt") {
      if (!value(v)) return std::nullopt;
      float dt = 0;
      // The number reader accepts "nan", which is neither at most 0 nor above 1, so the range test
      // alone would let it through.
      if (!ParseNumber(v, dt) || !std::isfinite(dt) || dt <= 0 || dt > 1) {
        error = "--fixed-dt needs seconds above 0 and at most 1, not \"" + v + "\"";
        return std::nullopt;
      }
      line.fixedDt = dt;
    } else if (flag == "--window") {
      if (!value(v)) return std::nullopt;
      if (!ParseWindow(v, line.windowWidth, line.windowHeight)) {
        error = "--window needs WIDTHxHEIGHT, such as 450x800, not \"" + v + "\"";
        return std::nullopt;
      }
    } else {
      error = "unknown flag \"" + flag + "\"";
      return std::nullopt;
    }
  }
  // Checked after the loop, so the order of the two flags does not matter.
  if (!line.exportSave.empty() && !line.importSave.empty()) {
    error = "--export-save and --import-save go one at a time";
    return std::nullopt;
  }
  return line;
}
