/*
 * Turns each store call into a list of commands sent down a pooled hiredis connection. The public
 * methods build the commands and hand them to Run, which takes a connection, pipelines and gives
 * it back, or to Write, which also waits for the replicas. Replies come in command order, so
 * callers read them by index. Threads share the idle list, which mutex_ guards in Take and Give; a
 * connection in use belongs to one call.
 */
#include "tools/RedisRankingStore.h"

#include <hiredis/hiredis.h>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

const std::string kUidKey = "globelle:uid";

std::string PlayerKey(int64_t uid) { return "globelle:player:" + std::to_string(uid); }
std::string RankKey(int stage) { return "globelle:rank:" + std::to_string(stage); }
std::string TokenKey(const std::string& digest) { return "globelle:token:" + digest; }

// Equal scores come out of ZREVRANGE in the members' reverse byte order, so a
// member is the uid counted down from a fixed top, in fixed width: the
// earlier player sorts higher and wins the tie.
constexpr int64_t kMemberTop = 999999999999999;
// Uid 1 becomes 999999999999998 and uid 2 becomes 999999999999997, so uid 1 comes first in reverse
// order. Padding to 15 digits makes byte order equal numeric order, for uids from 0 to kMemberTop.
std::string Member(int64_t uid) {
  char text[24];
  std::snprintf(text, sizeof text, "%015lld", static_cast<long long>(kMemberTop - uid));
  return text;
}
int64_t MemberUid(const char* member) { return kMemberTop - std::stoll(member); }

int64_t MillisFromNow(RankingStore::Clock::time_point until) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - RankingStore::Clock::now()).count();
  // A time already past gives 1, because SET refuses a PX that is not positive; the key then
  // expires almost at once.
  return std::max<int64_t>(left, 1);
}

// Other reply types, such as nil for a missing key, give an empty string, on which std::stoll
// would throw: check the type before parsing a number.
std::string Text(const redisReply* reply) {
  return reply->type == REDIS_REPLY_STRING || reply->type == REDIS_REPLY_STATUS ? std::string(reply->str, reply->len)
                                                                                : "";
}

// Pipelines are cut into pieces of this many commands when filling in bulk.
constexpr size_t kBulkPiece = 10000;

}  // namespace

void RedisRankingStore::FreeReply::operator()(redisReply* reply) const { freeReplyObject(reply); }

RedisRankingStore::RedisRankingStore(std::string host, int port, int replicas)
    : host_(std::move(host)), port_(port), replicas_(replicas) {
  // The connection opened as a test stays in the idle list for the first request.
  Give(Take());
}

// Reaches only idle connections, so every call must have returned before the store is destroyed.
RedisRankingStore::~RedisRankingStore() {
  for (redisContext* context : idle_) redisFree(context);
}

// The caller owns the connection until Give or redisFree. The lock ends before connecting, so a
// slow connect does not hold up other threads.
redisContext* RedisRankingStore::Take() {
  {
    std::lock_guard lock(mutex_);
    if (!idle_.empty()) {
      redisContext* context = idle_.back();
      idle_.pop_back();
      return context;
    }
  }
  redisContext* context = redisConnectWithTimeout(host_.c_str(), port_, timeval{1, 0});
  if (!context || context->err) {
    // The message lives inside the context, so it is copied before the context is freed.
    std::string why = context ? context->errstr : "out of memory";
    if (context) redisFree(context);
    throw StoreError("redis " + host_ + ":" + std::to_string(port_) + ": " + why);
  }
  // A read or write that blocks fails after 2 s, which leaves room for the 500 ms WAIT may take.
  redisSetTimeout(context, timeval{2, 0});
  return context;
}

void RedisRankingStore::Give(redisContext* context) {
  std::lock_guard lock(mutex_);
  idle_.push_back(context);
}

