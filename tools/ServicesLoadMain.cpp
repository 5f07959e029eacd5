// services-load: measures globelle-services under load (tools/load-services
// runs it for each store and size). Two steps:
//
//   services-load fill --store SPEC --players N --puts M
//     puts N players into an empty store, each with a total score, and then
//     M - N more score puts spread over the total and the stages;
//   services-load drive --port P --players N [--clients C] [--seconds S] [--label TEXT]
//     joins C clients as filled players at the service on 127.0.0.1:P, then
//     for each of put, get-rank and get-page has them all send as fast as
//     their answers come for S seconds, then one client alone asks for its
//     rank (rank-1), and prints a table row per kind: answers a second,
//     p50 / p99 / max latency, failed answers.
//
// Bounded: at most 2,000,000 players, 20,000,000 puts, 256 clients and 60
// seconds a kind; it talks to 127.0.0.1 only.
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/Json.h"
#include "settings/BuildSettings.h"
#include "tools/RankingStore.h"
#include "tools/StandInServices.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Flags {
  std::string store, label = "-";
  long long players = 0, puts = 0;
  int port = 0, clients = 64, seconds = 10;
};

int Fill(const Flags& flags) {
  auto started = Clock::now();
  std::unique_ptr<RankingStore> store = RankingStore::Open(flags.store);
  std::vector<int64_t> maxScores = StandInServices::MaxScores(GLOBELLE_SERVICES_STAGES);
  std::mt19937_64 random(42);
  std::vector<int64_t> uids;
  constexpr size_t kPiece = 50000;
  for (long long done = 0; done < flags.players;) {
    std::vector<std::string> names;
    for (; done < flags.players && names.size() < kPiece; ++done) names.push_back("player" + std::to_string(done));
    std::vector<int64_t> added = store->AddPlayers(names);
    uids.insert(uids.end(), added.begin(), added.end());
  }
  std::vector<RankingStore::ScorePut> puts;
  for (long long i = 0; i < flags.puts; ++i) {
    // Every player first has a total; then the stages and the total at random.
    int stage = i < flags.players ? 0 : static_cast<int>(random() % maxScores.size());
    int64_t uid = i < flags.players ? uids[static_cast<size_t>(i)] : uids[random() % uids.size()];
    puts.push_back({uid, stage, static_cast<int64_t>(random() % static_cast<uint64_t>(maxScores[stage] + 1))});
    if (puts.size() == kPiece || i + 1 == flags.puts) store->PutScores(std::exchange(puts, {}));
  }
  std::printf("filled %s: %lld players, %lld puts in %.1f s\n", flags.store.c_str(), flags.players, flags.puts,
              std::chrono::duration<double>(Clock::now() - started).count());
  return 0;
}

// One client: a player of the filled store, its connection kept open.
struct Client {
  std::unique_ptr<httplib::Client> http;
  int64_t uid = 0;
  std::string token;
  std::vector<double> latencies;
  long long failed = 0;

  engine::Json Send(const std::string& endpoint, engine::Json request) {
    request["encrypt"] = 0;
    request["version"] = 1;
    request["game"] = BuildSettings::RankGameCode;
    request["idx"] = uid;
    auto start = Clock::now();
    auto reply = http->Put(("/realrank/v1/" + endpoint).c_str(), request.dump(), "application/json; charset=UTF-8");
    latencies.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    engine::Json answer = reply ? engine::Json::parse(reply->body, nullptr, false) : engine::Json();
    if (!answer.is_object() || answer.value("error", -1) != 0) {
      ++failed;
      return answer;
    }
    if (answer.contains("token")) token = answer["token"];
    return answer;
  }
};

double Percentile(std::vector<double>& values, double p) {
  if (values.empty()) return 0;
  size_t at = std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())));
  std::nth_element(values.begin(), values.begin() + static_cast<long>(at), values.end());
  return values[at];
}

