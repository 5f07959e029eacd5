/*
 * Keeps players, best scores and token digests in SQLite tables and works out ranks from them in
 * SQL. The public calls take mutex_ themselves, while PutScore, Apply, ReadRanking and Statement
 * rely on a caller that holds it, because they share one connection and its cached statements. An
 * exchange that writes goes through a queue: one waiting thread takes the whole queue, runs Apply
 * for each entry in a single transaction and wakes the others with their results. An exchange
 * without writes skips the queue. A failed prepare, step or plain SQL command surfaces as
 * StoreError, which rolls back the transaction around it.
 */
#include "tools/SqliteRankingStore.h"

#include <sqlite3.h>

namespace {

// Whole milliseconds since the clock's epoch, the unit of tokens.expires. Writing, checking and
// sweeping a token all go through here, so that their times compare.
int64_t Millis(RankingStore::Clock::time_point at) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count();
}

// Ranks follow the index: best score first, then the earlier player. A rank
// is counted from score_counts (how many players hold each score, kept by
// the triggers), so that its cost grows with the scores a game can earn,
// not with the players: the players above are those of every better score
// and those of the same score who joined earlier.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS players (
  uid INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT NOT NULL,
  logins INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS scores (
  stage INTEGER NOT NULL,
  uid INTEGER NOT NULL,
  score INTEGER NOT NULL,
  PRIMARY KEY (stage, uid)) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS scores_by_rank ON scores (stage, score DESC, uid);
CREATE TABLE IF NOT EXISTS score_counts (
  stage INTEGER NOT NULL,
  score INTEGER NOT NULL,
  players INTEGER NOT NULL,
  PRIMARY KEY (stage, score)) WITHOUT ROWID;
CREATE TRIGGER IF NOT EXISTS score_added AFTER INSERT ON scores BEGIN
  INSERT INTO score_counts (stage, score, players) VALUES (new.stage, new.score, 1)
    ON CONFLICT (stage, score) DO UPDATE SET players = players + 1;
END;
CREATE TRIGGER IF NOT EXISTS score_bettered AFTER UPDATE OF score ON scores BEGIN
  UPDATE score_counts SET players = players - 1 WHERE stage = old.stage AND score = old.score;
  INSERT INTO score_counts (stage, score, players) VALUES (new.stage, new.score, 1)
    ON CONFLICT (stage, score) DO UPDATE SET players = players + 1;
END;
CREATE TABLE IF NOT EXISTS tokens (
  digest TEXT PRIMARY KEY,
  uid INTEGER NOT NULL,
  expires INTEGER NOT NULL) WITHOUT ROWID;
)";

constexpr const char* kSelectLogin = "SELECT logins FROM players WHERE uid = ?";
constexpr const char* kUpdateLogin = "UPDATE players SET name = ?, logins = logins + 1 WHERE uid = ?";
constexpr const char* kInsertPlayer = "INSERT INTO players (name, logins) VALUES (?, ?)";
// Keeps a player's best per stage. With 700 stored, a put of 650 changes no row, so score_bettered
// does not fire and score_counts stays as it is; a put of 800 moves the player from the count of
// 700 to that of 800.
constexpr const char* kPutScore =
    "INSERT INTO scores (stage, uid, score) VALUES (?, ?, ?) "
    "ON CONFLICT (stage, uid) DO UPDATE SET score = excluded.score WHERE excluded.score > scores.score";
constexpr const char* kMyScore =
    "SELECT s.score, p.name FROM scores s JOIN players p ON p.uid = s.uid WHERE s.stage = ? AND s.uid = ?";
// With 900 held by two players and 700 by uids 5 and 9, uid 9 has 2 + 1 = 3 players above, and
// ReadRanking adds 1 for rank 4. COALESCE turns the null sum under a best score into 0.
constexpr const char* kRankAbove =
    "SELECT (SELECT COALESCE(SUM(players), 0) FROM score_counts WHERE stage = ?1 AND score > ?2) + "
    "(SELECT COUNT(*) FROM scores WHERE stage = ?1 AND score = ?2 AND uid < ?3)";
// The order must follow the same tie rule as kRankAbove, or a player's place in the list and their
// own rank would disagree.
constexpr const char* kTop =
    "SELECT s.uid, p.name, s.score FROM scores s JOIN players p ON p.uid = s.uid "
    "WHERE s.stage = ? ORDER BY s.score DESC, s.uid LIMIT ?";
constexpr const char* kPutToken = "INSERT OR REPLACE INTO tokens (digest, uid, expires) VALUES (?, ?, ?)";
// min() can only shorten a token's life: one that ends sooner than the given time keeps its own
// end.
constexpr const char* kRetireToken = "UPDATE tokens SET expires = min(expires, ?) WHERE digest = ?";
// The exact complement of kSweepTokens: a token whose expires equals the present moment is refused
// here and may be deleted there.
constexpr const char* kTokenOwner = "SELECT uid FROM tokens WHERE digest = ? AND expires > ?";
constexpr const char* kSweepTokens = "DELETE FROM tokens WHERE expires <= ?";

}  // namespace

