// Starting another program from a benchmark (the game, an X server, a
// peer): its output and errors go to files, the rest of its set-up is the
// same for every caller.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace bench {

class ChildProcess {
 public:
  // Starts args[0] (looked up on PATH when it names no folder) with its
  // output and errors written to those files, and this process's
  // environment or the one given; its id, or 0 when it could not start.
  static pid_t Start(std::vector<std::string> args, const std::string& out = "/dev/null",
                     const std::string& err = "/dev/null", std::vector<std::string>* env = nullptr) {
    if (args.empty()) return 0;
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (env) {
      for (auto& e : *env) envp.push_back(e.data());
      envp.push_back(nullptr);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), env ? envp.data() : environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed ? 0 : pid;
  }
};

}  // namespace bench
