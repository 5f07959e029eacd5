// The ranking in a Redis server that any number of service instances share:
//   globelle:uid              the last id handed out (INCR: never one twice)
//   globelle:player:<uid>     a hash: name, logins
//   globelle:rank:<stage>     a sorted set per ranking, 0 the total; ZADD GT
//                             keeps a player's best, ZREVRANK and ZREVRANGE
//                             answer ranks and pages in O(log N)
//   globelle:token:<digest>   the owner's uid, expiring with the token
// How much an acknowledged write survives is the server's AOF setting
// (docs/SERVICES.md).
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tools/RankingStore.h"

struct redisContext;
struct redisReply;

class RedisRankingStore : public RankingStore {
 public:
  // Connects once to find out that the server is there. With `replicas`
  // above 0 a write is acknowledged only once that many replicas have it
  // too (WAIT), so that a failover to one of them loses no answered put; a
  // write they do not confirm within half a second fails as StoreError.
  RedisRankingStore(std::string host, int port, int replicas = 0);
  ~RedisRankingStore() override;
  RedisRankingStore(const RedisRankingStore&) = delete;
  RedisRankingStore& operator=(const RedisRankingStore&) = delete;

  Joined Join(int64_t uid, const std::string& name) override;
  Ranking Answer(const Exchange& exchange) override;
  std::optional<int64_t> TokenOwner(const std::string& digest) override;
  bool Healthy() override;
  std::vector<int64_t> AddPlayers(const std::vector<std::string>& names) override;
  void PutScores(const std::vector<ScorePut>& puts) override;

 private:
  struct FreeReply {
    void operator()(redisReply* reply) const;
  };
  using Reply = std::unique_ptr<redisReply, FreeReply>;
  using Command = std::vector<std::string>;

  // Sends the commands in one round trip and returns their replies in order;
  // StoreError on a lost connection or an error reply.
  std::vector<Reply> Run(const std::vector<Command>& commands);
  // Run, then the replicas' confirmation when it is asked for.
  std::vector<Reply> Write(std::vector<Command> commands);
  redisContext* Take();
  void Give(redisContext* context);

  std::string host_;
  int port_;
  int replicas_;
  // Connections not in use; each request thread takes one.
  std::mutex mutex_;
  std::vector<redisContext*> idle_;
};