std::vector<RedisRankingStore::Reply> RedisRankingStore::Run(const std::vector<Command>& commands) {
  redisContext* context = Take();
  std::vector<Reply> replies;
  std::string failure;
  for (const Command& command : commands) {
    std::vector<const char*> argv;
    std::vector<size_t> lengths;
    for (const std::string& word : command) {
      argv.push_back(word.data());
      lengths.push_back(word.size());
    }
    // This only fills the output buffer; the first redisGetReply below sends it. Explicit lengths
    // let a name hold spaces or zero bytes.
    redisAppendCommandArgv(context, static_cast<int>(argv.size()), argv.data(), lengths.data());
  }
  for (size_t i = 0; i < commands.size(); ++i) {
    void* reply = nullptr;
    if (redisGetReply(context, &reply) != REDIS_OK || !reply) {
      // The connection is in an unknown state: it is not used again.
      std::string why = context->errstr;
      redisFree(context);
      throw StoreError("redis: " + why);
    }
    replies.emplace_back(static_cast<redisReply*>(reply));
    // An error reply leaves the connection usable, but the remaining replies must still be read,
    // or the next user of the connection would get them. The other commands may have taken effect:
    // a pipeline is no transaction.
    if (replies.back()->type == REDIS_REPLY_ERROR && failure.empty()) failure = Text(replies.back().get());
  }
  Give(context);
  if (!failure.empty()) throw StoreError("redis: " + failure);
  return replies;
}

std::vector<RedisRankingStore::Reply> RedisRankingStore::Write(std::vector<Command> commands) {
  if (replicas_ <= 0) return Run(commands);
  // WAIT counts the replicas that have every write of this connection so
  // far: the commands before it in the same round trip among them.
  commands.push_back({"WAIT", std::to_string(replicas_), "500"});
  auto replies = Run(commands);
  // WAIT answers with the number of replicas that confirmed, which may be too few once its time is
  // up. The server keeps the writes even when this throws, so a repeated Join can count a login
  // twice.
  long long confirmed = replies.back()->integer;
  if (confirmed < replicas_)
    throw StoreError("redis: " + std::to_string(confirmed) + " of " + std::to_string(replicas_) +
                     " replicas have the write");
  // Without WAIT's reply the indexes match the caller's own commands again.
  replies.pop_back();
  return replies;
}

RankingStore::Joined RedisRankingStore::Join(int64_t uid, const std::string& name) {
  // A uid that is zero, negative or unknown falls through to a fresh one.
  if (uid > 0 && Run({{"EXISTS", PlayerKey(uid)}})[0]->integer == 1) {
    auto replies = Write({{"HSET", PlayerKey(uid), "name", name}, {"HINCRBY", PlayerKey(uid), "logins", "1"}});
    return Joined{uid, static_cast<int>(replies[1]->integer)};
  }
  // NX sets the counter only when it is absent, so the first INCR yields kFirstUid and later ones
  // continue from the stored value.
  auto ids = Write({{"SET", kUidKey, std::to_string(kFirstUid - 1), "NX"}, {"INCR", kUidKey}});
  int64_t fresh = ids[1]->integer;
  Write({{"HSET", PlayerKey(fresh), "name", name, "logins", "1"}});
  return Joined{fresh, 1};
}

