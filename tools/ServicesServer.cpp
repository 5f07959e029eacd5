#include "tools/ServicesServer.h"

#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>

#include "tools/ServiceMetrics.h"

namespace {

// The metrics' name for what a path asks.
std::string EndpointOf(const std::string& path) {
  // Unknown paths all become "other", so clients cannot grow the metrics with paths they make up.
  for (const char* name : {"autojoin", "get", "put"})
    if (path == std::string("/realrank/v1/") + name) return name;
  if (path == "/veltod/get") return "houseads";
  if (path.starts_with("/media/")) return "media";
  if (path == "/healthz" || path == "/metrics") return path.substr(1);
  return "other";
}

}  // namespace

struct ServicesServer::Impl {
  Settings settings;
  httplib::Server server;
  // Built from settings, so it must stay declared after it: members are initialized in the order
  // of declaration.
  RateLimiter perAddress{settings.perAddress};
  ServiceMetrics metrics;

  explicit Impl(Settings s) : settings(std::move(s)) {}

  void Log(const httplib::Request& in, int status, const std::string& result, double seconds) {
    if (!settings.log) return;
    // The path only: bodies carry tokens and keys, and no query is read.
    std::fprintf(settings.log, "%s %s -> %d %s %.2f ms\n", in.method.c_str(), in.path.c_str(), status, result.c_str(),
                 seconds * 1000);
    std::fflush(settings.log);
  }
  void AddCors(const httplib::Request& in, httplib::Response& out) const {
    std::string origin = in.get_header_value("Origin");
    // The error handler can call this a second time for the same answer, and set_header would add
    // a duplicate; hence the check for a header already there.
    if (origin.empty() || !OriginAllowed(settings.corsOrigins, origin) || out.has_header("Access-Control-Allow-Origin"))
      return;
    out.set_header("Access-Control-Allow-Origin", origin);
    // Tells caches that the answer depends on the asking origin.
    out.set_header("Vary", "Origin");
  }
};

ServicesServer::ServicesServer(Settings settings) : impl_(std::make_unique<Impl>(std::move(settings))) {
  int threads = impl_->settings.threads;
  // The server calls this when it starts listening and owns the pool it gets; the thread count is
  // therefore captured by value.
  impl_->server.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
  impl_->server.set_payload_max_length(kMaxBodyBytes);
  // Only SO_REUSEADDR (a restart binds at once): not SO_REUSEPORT, with
  // which a second service would share the port of one already running.
  impl_->server.set_socket_options([](socket_t socket) {
    int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  // Answers are small: sent at once, not held back for more to send.
  impl_->server.set_tcp_nodelay(true);
  // None kept (0): every answer says "Connection: close", so that no client
  // sends into a connection the server is closing.
  int keepAlive = impl_->settings.keepAliveSeconds;
  impl_->server.set_keep_alive_max_count(keepAlive > 0 ? 10000 : 1);
  impl_->server.set_keep_alive_timeout(std::max(keepAlive, 1));
  impl_->server.set_read_timeout(5, 0);
  impl_->server.set_write_timeout(5, 0);
}

ServicesServer::~ServicesServer() { Stop(); }

bool ServicesServer::OriginAllowed(const std::vector<std::string>& patterns, const std::string& origin) {
  for (const std::string& pattern : patterns) {
    if (pattern == origin) return true;
    if (!pattern.ends_with(":*")) continue;
    std::string stem = pattern.substr(0, pattern.size() - 1);
    // The min keeps substr from throwing when the origin is shorter than the stem.
    std::string port = origin.substr(std::min(origin.size(), stem.size()));
    if (origin.starts_with(stem) && !port.empty() && port.size() <= 5 &&
        port.find_first_not_of("0123456789") == std::string::npos)
      return true;
  }
  return false;
}

// Returns the bound port, which for port 0 is the one the system picked, or -1 on failure.
int ServicesServer::Bind(const std::string& host, int port) {
  if (port == 0) return impl_->server.bind_to_any_port(host);
  return impl_->server.bind_to_port(host, port) ? port : -1;
}

// Needs a successful Bind first. The handlers hold references to services and store, so both must
// outlive this call.
void ServicesServer::Listen(StandInServices& services, RankingStore& store) {
  Impl& impl = *impl_;
  auto serve = [&impl, &services, &store](const httplib::Request& in, httplib::Response& out) {
    auto start = std::chrono::steady_clock::now();
    std::string endpoint = EndpointOf(in.path);
    StandInServices::Reply reply;
    impl.AddCors(in, out);
    if (in.method == "OPTIONS") {
      // The browser asks before a PUT with a JSON body.
      reply = StandInServices::Reply(204, "", "text/plain");
      out.set_header("Access-Control-Allow-Methods", "GET, PUT, OPTIONS");
      out.set_header("Access-Control-Allow-Headers", "Content-Type");
      out.set_header("Access-Control-Max-Age", "600");
    } else if (in.method == "GET" && endpoint == "healthz") {
      // Health and metrics come before the address limit, so probes use up no tokens and are not
      // refused.
      bool healthy = store.Healthy();
      reply = StandInServices::Reply(healthy ? 200 : 503, healthy ? "ok\n" : "store unreachable\n", "text/plain",
                                     healthy ? "ok" : "503");
    } else if (in.method == "GET" && endpoint == "metrics") {
      reply = StandInServices::Reply(200, impl.metrics.Text(), "text/plain; version=0.0.4");
    } else if (!impl.perAddress.Allow(in.remote_addr)) {
      // The refusal travels as HTTP 200 with the code in the body; the last argument makes the
      // metrics count it as 429.
      reply = StandInServices::Reply(200, R"({"error":429})", "application/json; charset=UTF-8", "429");
    } else {
      reply = services.Handle(in.method, in.path, in.body);
    }
    if (!reply.storeFailure.empty()) {
      impl.metrics.CountStoreError();
      if (impl.settings.log) std::fprintf(impl.settings.log, "store error: %s\n", reply.storeFailure.c_str());
    }
    out.status = reply.status;
    if (!reply.body.empty()) out.set_content(reply.body, reply.contentType.c_str());
    // Covers the work up to here, not the sending of the answer.
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    impl.metrics.Count(endpoint, reply.result, seconds);
    impl.Log(in, reply.status, reply.result, seconds);
  };
  impl.server.Get(".*", serve);
  impl.server.Put(".*", serve);
  impl.server.Options(".*", serve);
  impl.server.Post(".*", serve);
  impl.server.Delete(".*", serve);
  // What the server answers by itself (a body over the limit, a broken
  // request) gets the game's error form and CORS too.
  impl.server.set_error_handler(
      httplib::Server::HandlerWithResponse([&impl](const httplib::Request& in, httplib::Response& out) {
        impl.AddCors(in, out);
        // An error status set by the handler above, such as the 503 of healthz, also arrives here.
        // Its body shows that it was already counted and logged, so it stays as it is.
        if (!out.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        std::string code = std::to_string(out.status);
        out.set_content("{\"error\":" + code + "}", "application/json; charset=UTF-8");
        // No start time is known here, so the request counts as 0 seconds: it raises every latency
        // bucket but not the sum.
        impl.metrics.Count(EndpointOf(in.path), code, 0);
        impl.Log(in, out.status, code, 0);
        return httplib::Server::HandlerResponse::Handled;
      }));
  impl.server.listen_after_bind();
}

// Makes a blocked Listen return, so it has to be called from another thread or a signal path.
void ServicesServer::Stop() { impl_->server.stop(); }

bool ServicesServer::Running() const { return impl_->server.is_running(); }
