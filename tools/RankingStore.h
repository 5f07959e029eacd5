// Where the ranking service keeps everything of a player: the players with
// their names and login counts, each one's best score per ranking (stage 0 is
// the total), and the tokens handed out with a time to live. The service
// process holds none of it, so any number of instances can answer for the
// same store. Two engines: an SQLite file on the service's machine, or a
// Redis server that several instances share.
//
// Every method is thread-safe. A store that cannot answer (its file is
// unwritable, its server is gone) throws StoreError; nothing is half done
// where it matters: a write that threw was not acknowledged.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class RankingStore {
 public:
  struct Joined {
    int64_t uid = 0;
    int logins = 0;
  };
  struct Row {
    int64_t rank = 0;
    int64_t uid = 0;
    std::string name;
    int64_t score = 0;
  };
  struct Ranking {
    // The asking player's row; rank 0 when they have no score in it.
    Row mine;
    // The best rows from rank 1 on (empty when only the player's own was asked for).
    std::vector<Row> top;
  };
  struct ScorePut {
    int64_t uid = 0;
    int stage = 0;
    int64_t score = 0;
  };
  using Clock = std::chrono::system_clock;

  // What one request of a player does, in one round trip to the store (and
  // so one wait for the disk): a score kept if better, the token of the
  // answer stored and the one it replaces shortened, and the ranking read.
  struct Exchange {
    int64_t uid = 0;
    int stage = 0;
    std::optional<int64_t> score;
    // Digests; empty for none.
    std::string token;
    Clock::time_point tokenUntil;
    std::string replaced;
    Clock::time_point replacedUntil;
    bool ranking = true;
    size_t rows = 0;
    bool onlyMine = false;
  };

  // "sqlite:PATH" or "redis://HOST:PORT[?replicas=N]"; StoreError when it
  // cannot be opened.
  static std::unique_ptr<RankingStore> Open(const std::string& spec);

  virtual ~RankingStore() = default;

  // A login under `uid` when the store knows that player (their name is
  // replaced), else a new player under an id never handed out before.
  virtual Joined Join(int64_t uid, const std::string& name) = 0;
  // The score is kept when better than the stored one; the replaced token's
  // life is shortened, never lengthened. Ties go to the player who joined
  // first. The ranking is empty unless asked for.
  virtual Ranking Answer(const Exchange& exchange) = 0;
  // The player the token (its digest) belongs to; none when unknown or expired.
  virtual std::optional<int64_t> TokenOwner(const std::string& digest) = 0;

  // True when the store answers.
  virtual bool Healthy() = 0;

  // Bulk filling (the load tool, the tests): players named as given, with
  // their new ids in order; scores, kept as Answer keeps them.
  virtual std::vector<int64_t> AddPlayers(const std::vector<std::string>& names) = 0;
  virtual void PutScores(const std::vector<ScorePut>& puts) = 0;

  // The first id handed out; ids grow by one from there.
  static constexpr int64_t kFirstUid = 1000001;
};
