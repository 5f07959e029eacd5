/*
 * Turns a method, path and body into a Reply. Handle sends a GET under /media/ to the media folder
 * and a PUT with a JSON object to the house ads or to Ranking. Ranking checks the fields, then who
 * is asking, then the player's rate, and passes an Exchange to Respond, which has the store do the
 * writes and read the ranking in one call and puts a fresh token in the answer. MaxScores is run
 * beforehand: its list becomes the bounds Ranking checks stages and scores against. Requests share
 * the store and the rate limiter.
 */
#include "tools/StandInServices.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>

#include "puzzle/Board.h"
#include "records/CsvFileLoad.h"

namespace {

const std::string kRankPrefix = "/realrank/v1/";

// High half of each byte first, so 0x3F gives "3f" and the text is twice as long as the bytes.
std::string Hex(const unsigned char* bytes, size_t count) {
  static const char* digits = "0123456789abcdef";
  std::string text;
  for (size_t i = 0; i < count; ++i) {
    text += digits[bytes[i] >> 4];
    text += digits[bytes[i] & 15];
  }
  return text;
}

// 128 random bits from the system's generator, as 32 hex digits.
std::string NewToken() {
  unsigned char bytes[16];
  // Thrown as a StoreError because that is the type Handle catches and answers with 503.
  if (RAND_bytes(bytes, sizeof bytes) != 1) throw StoreError("no random bytes for a token");
  return Hex(bytes, sizeof bytes);
}

// The store knows tokens by their SHA-256 only: a copy of the store hands
// out no one's login.
std::string Digest(const std::string& token) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(token.data(), token.size(), digest, &length, EVP_sha256(), nullptr);
  return Hex(digest, length);
}

// The code points of well-formed UTF-8 text; none for anything else
// (overlong forms, surrogates, cut sequences).
std::optional<std::vector<char32_t>> CodePoints(const std::string& text) {
  std::vector<char32_t> points;
  for (size_t i = 0; i < text.size();) {
    auto lead = static_cast<unsigned char>(text[i]);
    // 0x80 to 0xC1 cannot lead: they are continuation bytes, or could begin only overlong forms.
    // From 0xF5 on the value would pass U+10FFFF.
    size_t length = lead < 0x80                   ? 1
                    : lead >= 0xC2 && lead < 0xE0 ? 2
                    : lead >= 0xE0 && lead < 0xF0 ? 3
                    : lead >= 0xF0 && lead < 0xF5 ? 4
                                                  : 0;
    if (length == 0 || i + length > text.size()) return std::nullopt;
    // The shift leaves the lead's payload bits: 0x1F, 0x0F or 0x07 for two, three or four bytes.
    // E2 82 AC starts with 2, becomes 0x82 and then 0x20AC.
    char32_t point = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
      auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      point = (point << 6) | (next & 0x3F);
    }
    // The least value by sequence length, against overlong forms: E0 80 AF decodes to 0x2F, below
    // the 0x800 that three bytes require.
    static const char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (point < kLeast[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return std::nullopt;
    points.push_back(point);
    i += length;
  }
  return points;
}

// A name the ranking can show to everyone: no control characters, none
// that turn the text's direction, no markup brackets.
bool AcceptableName(const std::string& name) {
  // Counted in code points, not bytes: 24 characters of three bytes each pass with 72 bytes.
  auto points = CodePoints(name);
  if (!points || points->size() > StandInServices::kNameMaxCharacters) return false;
  return std::none_of(points->begin(), points->end(), [](char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == '<' || c == '>' || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
  });
}

}  // namespace

// store must be set, and must outlive this object, which keeps a reference to it. The other
// members read settings_, not the parameter, which has been moved from by then.
StandInServices::StandInServices(Settings settings)
    : settings_(std::move(settings)), store_(*settings_.store), perPlayer_(settings_.perPlayer) {}

// With the default status the error is in the body alone: Error(429) is an HTTP 200 carrying
// {"error":429}, while Error(404, 404) says it in both places.
StandInServices::Reply StandInServices::Error(int code, int status) {
  return Reply{status, engine::Json{{"error", code}}.dump(), "application/json; charset=UTF-8", std::to_string(code)};
}

