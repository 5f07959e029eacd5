#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameApp.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  std::optional<CommandLine> options = CommandLine::Parse(args, error);
  if (!options) {
    std::cerr << "globelle: " << error << "\n" << CommandLine::Usage();
    return 2;
  }
  if (options->help) {
    std::cout << CommandLine::Usage();
    return 0;
  }
  auto app = std::make_unique<GameApp>(std::move(*options));
  int code = app->Run();
  // In the browser the page runs the game on after main: it stays alive.
  if (!app->Ended()) static_cast<void>(app.release());
  return code;
}
