#include "tests/tools/RedisProcess.h"

#include <signal.h>

#include <stdexcept>
#include <thread>

#include "tools/RedisRankingStore.h"

RedisProcess::RedisProcess(std::filesystem::path dir, int port) : dir_(std::move(dir)), port_(port) {
  std::filesystem::create_directories(dir_);
  Start();
}

std::string RedisProcess::Spec() const { return "redis://127.0.0.1:" + std::to_string(port_); }

void RedisProcess::Start() {
  process_ = std::make_unique<ChildProcess>(
      "redis-server",
      std::vector<std::string>{"--port", std::to_string(port_), "--bind", "127.0.0.1", "--dir", dir_.string(),
                               "--save", "", "--appendonly", "yes", "--appendfsync", "always", "--daemonize", "no",
                               "--protected-mode", "yes"},
      dir_ / "redis.log");
  for (int i = 0; i < 500; ++i) {
    try {
      if (RedisRankingStore("127.0.0.1", port_).Healthy()) return;
    } catch (const StoreError&) {
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  throw std::runtime_error("redis-server did not start: " + process_->Output());
}

void RedisProcess::Stop(bool hard) {
  if (process_) process_->Stop(hard ? SIGKILL : SIGTERM);
  process_.reset();
}
