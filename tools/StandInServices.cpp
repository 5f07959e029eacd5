#include "tools/StandInServices.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace {

// Players already in the table, so that a first look at the ranking has
// someone in it.
const std::vector<std::pair<std::string, int64_t>> kSeedPlayers = {
    {"Marguerite", 48210}, {"Traveller", 35600}, {"하은여행자", 29430}, {"Sol", 22150},
    {"Wanderlust", 18040}, {"Jun", 9120},        {"", 4410},
};

const std::string kRankPrefix = "/realrank/v1/";

}  // namespace

StandInServices::StandInServices(Settings settings) : settings_(std::move(settings)), random_(std::random_device{}()) {
  for (const auto& [name, score] : kSeedPlayers) {
    Player& player = players_[nextUid_++];
    player.name = name;
    player.logins = 1;
    player.scores[0] = score;
  }
}

StandInServices::Reply StandInServices::Error(int code) { return Reply{200, engine::Json{{"error", code}}.dump()}; }

StandInServices::Reply StandInServices::Handle(const std::string& method, const std::string& path,
                                               const std::string& body) {
  if (method == "GET" && path.starts_with("/media/")) return Media(path.substr(7));
  if (method != "PUT") return Reply{405, R"({"error":405})"};
  engine::Json request = engine::Json::parse(body, nullptr, false);
  if (!request.is_object()) return Reply{400, R"({"error":400})"};
  if (path == "/veltod/get") return HouseAds(request);
  if (path.starts_with(kRankPrefix)) {
    std::lock_guard lock(mutex_);
    return Ranking(path.substr(kRankPrefix.size()), request);
  }
  return Reply{404, R"({"error":404})"};
}

StandInServices::Reply StandInServices::Ranking(const std::string& endpoint, const engine::Json& request) {
  auto text = [&](const char* key) { return request.value(key, std::string()); };
  auto number = [&](const char* key) { return request.contains(key) && request[key].is_number_integer() ? request[key].get<int64_t>() : 0; };
  bool onlyMine = number("onlymyrank") != 0;
  engine::Json answer = {{"error", 0}};

  if (endpoint == "autojoin") {
    if (text("token") != settings_.rankGameKey) return Error(401);
    int64_t uid = number("idx");
    if (uid <= 0) uid = nextUid_++;
    Player& player = players_[uid];
    player.name = text("userid");
    ++player.logins;
    std::string token = NewToken();
    tokens_[token] = uid;
    answer["uid"] = uid;
    answer["token"] = token;
    answer["logincount"] = player.logins;
    if (number("isrank") == 1) {
      int64_t& best = player.scores[0];
      best = std::max(best, number("score"));
      AddRanking(answer, uid, 0, onlyMine);
    }
    return Reply{200, answer.dump()};
  }
  auto known = tokens_.find(text("token"));
  if (known == tokens_.end() || known->second != number("idx")) return Error(403);
  int64_t uid = known->second;
  int stage = static_cast<int>(number("stage"));
  if (endpoint == "put") {
    int64_t& best = players_[uid].scores[stage];
    best = std::max(best, number("score"));
  } else if (endpoint != "get") {
    return Reply{404, R"({"error":404})"};
  }
  // Tokens are handed out anew with every answer; older ones stay good, so
  // that requests already on their way are not refused.
  std::string token = NewToken();
  tokens_[token] = uid;
  answer["token"] = token;
  AddRanking(answer, uid, stage, onlyMine);
  return Reply{200, answer.dump()};
}

void StandInServices::AddRanking(engine::Json& answer, int64_t uid, int stage, bool onlyMine) const {
  std::vector<std::pair<int64_t, int64_t>> board;  // score, uid
  for (const auto& [id, player] : players_)
    if (auto score = player.scores.find(stage); score != player.scores.end()) board.emplace_back(score->second, id);
  std::stable_sort(board.begin(), board.end(), [](auto& a, auto& b) { return a.first > b.first; });
  engine::Json rows = engine::Json::array();
  int myRank = 0;
  for (size_t i = 0; i < board.size(); ++i) {
    bool isMe = board[i].second == uid;
    if (isMe) myRank = static_cast<int>(i + 1);
    if ((onlyMine && !isMe) || (!isMe && rows.size() >= kListedRows)) continue;
    rows.push_back({{"rank", i + 1},
                    {"isme", isMe ? 1 : 0},
                    {"name", players_.at(board[i].second).name},
                    {"score", board[i].first}});
  }
  answer["myrank"] = myRank;
  answer["rank"] = rows;
}

std::string StandInServices::NewToken() {
  static const char* hex = "0123456789abcdef";
  std::string token;
  for (int i = 0; i < 32; ++i) token += hex[random_() % 16];
  return token;
}

StandInServices::Reply StandInServices::HouseAds(const engine::Json& request) const {
  if (request.value("token", std::string()) != settings_.houseAdAppKey) return Error(401);
  struct Game {
    const char* code;
    const char* title;
    const char* media;
  };
  // Two games of the maker: one shown as a GIF, one as an MP4.
  const Game games[] = {
      {"lumen", "Lumen Lines - a puzzle of light", "lumen.gif"},
      {"tidal", "Tidal Tiles - slide the sea home", "tidal.mp4"},
  };
  std::string clicked = request.value("click", std::string());
  engine::Json list = engine::Json::array();
  for (const Game& game : games) {
    if (clicked.find(std::string(game.code) + "|") != std::string::npos) continue;
    list.push_back({{"game", game.code},
                    {"title", game.title},
                    {"url", std::string("https://store.example.invalid/apps/details?id=com.example.") + game.code},
                    {"gif", settings_.origin + "/media/" + game.media}});
  }
  return Reply{200, engine::Json{{"error", 0}, {"list", list}}.dump()};
}

StandInServices::Reply StandInServices::Media(const std::string& name) const {
  // Only the files of the media folder, by their bare names.
  if (name.empty() || name.find_first_of("/\\") != std::string::npos || name.starts_with('.'))
    return Reply{404, "not found", "text/plain"};
  std::ifstream in(settings_.mediaDir / name, std::ios::binary);
  if (!in) return Reply{404, "not found", "text/plain"};
  std::string bytes{std::istreambuf_iterator<char>(in), {}};
  return Reply{200, std::move(bytes), name.ends_with(".gif") ? "image/gif" : "video/mp4"};
}
