// The client of the online ranking service: registers the player under a
// numeric id (kept in SmartPrefs as "gridx"), keeps the token the service
// hands out, submits total and per-stage scores and fetches ranking lists.
// Every request is a JSON PUT to webServerAddress + "autojoin", "get" or
// "put"; get and put need a registration in this process first. A request
// that may not go out logs why and fails with the same text.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/net/Json.h"
#include "web/RankerList.h"
#include "web/csSingleton.h"

class RealTimeRankManager : public csSingleton<RealTimeRankManager> {
 public:
  static constexpr const char* kManagerName = "RealTimeRankManager";
  using Success = std::function<void()>;
  using Failed = std::function<void(const std::string& errormessage)>;

  static constexpr int ApiVersion = 1;
  static constexpr int SubVersion = 1;
  // A token the service hands out is never shorter.
  static constexpr size_t kMinTokenLength = 16;
  // The failure text of the service's answer to a token it does not know.
  static constexpr const char* kTokenRefused = "error : 403";

  static inline bool OptionNameHide = true;
  static inline bool OptionOnlyMyRank = false;
  static inline std::string webServerAddress;
  static inline std::string webServerToken;
  static inline std::string gameCode = "test";
  static inline std::string gameKey;
  static inline int64_t gamerankIdx = 0;
  static inline int32_t userRank = 0;

  // Keeps the game's code and key, starts the instance (which loads the
  // player id) and points at the service named by the build.
  static void Init(const std::string& _gameCode, const std::string& _gameKey);

  static void RequestAutoJoin(Success _onSuccess, Failed _onFailed);
  static void RequestAutoJoinWithRank(int64_t totalscore, Success _onSuccess, Failed _onFailed);
  // Stage 0 is the total ranking.
  static void RequestGetStageRank(int stage, Success _onSuccess, Failed _onFailed);
  static void RequestGetTotalRank(Success _onSuccess, Failed _onFailed);
  static void RequestPutStageRank(int stage, int64_t score, Success _onSuccess, Failed _onFailed);
  static void RequestPutTotalRank(int64_t score, Success _onSuccess, Failed _onFailed);

  // These need the instance (Init first).
  static int GetLoginCount();
  static const RankerList& GetRankList();
  static int GetRankCount();
  static int GetUserRank() { return userRank; }
  // Registered in this process: an id and a token to send with get and put.
  static bool IsJoined();

  // Takes what a parsed answer carries: token, id, login count, own rank,
  // then the rows. A broken row leaves the rows as they were (what came
  // before them is taken) and fails with a text.
  void ApplyAnswer(const engine::Json& answer, const Success& _onSuccess, const Failed& _onFailed);

  static void ResetForTests();

 protected:
  void OnStartup() override;

 private:
  static engine::Json BaseRequest(const std::string& token);
  static engine::Json JoinRequest();
  // False, with a log line and the failure callback, when a request may not
  // go out yet: before Init, and for get and put before a join.
  static bool CheckStarted(const Failed& _onFailed);
  static bool CheckJoined(const Failed& _onFailed);
  static bool Refuse(const char* why, const Failed& _onFailed);
  static void Send(const std::string& endpoint, const engine::Json& request, Success _onSuccess, Failed _onFailed);

  int32_t m_loginCount = 0;
  RankerList m_Ranker;
};
