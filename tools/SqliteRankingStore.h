// The ranking in one SQLite file, for a service on one machine. The file is
// in WAL mode with synchronous=FULL: every commit reaches the disk before the
// service answers. Requests that arrive while a commit is under way wait for
// it and then go to the disk together, in one transaction (a group commit):
// one sync for many answers, so a put the game was told about survives a crash of the
// service and a loss of power alike (NORMAL would keep it through a crash of
// the service only, and may lose the last commits when the machine goes down).
#pragma once

#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>

#include "tools/RankingStore.h"

struct sqlite3;
struct sqlite3_stmt;

class SqliteRankingStore : public RankingStore {
 public:
  // Creates the file and its tables when they are not there yet.
  explicit SqliteRankingStore(const std::filesystem::path& file);
  ~SqliteRankingStore() override;
  SqliteRankingStore(const SqliteRankingStore&) = delete;
  SqliteRankingStore& operator=(const SqliteRankingStore&) = delete;

  Joined Join(int64_t uid, const std::string& name) override;
  Ranking Answer(const Exchange& exchange) override;
  std::optional<int64_t> TokenOwner(const std::string& digest) override;
  bool Healthy() override;
  std::vector<int64_t> AddPlayers(const std::vector<std::string>& names) override;
  void PutScores(const std::vector<ScorePut>& puts) override;

 private:
  class Statement;
  void Exec(const char* sql);
  // BEGIN IMMEDIATE ... COMMIT, rolled back when the work throws.
  template <class Work>
  auto InTransaction(Work work);
  [[noreturn]] void Fail(const char* what) const;
  void PutScore(const ScorePut& put);
  // The writes of one exchange and its ranking, inside a transaction.
  Ranking Apply(const Exchange& exchange);
  Ranking ReadRanking(const Exchange& exchange);

  sqlite3* db_ = nullptr;
  // Prepared once, by their text.
  std::map<const char*, sqlite3_stmt*> statements_;
  // One connection, one writer at a time: SQLite serialises writes anyway.
  std::mutex mutex_;
  // Expired tokens are swept now and then, while writing one.
  int tokenWrites_ = 0;

  // Exchanges waiting for the next commit; one of their threads commits them.
  struct Pending;
  std::mutex queueMutex_;
  std::condition_variable committed_;
  std::vector<Pending*> queue_;
  bool committing_ = false;
};
