// The application's start-up sequence, run once per process by the first
// screen controller, and the account name the ranking service knows the
// player by.
#pragma once

#include <string>

class VeltoDefine {
 public:
  // The plain stored-settings key of the account name.
  static constexpr const char* AccountName = "ts_account";

  // Keeps the screen awake, then starts the services in the order they
  // depend on each other: the store, settings, sound, ads (after their
  // consent flags), languages, analytics. A second call does nothing.
  static void Init();
  static bool IsInit() { return m_bInit; }

  // The stored account name, or defname when none is stored.
  static std::string GetAccountName(const std::string& defname);
  static void SetAccountName(const std::string& accountname);

  // Forgets that the sequence ran; only tests call it, through engine::Statics.
  static void ResetForTests() { m_bInit = false; }

 private:
  static inline bool m_bInit = false;
};