// A prepared statement taken from the cache, reset when it goes.
class SqliteRankingStore::Statement {
 public:
  // The cache goes by the pointer, not the characters, so sql must be one of the constants above:
  // a temporary string's address could come back with other text. A failed prepare leaves a null
  // entry, which is prepared anew next time.
  Statement(SqliteRankingStore& store, const char* sql) : store_(store) {
    sqlite3_stmt*& cached = store.statements_[sql];
    if (!cached && sqlite3_prepare_v3(store.db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &cached, nullptr) != SQLITE_OK)
      store.Fail("prepare");
    stmt_ = cached;
  }
  // Two live Statements must not share one SQL text, since both would hold the same cached
  // statement and the first to go would reset the other's.
  ~Statement() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  Statement& Bind(int index, int64_t value) {
    sqlite3_bind_int64(stmt_, index, value);
    return *this;
  }
  Statement& Bind(int index, const std::string& text) {
    // SQLITE_TRANSIENT has SQLite copy the bytes, so the string need not outlive this call.
    sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
  }
  // True while there is a row to read.
  bool Step() {
    // A write runs with one Step as well: it ends in SQLITE_DONE and gives false, which is no
    // failure.
    int result = sqlite3_step(stmt_);
    if (result == SQLITE_ROW) return true;
    if (result != SQLITE_DONE) store_.Fail("step");
    return false;
  }
  int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
  std::string Text(int column) const {
    const unsigned char* text = sqlite3_column_text(stmt_, column);
    return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(stmt_, column)) : "";
  }

 private:
  SqliteRankingStore& store_;
  sqlite3_stmt* stmt_ = nullptr;
};

