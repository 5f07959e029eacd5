/*
 * Picks the ranking engine by the prefix of a spec string and gives the caller sole ownership of
 * it; an unknown prefix or unusable Redis address ends in StoreError.
 */
#include "tools/RankingStore.h"

#include <cstdlib>

#include "tools/RedisRankingStore.h"
#include "tools/SqliteRankingStore.h"

std::unique_ptr<RankingStore> RankingStore::Open(const std::string& spec) {
  if (spec.starts_with("sqlite:")) return std::make_unique<SqliteRankingStore>(spec.substr(7));
  if (spec.starts_with("redis://")) {
    std::string address = spec.substr(8);
    // "?replicas=N": a write is answered once N replicas have it.
    int replicas = 0;
    // Cut off first, so that a slash before it becomes the last character: "h:7000/?replicas=2"
    // shrinks to "h:7000/", then "h:7000", then host "h" with port 7000.
    if (size_t query = address.find("?replicas="); query != std::string::npos) {
      replicas = std::atoi(address.c_str() + query + 10);
      address.resize(query);
    }
    if (!address.empty() && address.back() == '/') address.pop_back();
    size_t colon = address.rfind(':');
    int port = 6379;
    if (colon != std::string::npos) {
      // stoi throws its own exceptions on an empty or overflowing number; callers are promised
      // StoreError.
      try {
        port = std::stoi(address.substr(colon + 1));
      } catch (const std::exception&) {
        throw StoreError("not a port in " + spec);
      }
      address.resize(colon);
    }
    if (address.empty() || port <= 0 || port > 65535) throw StoreError("not a Redis address: " + spec);
    return std::make_unique<RedisRankingStore>(address, port, replicas);
  }
  throw StoreError("unknown store " + spec + " (sqlite:PATH or redis://HOST:PORT)");
}