int Drive(const Flags& flags) {
  std::vector<int64_t> maxScores = StandInServices::MaxScores(GLOBELLE_SERVICES_STAGES);
  std::vector<Client> clients(static_cast<size_t>(flags.clients));
  std::mt19937_64 random(7);
  for (Client& client : clients) {
    client.http = std::make_unique<httplib::Client>("127.0.0.1", flags.port);
    client.http->set_keep_alive(true);
    client.http->set_tcp_nodelay(true);
    client.http->set_read_timeout(10, 0);
    client.uid = RankingStore::kFirstUid + static_cast<int64_t>(random() % static_cast<uint64_t>(flags.players));
    engine::Json joined = client.Send("autojoin", {{"token", BuildSettings::RankGameKey}, {"userid", "load"}});
    if (!joined.contains("token")) {
      std::fprintf(stderr, "services-load: a client could not join: %s\n", joined.dump().c_str());
      return 1;
    }
  }
  struct Kind {
    const char* name;
    const char* endpoint;
    bool onlyMine;
    // All clients at once, or the first alone: what a rank question costs
    // when it does not wait behind 63 others.
    bool alone;
  };
  for (const Kind& kind : {Kind{"put", "put", true, false}, Kind{"get-rank", "get", true, false},
                           Kind{"get-page", "get", false, false}, Kind{"rank-1", "get", true, true}}) {
    for (Client& client : clients) client.latencies.clear(), client.failed = 0;
    auto end = Clock::now() + std::chrono::seconds(flags.seconds);
    std::vector<std::thread> threads;
    for (size_t c = 0; c < (kind.alone ? 1 : clients.size()); ++c)
      threads.emplace_back([&, c] {
        Client& client = clients[c];
        std::mt19937_64 own(c);
        while (Clock::now() < end) {
          engine::Json request = {{"token", client.token}, {"stage", 0}, {"onlymyrank", kind.onlyMine ? 1 : 0}};
          if (std::strcmp(kind.name, "put") == 0)
            request["score"] = static_cast<int64_t>(own() % static_cast<uint64_t>(maxScores[0] + 1));
          client.Send(kind.endpoint, request);
        }
      });
    for (std::thread& thread : threads) thread.join();
    std::vector<double> all;
    long long failed = 0;
    for (Client& client : clients) {
      all.insert(all.end(), client.latencies.begin(), client.latencies.end());
      failed += client.failed;
    }
    double count = static_cast<double>(all.size());
    double p50 = Percentile(all, 0.50), p99 = Percentile(all, 0.99);
    double max = all.empty() ? 0 : *std::max_element(all.begin(), all.end());
    std::printf("| %-16s | %9lld | %-8s | %9.0f | %7.2f | %7.2f | %8.2f | %6lld |\n", flags.label.c_str(),
                flags.players, kind.name, count / flags.seconds, p50 * 1000, p99 * 1000, max * 1000, failed);
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || (std::strcmp(argv[1], "fill") && std::strcmp(argv[1], "drive"))) {
    std::fprintf(stderr,
                 "usage: services-load fill --store SPEC --players N --puts M\n"
                 "       services-load drive --port P --players N [--clients C] [--seconds S] [--label TEXT]\n");
    return 2;
  }
  Flags flags;
  for (int i = 2; i + 1 < argc; i += 2) {
    std::string flag = argv[i];
    const char* value = argv[i + 1];
    if (flag == "--store")
      flags.store = value;
    else if (flag == "--label")
      flags.label = value;
    else if (flag == "--players")
      flags.players = std::atoll(value);
    else if (flag == "--puts")
      flags.puts = std::atoll(value);
    else if (flag == "--port")
      flags.port = std::atoi(value);
    else if (flag == "--clients")
      flags.clients = std::atoi(value);
    else if (flag == "--seconds")
      flags.seconds = std::atoi(value);
    else {
      std::fprintf(stderr, "services-load: unknown flag %s\n", flag.c_str());
      return 2;
    }
  }
  if (flags.players < 1 || flags.players > 2000000 || flags.puts > 20000000 || flags.clients < 1 ||
      flags.clients > 256 || flags.seconds < 1 || flags.seconds > 60) {
    std::fprintf(stderr,
                 "services-load: out of bounds (players 1..2000000, puts ..20000000, clients 1..256, "
                 "seconds 1..60)\n");
    return 2;
  }
  // Only a store on this machine is filled.
  if (!flags.store.empty() && !flags.store.starts_with("sqlite:") && !flags.store.starts_with("redis://127.0.0.1:")) {
    std::fprintf(stderr, "services-load: only sqlite: or redis://127.0.0.1:PORT\n");
    return 2;
  }
  try {
    return std::strcmp(argv[1], "fill") == 0 ? Fill(flags) : Drive(flags);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "services-load: %s\n", error.what());
    return 1;
  }
}
