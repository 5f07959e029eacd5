#include <iostream>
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
  return GameApp(std::move(*options)).Run();
}
