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

  // "sqlite:PATH" or "redis://HOST:PORT"; StoreError when it cannot be opened.
  static std::unique_ptr<RankingStore> Open(const std::string& spec);

  virtual ~RankingStore() = default;

  // A login under `uid` when the store knows that player (their name is
  // replaced), else a new player under an id never handed out before.
  virtual Joined Join(int64_t uid, const std::string& name) = 0;
  // Keeps the better of the stored and the given score.
  virtual void PutScore(const ScorePut& put) = 0;
  // Ties go to the player who joined first.
  virtual Ranking GetRanking(int64_t uid, int stage, size_t rows, bool onlyMine) = 0;

  // Tokens are known by a digest of them only. `until` is when it expires.
  virtual void PutToken(const std::string& digest, int64_t uid, Clock::time_point until) = 0;
  // Shortens a replaced token's life to `until` (never lengthens it).
  virtual void RetireToken(const std::string& digest, Clock::time_point until) = 0;
  // The player the token belongs to; none when unknown or expired.
  virtual std::optional<int64_t> TokenOwner(const std::string& digest) = 0;

  // True when the store answers.
  virtual bool Healthy() = 0;

  // Bulk filling for the load tool: players named as given, with their new
  // ids in order; then scores, kept as PutScore keeps them.
  virtual std::vector<int64_t> AddPlayers(const std::vector<std::string>& names) = 0;
  virtual void PutScores(const std::vector<ScorePut>& puts) = 0;

  // The first id handed out; ids grow by one from there.
  static constexpr int64_t kFirstUid = 1000001;
};
