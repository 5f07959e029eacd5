// The game's two web services as they run on a developer's machine: the
// ranking service (autojoin, get and put under /realrank/v1/, tokens, one
// table in memory with a few players in it) and the house-ad service (the
// list at /veltod/get and its GIF and MP4 under /media/). Answers are made
// here from a request's method, path and body, so that the program in
// globelle-services and the tests serve the very same thing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "engine/net/Json.h"

class StandInServices {
 public:
  struct Reply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json; charset=UTF-8";
  };
  struct Settings {
    // Where the stand-in's own address starts ("http://127.0.0.1:8765"),
    // to name the media in the ad list.
    std::string origin;
    // The GIF and MP4 the ads show.
    std::filesystem::path mediaDir;
    // What the game must send as "token": its key at each service.
    std::string rankGameKey;
    std::string houseAdAppKey;
  };

  explicit StandInServices(Settings settings);

  // Thread-safe: the HTTP server answers from several threads.
  Reply Handle(const std::string& method, const std::string& path, const std::string& body);

  // Rows listed in a ranking answer at most.
  static constexpr size_t kListedRows = 100;

 private:
  struct Player {
    std::string name;
    int logins = 0;
    // Best score per stage; stage 0 is the total.
    std::map<int, int64_t> scores;
  };

  Reply Ranking(const std::string& endpoint, const engine::Json& request);
  Reply HouseAds(const engine::Json& request) const;
  Reply Media(const std::string& name) const;
  // The ranking answer's "myrank" and "rank" for one stage, as seen by uid.
  void AddRanking(engine::Json& answer, int64_t uid, int stage, bool onlyMine) const;
  std::string NewToken();
  static Reply Error(int code);

  Settings settings_;
  std::mutex mutex_;
  std::mt19937_64 random_;
  std::map<int64_t, Player> players_;
  std::map<std::string, int64_t> tokens_;
  int64_t nextUid_ = 1000001;
};
