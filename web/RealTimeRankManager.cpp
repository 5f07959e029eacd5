#include "web/RealTimeRankManager.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/prefs/PlayerPrefs.h"
#include "records/SmartPrefs.h"
#include "settings/BuildSettings.h"
#include "web/JsonReader.h"
#include "web/WebJsonManager.h"

[[maybe_unused]] static const bool kJoinedStatics = (engine::Statics::Join(&RealTimeRankManager::ResetForTests), true);

namespace {

constexpr const char* kIdKey = "gridx";
// The account name the start-up sequence keeps in the plain stored settings.
constexpr const char* kAccountNameKey = "ts_account";

}  // namespace

void RealTimeRankManager::Init(const std::string& _gameCode, const std::string& _gameKey) {
  gameCode = _gameCode;
  gameKey = _gameKey;
  InitInstance();
  webServerAddress = std::string(BuildSettings::RankServer) + "/realrank/v" + std::to_string(ApiVersion) + "/";
}

void RealTimeRankManager::OnStartup() { gamerankIdx = SmartPrefs::GetLong(kIdKey, 0); }

engine::Json RealTimeRankManager::BaseRequest(const std::string& token) {
  engine::Json request = engine::Json::object();
  request["encrypt"] = 0;
  request["version"] = SubVersion;
  request["token"] = token;
  request["game"] = gameCode;
  request["idx"] = gamerankIdx;
  return request;
}

engine::Json RealTimeRankManager::JoinRequest() {
  engine::Json request = BaseRequest(gameKey);
  request["userid"] = engine::Engine::Current().Prefs().GetString(kAccountNameKey, "");
  return request;
}

void RealTimeRankManager::RequestAutoJoin(Success _onSuccess, Failed _onFailed) {
  if (!CheckStarted(_onFailed)) return;
  Send("autojoin", JoinRequest(), std::move(_onSuccess), std::move(_onFailed));
}

void RealTimeRankManager::RequestAutoJoinWithRank(int64_t totalscore, Success _onSuccess, Failed _onFailed) {
  if (!CheckStarted(_onFailed)) return;
  engine::Json request = JoinRequest();
  request["isrank"] = 1;
  request["stage"] = 0;
  request["score"] = totalscore;
  request["onlymyrank"] = OptionOnlyMyRank ? 1 : 0;
  Send("autojoin", request, std::move(_onSuccess), std::move(_onFailed));
}

bool RealTimeRankManager::IsJoined() { return gamerankIdx > 0 && webServerToken.size() >= kMinTokenLength; }

bool RealTimeRankManager::Refuse(const char* why, const Failed& _onFailed) {
  engine::Log::Info(why);
  // The caller waits for an answer: a screen would say "Loading..." for good.
  if (_onFailed) _onFailed(why);
  return false;
}

bool RealTimeRankManager::CheckStarted(const Failed& _onFailed) {
  return HasInstance() || Refuse("Run First Init", _onFailed);
}

bool RealTimeRankManager::CheckJoined(const Failed& _onFailed) {
  return CheckStarted(_onFailed) && (IsJoined() || Refuse("Run First RequestAutoJoin", _onFailed));
}

void RealTimeRankManager::RequestGetStageRank(int stage, Success _onSuccess, Failed _onFailed) {
  if (!CheckJoined(_onFailed)) return;
  engine::Json request = BaseRequest(webServerToken);
  request["stage"] = stage;
  request["onlymyrank"] = OptionOnlyMyRank ? 1 : 0;
  Send("get", request, std::move(_onSuccess), std::move(_onFailed));
}

void RealTimeRankManager::RequestGetTotalRank(Success _onSuccess, Failed _onFailed) {
  RequestGetStageRank(0, std::move(_onSuccess), std::move(_onFailed));
}

void RealTimeRankManager::RequestPutStageRank(int stage, int64_t score, Success _onSuccess, Failed _onFailed) {
  if (!CheckJoined(_onFailed)) return;
  engine::Json request = BaseRequest(webServerToken);
  request["stage"] = stage;
  request["score"] = score;
  request["onlymyrank"] = OptionOnlyMyRank ? 1 : 0;
  Send("put", request, std::move(_onSuccess), std::move(_onFailed));
}

void RealTimeRankManager::RequestPutTotalRank(int64_t score, Success _onSuccess, Failed _onFailed) {
  RequestPutStageRank(0, score, std::move(_onSuccess), std::move(_onFailed));
}

void RealTimeRankManager::Send(const std::string& endpoint, const engine::Json& request, Success _onSuccess,
                               Failed _onFailed) {
  RealTimeRankManager* instance = Instance();
  // The request's own routine carries the callbacks; it ends with the instance.
  instance->StartRoutine(WebJsonManager::fnRequestReturnJson(
      WebJsonManager::PutRequest(webServerAddress + endpoint, request.dump()),
      [instance, _onSuccess, _onFailed](const engine::Json& answer) {
        instance->ApplyAnswer(answer, _onSuccess, _onFailed);
      },
      [_onFailed](const std::string& text) {
        // The service no longer knows the token (it lasts a day, and a lost
        // store forgets it): without it the next request joins again with
        // the kept id instead of being refused until the game restarts.
        if (text == kTokenRefused) webServerToken.clear();
        if (_onFailed) _onFailed(text);
      }));
}

void RealTimeRankManager::ApplyAnswer(const engine::Json& answer, const Success& _onSuccess, const Failed& _onFailed) {
  // The token and the player's id come first: a broken row must not cost
  // the player their registration (every later join would send id 0).
  if (JsonReader::ContainsKey(answer, "token")) webServerToken = JsonReader::ToString(answer, "token");
  if (JsonReader::ContainsKey(answer, "uid")) {
    gamerankIdx = JsonReader::ToLong(answer, "uid");
    SmartPrefs::SetLong(kIdKey, gamerankIdx);
  }
  if (JsonReader::ContainsKey(answer, "logincount")) m_loginCount = JsonReader::ToInt(answer, "logincount");
  if (JsonReader::ContainsKey(answer, "myrank")) userRank = JsonReader::ToInt(answer, "myrank");
  // The rows are read whole before they replace the ones kept, so that a
  // broken row leaves the list as it was instead of half made.
  bool hasRows = JsonReader::ContainsKey(answer, "rank");
  RankerList rows;
  if (hasRows) {
    const engine::Json& list = answer["rank"];
    std::string broken;
    if (!list.is_array()) {
      broken = "invalid answer: \"rank\" is not a list";
    } else {
      for (size_t i = 0; i < list.size() && broken.empty(); ++i) {
        try {
          rows.Add(list[i]);
        } catch (const engine::Json::exception& error) {
          broken = "invalid answer: rank row " + std::to_string(i) + ": " + error.what();
        }
      }
    }
    if (!broken.empty()) {
      if (_onFailed) _onFailed(broken);
      return;
    }
  }
  if (hasRows) m_Ranker = std::move(rows);
  if (_onSuccess) _onSuccess();
}

int RealTimeRankManager::GetLoginCount() { return Instance()->m_loginCount; }
const RankerList& RealTimeRankManager::GetRankList() { return Instance()->m_Ranker; }
int RealTimeRankManager::GetRankCount() { return Instance()->m_Ranker.Count(); }

void RealTimeRankManager::ResetForTests() {
  csSingleton::ResetForTests();
  OptionNameHide = true;
  OptionOnlyMyRank = false;
  webServerAddress.clear();
  webServerToken.clear();
  gameCode = "test";
  gameKey.clear();
  gamerankIdx = 0;
  userRank = 0;
}