RankingStore::Ranking RedisRankingStore::Answer(const Exchange& exchange) {
  std::string key = RankKey(exchange.stage), member = Member(exchange.uid);
  // The writes and the ranking in one round trip: with appendfsync always
  // the answer waits for one write of the AOF, shared with every other
  // request the server took in the same turn.
  std::vector<Command> commands;
  if (exchange.score) commands.push_back({"ZADD", key, "GT", std::to_string(*exchange.score), member});
  if (!exchange.token.empty())
    commands.push_back({"SET", TokenKey(exchange.token), std::to_string(exchange.uid), "PX",
                        std::to_string(MillisFromNow(exchange.tokenUntil))});
  if (!exchange.replaced.empty())
    commands.push_back(
        {"PEXPIRE", TokenKey(exchange.replaced), std::to_string(MillisFromNow(exchange.replacedUntil)), "LT"});
  // Counts the writes and so marks where the ranking's replies begin: after a score and a new
  // token it is 2, with the rank at 2, score at 3, name at 4 and page at 5. The writes go first so
  // that the ranking includes the new score.
  size_t first = commands.size();
  if (exchange.ranking) {
    commands.push_back({"ZREVRANK", key, member});
    commands.push_back({"ZSCORE", key, member});
    commands.push_back({"HGET", PlayerKey(exchange.uid), "name"});
    // ZREVRANGE includes its end, so 10 rows are 0 to 9. It reads -1 as the last member, so rows
    // must be at least 1.
    if (!exchange.onlyMine)
      commands.push_back({"ZREVRANGE", key, "0", std::to_string(exchange.rows - 1), "WITHSCORES"});
  }
  auto replies = first > 0 ? Write(commands) : Run(commands);

  Ranking ranking;
  ranking.mine.uid = exchange.uid;
  if (!exchange.ranking) return ranking;
  // ZREVRANK is nil for a player without a score, and the row then keeps its defaults. Redis
  // counts ranks from 0, hence the 1 added.
  if (replies[first]->type == REDIS_REPLY_INTEGER) {
    ranking.mine.rank = replies[first]->integer + 1;
    ranking.mine.score = std::stoll(Text(replies[first + 1].get()));
    ranking.mine.name = Text(replies[first + 2].get());
  }
  if (exchange.onlyMine) return ranking;
  const redisReply* page = replies[first + 3].get();
  // The page alternates member and score: elements 2 and 3 make the row of rank 2.
  for (size_t i = 0; i + 1 < page->elements; i += 2)
    ranking.top.push_back({static_cast<int64_t>(i / 2) + 1, MemberUid(page->element[i]->str), "",
                           std::stoll(Text(page->element[i + 1]))});
  // The page's names, in a second round trip.
  std::vector<Command> names;
  for (const Row& row : ranking.top) names.push_back({"HGET", PlayerKey(row.uid), "name"});
  if (names.empty()) return ranking;
  auto named = Run(names);
  for (size_t i = 0; i < ranking.top.size(); ++i) ranking.top[i].name = Text(named[i].get());
  return ranking;
}

std::optional<int64_t> RedisRankingStore::TokenOwner(const std::string& digest) {
  auto replies = Run({{"GET", TokenKey(digest)}});
  if (replies[0]->type != REDIS_REPLY_STRING) return std::nullopt;
  return std::stoll(Text(replies[0].get()));
}

bool RedisRankingStore::Healthy() {
  try {
    return Text(Run({{"PING"}})[0].get()) == "PONG";
  } catch (const StoreError&) {
    return false;
  }
}

std::vector<int64_t> RedisRankingStore::AddPlayers(const std::vector<std::string>& names) {
  auto ids =
      Run({{"SET", kUidKey, std::to_string(kFirstUid - 1), "NX"}, {"INCRBY", kUidKey, std::to_string(names.size())}});
  // INCRBY returns the last id of the reserved block: 3 names and a reply of 1002 give 1000 to
  // 1002.
  int64_t first = ids[1]->integer - static_cast<int64_t>(names.size()) + 1;
  std::vector<int64_t> uids;
  std::vector<Command> commands;
  for (size_t i = 0; i < names.size(); ++i) {
    uids.push_back(first + static_cast<int64_t>(i));
    commands.push_back({"HSET", PlayerKey(uids.back()), "name", names[i], "logins", "1"});
    // The exchange leaves the list empty for the next piece: 25000 names go out as 10000, 10000
    // and 5000.
    if (commands.size() == kBulkPiece || i + 1 == names.size()) Run(std::exchange(commands, {}));
  }
  return uids;
}

// A failure leaves the earlier pieces stored; putting everything again is harmless, since GT keeps
// the higher score.
void RedisRankingStore::PutScores(const std::vector<ScorePut>& puts) {
  std::vector<Command> commands;
  for (size_t i = 0; i < puts.size(); ++i) {
    commands.push_back({"ZADD", RankKey(puts[i].stage), "GT", std::to_string(puts[i].score), Member(puts[i].uid)});
    if (commands.size() == kBulkPiece || i + 1 == puts.size()) Run(std::exchange(commands, {}));
  }
}