std::vector<int64_t> StandInServices::MaxScores(const std::filesystem::path& stageTables) {
  // Slot 0 is the total's, so the table's stage i goes to slot i + 1.
  std::vector<int64_t> best(1, 0);
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(stageTables, error)) {
    if (entry.path().extension() != ".csv") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), {}};
    std::vector<StageData> stages;
    CsvFileLoad::OnLoadTextAsset(text, stages);
    // Tables may differ in length: one of 30 stages after one of 20 grows the list from 21 to 31,
    // and the new slots start at 0.
    if (stages.size() + 1 > best.size()) best.resize(stages.size() + 1, 0);
    for (size_t i = 0; i < stages.size(); ++i) {
      // Widened to 64 bits before multiplying, so the product is not cut to int.
      int64_t all = int64_t{Board::MATCH1SCORE} * stages[i].Column() * stages[i].Row();
      best[i + 1] = std::max(best[i + 1], all);
    }
  }
  // The total keeps growing with every replay, so no table bounds it: the
  // most a player can hold is what the game's counter keeps (it saturates).
  best[0] = std::numeric_limits<int32_t>::max();
  if (error) throw StageTableError("cannot read the stage tables in " + stageTables.string() + ": " + error.message());
  // Still one slot also when there were tables but none of them held a stage.
  if (best.size() == 1) throw StageTableError("no stage tables (*.csv) in " + stageTables.string());
  return best;
}

StandInServices::Reply StandInServices::Handle(const std::string& method, const std::string& path,
                                               const std::string& body) {
  // 7 is the length of "/media/"; Media gets the bare rest.
  if (method == "GET" && path.starts_with("/media/")) return Media(path.substr(7));
  if (method != "PUT") return Error(405, 405);
  // The false asks for a discarded value instead of an exception when the body is not JSON; that
  // value is no object, so the next line refuses it.
  engine::Json request = engine::Json::parse(body, nullptr, false);
  if (!request.is_object()) return Error(400, 400);
  if (path == "/veltod/get") return HouseAds(request);
  if (!path.starts_with(kRankPrefix)) return Error(404, 404);
  try {
    return Ranking(path.substr(kRankPrefix.size()), request);
  } catch (const StoreError& error) {
    // Nothing was acknowledged: the game's next request tries again.
    Reply reply = Error(503, 503);
    reply.storeFailure = error.what();
    return reply;
  }
}

StandInServices::Reply StandInServices::Ranking(const std::string& endpoint, const engine::Json& request) {
  if (endpoint != "autojoin" && endpoint != "get" && endpoint != "put") return Error(404, 404);
  // A member the game sends as text or as an integer must be one; absent is
  // its default.
  bool malformed = false;
  // text and number note a wrong type in malformed and go on with the default, so every field must
  // be read before malformed is tested.
  auto text = [&](const char* key) {
    if (!request.contains(key)) return std::string();
    if (!request[key].is_string()) malformed = true;
    return request[key].is_string() ? request[key].get<std::string>() : std::string();
  };
  auto number = [&](const char* key) -> int64_t {
    if (!request.contains(key)) return 0;
    if (!request[key].is_number_integer()) malformed = true;
    return request[key].is_number_integer() ? request[key].get<int64_t>() : 0;
  };
  std::string token = text("token");
  int64_t idx = number("idx");
  int64_t stage = number("stage");
  int64_t score = number("score");
  bool onlyMine = number("onlymyrank") != 0;
  // A put always ranks; isrank is looked at for autojoin only.
  bool ranked = endpoint == "put" || (endpoint == "autojoin" && number("isrank") == 1);
  std::string name = text("userid");
  if (malformed || idx < 0) return Error(400);
  // With 31 entries, stages 0 to 30 pass. This must come before the next line, which uses stage as
  // an index.
  if (stage < 0 || stage >= static_cast<int64_t>(settings_.maxScores.size())) return Error(400);
  // A get, or a join without isrank, has its score neither checked nor stored.
  if (ranked && (score < 0 || score > settings_.maxScores[static_cast<size_t>(stage)])) return Error(400);

  RankingStore::Exchange exchange;
  exchange.stage = static_cast<int>(stage);
  exchange.ranking = ranked || endpoint == "get";
  exchange.rows = kListedRows;
  exchange.onlyMine = onlyMine;
  if (ranked) exchange.score = score;
  engine::Json answer = {{"error", 0}};
  if (endpoint == "autojoin") {
    if (token != settings_.rankGameKey) return Error(401);
    if (!AcceptableName(name)) return Error(400);
    // A newcomer comes with idx 0 and has no id to count under yet.
    if (idx > 0 && !perPlayer_.Allow(std::to_string(idx))) return Error(429);
    RankingStore::Joined joined = store_.Join(idx, name);
    answer["uid"] = joined.uid;
    answer["logincount"] = joined.logins;
    // The score of a join is the total's.
    exchange.uid = joined.uid;
    exchange.stage = 0;
    return Respond(answer, exchange, "");
  }
  std::optional<int64_t> owner = store_.TokenOwner(Digest(token));
  // A token is good only for the player it was issued to. The rate is counted after this, so that
  // only requests with the player's own token draw on the player's allowance here.
  if (!owner || *owner != idx) return Error(403);
  if (!perPlayer_.Allow(std::to_string(idx))) return Error(429);
  exchange.uid = idx;
  return Respond(answer, exchange, token);
}

