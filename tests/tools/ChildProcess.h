// A program the test starts (globelle-services, redis-server), its output
// in a file, and stopped by the test: politely, or with kill -9.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

class ChildProcess {
 public:
  // The output file starts empty.
  ChildProcess(const std::string& program, const std::vector<std::string>& args, std::filesystem::path output);
  // SIGTERM and a wait, when still running.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Sends the signal and waits for the end (10 s at most, then kill -9); the
  // exit status (or 128 + signal).
  int Stop(int signal);
  // The output so far.
  std::string Output() const;
  // Waits until a line of the output holds `text`; false after the time.
  bool WaitFor(const std::string& text, std::chrono::milliseconds time = std::chrono::seconds(10)) const;

  // A port of 127.0.0.1 no one listens on just now.
  static int FreePort();

 private:
  pid_t pid_ = -1;
  std::filesystem::path output_;
};
