// globelle-services' request handling and HTTP in the test's process: on a
// free port of 127.0.0.1, in front of the store it is given, with the game's
// stage tables for its score bounds, no rate limits unless asked, and no
// request log. Stops with the test, finishing what is under way.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "settings/BuildSettings.h"
#include "tools/ServicesServer.h"
#include "tools/StandInServices.h"

class RunningService {
 public:
  static std::filesystem::path StageTables() {
    return std::filesystem::path(GLOBELLE_SOURCE_DIR) / "tests" / "data" / "services" / "Csv";
  }
  static StandInServices::Settings DefaultSettings() {
    StandInServices::Settings settings;
    std::filesystem::path source = GLOBELLE_SOURCE_DIR;
    settings.mediaDir = source / "tools" / "stand-in-media";
    // Two small stage tables: 5 stages; the total's best 4250, stage 1's 160.
    settings.maxScores = StandInServices::MaxScores(StageTables());
    settings.rankGameKey = "ZGV2LWtleS0xMjM0NTY3OA==";
    settings.houseAdAppKey = BuildSettings::HouseAdAppKey;
    settings.perPlayer = {};
    return settings;
  }
  static ServicesServer::Settings DefaultServer() {
    ServicesServer::Settings settings;
    settings.perAddress = {};
    settings.threads = 16;
    settings.keepAliveSeconds = 0;
    settings.log = nullptr;
    return settings;
  }

  explicit RunningService(RankingStore& store, StandInServices::Settings settings = DefaultSettings(),
                          ServicesServer::Settings server = DefaultServer())
      : server_(server) {
    port_ = server_.Bind("127.0.0.1", 0);
    settings.origin = Url("");
    settings.store = &store;
    services_ = std::make_unique<StandInServices>(settings);
    thread_ = std::thread([this, &store] { server_.Listen(*services_, store); });
    while (!server_.Running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~RunningService() {
    server_.Stop();
    thread_.join();
  }

  int Port() const { return port_; }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  StandInServices& Services() { return *services_; }

 private:
  ServicesServer server_;
  int port_ = 0;
  std::unique_ptr<StandInServices> services_;
  std::thread thread_;
};
