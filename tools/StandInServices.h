// The game's two web services: the ranking service (autojoin, get and put
// under /realrank/v1/, tokens, the rankings in a RankingStore) and the
// house-ad service (the list at /veltod/get and its GIF and MP4 under
// /media/). Answers are made here from a request's method, path and body,
// so that globelle-services and the tests serve the very same thing; the
// HTTP around them is ServicesServer's.
//
// Every request is checked before the store sees it: the game key, the
// token and the player it belongs to, names (length in characters, no
// control or markup characters), stage numbers the game has and scores a
// game can earn, and a rate per player. What fails is answered in the form
// the game reads, {"error": code}:
//   400 a request or a field the game never sends   401 a wrong game key
//   403 an unknown or expired token                 429 too many requests
//   503 the store did not answer
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/Json.h"
#include "tools/RankingStore.h"
#include "tools/RateLimiter.h"

class StandInServices {
 public:
  struct Reply {
    Reply() = default;
    Reply(int status, std::string body, std::string contentType = "application/json; charset=UTF-8",
          std::string result = "ok")
        : status(status), body(std::move(body)), contentType(std::move(contentType)), result(std::move(result)) {}

    int status = 200;
    std::string body;
    std::string contentType = "application/json; charset=UTF-8";
    // "ok", or the error code the answer carries: for the metrics.
    std::string result = "ok";
    // What the store said when it failed, for the log (never for the game).
    std::string storeFailure;
  };
  struct Settings {
    // Where the service's own address starts ("http://127.0.0.1:8765"),
    // to name the media in the ad list.
    std::string origin;
    // The GIF and MP4 the ads show.
    std::filesystem::path mediaDir;
    // What the game must send as "token": its key at each service.
    std::string rankGameKey;
    std::string houseAdAppKey;
    RankingStore* store = nullptr;
    // The highest score of each ranking by stage number, 0 the total; a
    // stage past the end does not exist (MaxScores).
    std::vector<int64_t> maxScores;
    std::chrono::seconds tokenLife = std::chrono::hours(24);
    // A replaced token stays good this long, for requests already on their way.
    std::chrono::seconds replacedTokenLife = std::chrono::minutes(1);
    RateLimiter::Rule perPlayer{2, 20};
  };

  explicit StandInServices(Settings settings);

  // Thread-safe: the HTTP server answers from several threads.
  Reply Handle(const std::string& method, const std::string& path, const std::string& body);

  // From the game's stage tables (the *.csv of a folder): a stage's best is
  // every block of it brought home, the largest among the regions for each
  // stage number; the total's is all of them in every region.
  // StageTableError when a table does not read or there is none.
  static std::vector<int64_t> MaxScores(const std::filesystem::path& stageTables);

  // Rows listed in a ranking answer at most.
  static constexpr size_t kListedRows = 100;
  // A name longer than this many characters is refused.
  static constexpr size_t kNameMaxCharacters = 24;

 private:
  Reply Ranking(const std::string& endpoint, const engine::Json& request);
  Reply HouseAds(const engine::Json& request) const;
  Reply Media(const std::string& name) const;
  // Does the exchange with a new token for its player, the one it
  // replaces retired, and answers with the token and, when asked for, the
  // ranking as the player sees it ("myrank", "rank").
  Reply Respond(engine::Json& answer, RankingStore::Exchange& exchange, const std::string& replaced);
  static Reply Error(int code, int status = 200);

  Settings settings_;
  RankingStore& store_;
  RateLimiter perPlayer_;
};
