// A real redis-server for a test: on a free port of 127.0.0.1, its AOF in
// a folder of the test's, with the AOF setting the service ships
// (appendfsync always); stopped with the test. Started again on the same
// folder, it comes back with what it had written.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/tools/ChildProcess.h"

class RedisProcess {
 public:
  // `extra`: further flags, such as --replicaof HOST PORT.
  explicit RedisProcess(std::filesystem::path dir, int port = ChildProcess::FreePort(),
                        std::vector<std::string> extra = {});

  // "redis://127.0.0.1:<port>"
  std::string Spec() const;
  int Port() const { return port_; }
  // kill -9 when `hard`, else a clean stop.
  void Stop(bool hard);
  // Starts again on the same folder and port; waits until it answers.
  void Start();

 private:
  std::filesystem::path dir_;
  int port_;
  std::vector<std::string> extra_;
  std::unique_ptr<ChildProcess> process_;
};
