// globelle-services: the ranking and house-ad services on 127.0.0.1, for
// playing and trying the game on a developer's machine.
//
//   globelle-services [--port N] [--media DIR]
//
// The port defaults to the one the development build settings name; 0 picks
// a free one. It prints the address it listens on and serves until stopped.
#include <httplib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "settings/BuildSettings.h"
#include "tools/StandInServices.h"

namespace {

int DefaultPort() {
  std::string origin = BuildSettings::RankServer;
  size_t colon = origin.rfind(':');
  int port = colon == std::string::npos ? 0 : std::atoi(origin.c_str() + colon + 1);
  return port > 0 ? port : 8765;
}

}  // namespace

int main(int argc, char** argv) {
  int port = DefaultPort();
  std::string media = GLOBELLE_STAND_IN_MEDIA;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--port") && i + 1 < argc) {
      port = std::atoi(argv[++i]);
    } else if (!std::strcmp(argv[i], "--media") && i + 1 < argc) {
      media = argv[++i];
    } else {
      std::fprintf(stderr, "usage: globelle-services [--port N] [--media DIR]\n");
      return std::strcmp(argv[i], "--help") ? 2 : 0;
    }
  }

  httplib::Server server;
  int bound = port == 0 ? server.bind_to_any_port("127.0.0.1") : (server.bind_to_port("127.0.0.1", port) ? port : -1);
  if (bound < 0) {
    std::fprintf(stderr, "globelle-services: cannot listen on 127.0.0.1:%d (is it running already?)\n", port);
    return 1;
  }
  std::string origin = "http://127.0.0.1:" + std::to_string(bound);
  StandInServices services({origin, media, BuildSettings::RankGameKey, BuildSettings::HouseAdAppKey});
  auto serve = [&services](const httplib::Request& in, httplib::Response& out) {
    StandInServices::Reply reply = services.Handle(in.method, in.path, in.body);
    out.status = reply.status;
    out.set_content(reply.body, reply.contentType.c_str());
    std::printf("%s %s -> %d\n", in.method.c_str(), in.path.c_str(), reply.status);
    std::fflush(stdout);
  };
  server.Get(".*", serve);
  server.Put(".*", serve);
  std::printf("globelle-services: ranking %s/realrank/v1/, house ads %s/veltod/get, media from %s\n", origin.c_str(),
              origin.c_str(), media.c_str());
  std::printf("globelle-services: listening on %s (Ctrl+C stops it)\n", origin.c_str());
  std::fflush(stdout);
  server.listen_after_bind();
  return 0;
}