template <class Work>
auto SqliteRankingStore::InTransaction(Work work) {
  // IMMEDIATE takes the write lock at once; work that reads before it writes, as Join does, could
  // otherwise be refused the lock halfway. It stands before the try because a failed BEGIN leaves
  // nothing to roll back.
  Exec("BEGIN IMMEDIATE");
  try {
    auto result = work();
    Exec("COMMIT");
    return result;
  } catch (...) {
    // Not through Exec, whose StoreError would take the place of the one being passed on.
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

SqliteRankingStore::SqliteRankingStore(const std::filesystem::path& file) {
  // NOMUTEX drops SQLite's own locking of the connection, which leaves mutex_ to keep threads
  // apart.
  if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    // The message is copied before the close, which frees the memory it lives in. A failed open
    // can still leave a handle that has to be closed.
    std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    throw StoreError("cannot open " + file.string() + ": " + why);
  }
  // The destructor does not run for a constructor that throws, so the handle is closed here.
  try {
    sqlite3_busy_timeout(db_, 5000);
    Exec("PRAGMA journal_mode = WAL");
    Exec("PRAGMA synchronous = FULL");
    Exec(kSchema);
    // Ids start where the game's players have always started.
    Exec(("INSERT INTO sqlite_sequence (name, seq) SELECT 'players', " + std::to_string(kFirstUid - 1) +
          " WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = 'players')")
             .c_str());
  } catch (...) {
    sqlite3_close(db_);
    throw;
  }
}

SqliteRankingStore::~SqliteRankingStore() {
  // Statements go first: sqlite3_close refuses a connection that still has some.
  for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
  sqlite3_close(db_);
}

void SqliteRankingStore::Exec(const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return;
  std::string why = message ? message : "unknown";
  sqlite3_free(message);
  throw StoreError("sqlite: " + why);
}

void SqliteRankingStore::Fail(const char* what) const {
  throw StoreError(std::string("sqlite ") + what + ": " + sqlite3_errmsg(db_));
}

RankingStore::Joined SqliteRankingStore::Join(int64_t uid, const std::string& name) {
  std::lock_guard lock(mutex_);
  return InTransaction([&] {
    // An id of 0, or one the table lacks, falls through to a new player under a new id, so callers
    // must go on with the uid returned.
    if (uid > 0) {
      Statement known(*this, kSelectLogin);
      if (known.Bind(1, uid).Step()) {
        int logins = static_cast<int>(known.Int(0)) + 1;
        Statement(*this, kUpdateLogin).Bind(1, name).Bind(2, uid).Step();
        return Joined{uid, logins};
      }
    }
    Statement(*this, kInsertPlayer).Bind(1, name).Bind(2, 1).Step();
    return Joined{sqlite3_last_insert_rowid(db_), 1};
  });
}

void SqliteRankingStore::PutScore(const ScorePut& put) {
  Statement(*this, kPutScore).Bind(1, put.stage).Bind(2, put.uid).Bind(3, put.score).Step();
}

struct SqliteRankingStore::Pending {
  const Exchange* exchange = nullptr;
  Ranking result;
  std::exception_ptr error;
  bool done = false;
};

RankingStore::Ranking SqliteRankingStore::Answer(const Exchange& exchange) {
  if (!exchange.score && exchange.token.empty() && exchange.replaced.empty()) {
    std::lock_guard lock(mutex_);
    return exchange.ranking ? ReadRanking(exchange) : Ranking{};
  }
  // Lives on this thread's stack while another thread may fill it through the queue, so this call
  // must not leave before done is set.
  Pending mine;
  mine.exchange = &exchange;
  std::vector<Pending*> batch;
  {
    std::unique_lock lock(queueMutex_);
    queue_.push_back(&mine);
    // If no commit runs and this exchange is not done, it is still in queue_: a committer takes
    // the whole queue and marks its batch done in the same locked step that clears committing_.
    committed_.wait(lock, [&] { return mine.done || !committing_; });
    if (!mine.done) {
      // This thread commits everything that waits, its own exchange among them.
      committing_ = true;
      batch.swap(queue_);
    }
  }
  if (!batch.empty()) {
    {
      std::lock_guard lock(mutex_);
      try {
        InTransaction([&] {
          for (Pending* pending : batch) pending->result = Apply(*pending->exchange);
          // InTransaction keeps the work's result in a variable, so the work has to return
          // something.
          return 0;
        });
      } catch (...) {
        // The rollback undoes the whole batch, so every exchange in it fails, even one whose own
        // Apply went through.
        for (Pending* pending : batch) pending->error = std::current_exception();
      }
    }
    {
      std::lock_guard lock(queueMutex_);
      for (Pending* pending : batch) pending->done = true;
      committing_ = false;
    }
    // Wakes all: those of this batch must leave, and one of those queued meanwhile must become the
    // next committer.
    committed_.notify_all();
  }
  if (mine.error) std::rethrow_exception(mine.error);
  return std::move(mine.result);
}

RankingStore::Ranking SqliteRankingStore::Apply(const Exchange& exchange) {
  // The score goes in first, so that the ranking read at the end already counts it.
  if (exchange.score) PutScore({exchange.uid, exchange.stage, *exchange.score});
  if (!exchange.token.empty()) {
    Statement(*this, kPutToken)
        .Bind(1, exchange.token)
        .Bind(2, exchange.uid)
        .Bind(3, Millis(exchange.tokenUntil))
        .Step();
    if (++tokenWrites_ % 1000 == 0) Statement(*this, kSweepTokens).Bind(1, Millis(Clock::now())).Step();
  }
  if (!exchange.replaced.empty())
    Statement(*this, kRetireToken).Bind(1, Millis(exchange.replacedUntil)).Bind(2, exchange.replaced).Step();
  return exchange.ranking ? ReadRanking(exchange) : Ranking{};
}

RankingStore::Ranking SqliteRankingStore::ReadRanking(const Exchange& exchange) {
  Ranking ranking;
  ranking.mine.uid = exchange.uid;
  Statement mine(*this, kMyScore);
  if (mine.Bind(1, exchange.stage).Bind(2, exchange.uid).Step()) {
    ranking.mine.score = mine.Int(0);
    ranking.mine.name = mine.Text(1);
    Statement above(*this, kRankAbove);
    above.Bind(1, exchange.stage).Bind(2, ranking.mine.score).Bind(3, exchange.uid).Step();
    ranking.mine.rank = above.Int(0) + 1;
  }
  if (exchange.onlyMine) return ranking;
  Statement top(*this, kTop);
  top.Bind(1, exchange.stage).Bind(2, static_cast<int64_t>(exchange.rows));
  // The rank is the row's place in the list, taken before it is added: the first row finds size 0
  // and gets 1.
  while (top.Step())
    ranking.top.push_back({static_cast<int64_t>(ranking.top.size()) + 1, top.Int(0), top.Text(1), top.Int(2)});
  return ranking;
}

std::optional<int64_t> SqliteRankingStore::TokenOwner(const std::string& digest) {
  std::lock_guard lock(mutex_);
  Statement owner(*this, kTokenOwner);
  if (!owner.Bind(1, digest).Bind(2, Millis(Clock::now())).Step()) return std::nullopt;
  return owner.Int(0);
}

bool SqliteRankingStore::Healthy() {
  std::lock_guard lock(mutex_);
  try {
    // Only whether the query runs matters here, not whether it finds a row.
    Statement(*this, kSelectLogin).Bind(1, 0).Step();
    return true;
  } catch (const StoreError&) {
    return false;
  }
}

std::vector<int64_t> SqliteRankingStore::AddPlayers(const std::vector<std::string>& names) {
  std::lock_guard lock(mutex_);
  return InTransaction([&] {
    std::vector<int64_t> uids;
    for (const std::string& name : names) {
      Statement(*this, kInsertPlayer).Bind(1, name).Bind(2, 1).Step();
      uids.push_back(sqlite3_last_insert_rowid(db_));
    }
    return uids;
  });
}

void SqliteRankingStore::PutScores(const std::vector<ScorePut>& puts) {
  std::lock_guard lock(mutex_);
  InTransaction([&] {
    for (const ScorePut& put : puts) PutScore(put);
    return 0;
  });
}
