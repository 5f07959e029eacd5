/*
 * Keeps a redis-server running as a ChildProcess, with folder, port and extra flags stored so that
 * Start can bring it back the same way after Stop. Start returns only once the server answers a
 * health check.
 */
#include "tests/tools/RedisProcess.h"

#include <signal.h>

#include <stdexcept>
#include <thread>

#include "tools/RedisRankingStore.h"

RedisProcess::RedisProcess(std::filesystem::path dir, int port, std::vector<std::string> extra)
    : dir_(std::move(dir)), port_(port), extra_(std::move(extra)) {
  // Must come before Start: the server works in this folder, and opening redis.log does not create
  // it.
  std::filesystem::create_directories(dir_);
  Start();
}

std::string RedisProcess::Spec() const { return "redis://127.0.0.1:" + std::to_string(port_); }

void RedisProcess::Start() {
  std::vector<std::string> args = {"--port",
                                   std::to_string(port_),
                                   "--bind",
                                   "127.0.0.1",
                                   "--dir",
                                   dir_.string(),
                                   "--save",
                                   "",
                                   "--appendonly",
                                   "yes",
                                   "--appendfsync",
                                   "always",
                                   "--daemonize",
                                   "no",
                                   "--protected-mode",
                                   "yes"};
  args.insert(args.end(), extra_.begin(), extra_.end());
  // Stop a running server before calling Start again: the new child is spawned before the old one
  // is let go, and both would want the same port. Each start empties redis.log.
  process_ = std::make_unique<ChildProcess>("redis-server", args, dir_ / "redis.log");
  for (int i = 0; i < 500; ++i) {
    try {
      // A refused connection throws StoreError, which counts as not ready yet; 500 tries with 10
      // ms pauses give it at least 5 s.
      if (RedisRankingStore("127.0.0.1", port_).Healthy()) return;
    } catch (const StoreError&) {
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  throw std::runtime_error("redis-server did not start: " + process_->Output());
}

void RedisProcess::Stop(bool hard) {
  if (process_) process_->Stop(hard ? SIGKILL : SIGTERM);
  // A second Stop then does nothing.
  process_.reset();
}
