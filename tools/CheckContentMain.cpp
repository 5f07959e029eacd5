// check-content [CONTENT_DIR]: proves a content tree complete (default:
// assets). Prints every problem and exits 1 when there is any.
#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "tools/ContentChecker.h"

int main(int argc, char** argv) {
  if (argc > 2 || (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h"))) {
    std::printf("usage: check-content [CONTENT_DIR]\n");
    return argc > 2 ? 2 : 0;
  }
  std::string root = argc == 2 ? argv[1] : "assets";
  // The checker reports what is missing itself; the engine's own lines about
  // the same files would only repeat it.
  engine::Log::SetEcho(false);
  auto problems = ContentChecker(root).Run();
  for (const std::string& problem : problems) std::printf("missing: %s\n", problem.c_str());
  if (problems.empty()) std::printf("check-content: %s is complete\n", root.c_str());
  return problems.empty() ? 0 : 1;
}