StandInServices::Reply StandInServices::Respond(engine::Json& answer, RankingStore::Exchange& exchange,
                                                const std::string& replaced) {
  // Tokens are handed out anew with every answer; the one replaced stays
  // good a little longer, so that requests already on their way are not
  // refused.
  std::string token = NewToken();
  auto now = RankingStore::Clock::now();
  exchange.token = Digest(token);
  exchange.tokenUntil = now + settings_.tokenLife;
  if (!replaced.empty()) {
    exchange.replaced = Digest(replaced);
    exchange.replacedUntil = now + settings_.replacedTokenLife;
  }
  RankingStore::Ranking ranking = store_.Answer(exchange);
  // Reached only when Answer did not throw, so the game gets no token that the store failed to
  // keep.
  answer["token"] = token;
  if (!exchange.ranking) return Reply{200, answer.dump()};

  int64_t uid = exchange.uid;
  engine::Json rows = engine::Json::array();
  auto add = [&rows, uid](const RankingStore::Row& row) {
    rows.push_back({{"rank", row.rank}, {"isme", row.uid == uid ? 1 : 0}, {"name", row.name}, {"score", row.score}});
  };
  for (const RankingStore::Row& row : ranking.top) add(row);
  // The player's own row also when it is further down than the list.
  bool listed = std::any_of(ranking.top.begin(), ranking.top.end(), [uid](auto& row) { return row.uid == uid; });
  // A player at rank 250 comes as row 101, after the 100 listed. With onlyMine the list is empty
  // and this is the only row.
  if (ranking.mine.rank > 0 && !listed) add(ranking.mine);
  answer["myrank"] = ranking.mine.rank;
  answer["rank"] = rows;
  return Reply{200, answer.dump()};
}

StandInServices::Reply StandInServices::HouseAds(const engine::Json& request) const {
  if (!request.contains("token") || request["token"] != settings_.houseAdAppKey) return Error(401);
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
  std::string clicked =
      request.contains("click") && request["click"].is_string() ? request["click"].get<std::string>() : "";
  engine::Json list = engine::Json::array();
  for (const Game& game : games) {
    // A game counts as clicked when its code is followed by a bar: "lumen|" leaves only tidal in
    // the list.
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
    return Reply{404, "not found", "text/plain", "404"};
  std::ifstream in(settings_.mediaDir / name, std::ios::binary);
  if (!in) return Reply{404, "not found", "text/plain", "404"};
  std::string bytes{std::istreambuf_iterator<char>(in), {}};
  // Whatever does not end in .gif is sent as MP4, so a new kind of media needs its own case here.
  return Reply{200, std::move(bytes), name.ends_with(".gif") ? "image/gif" : "video/mp4"};
}
