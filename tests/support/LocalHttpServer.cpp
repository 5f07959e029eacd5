/*
 * Wraps an httplib server behind a private implementation: the constructor takes the port, On
 * hangs a handler on a path, and Start runs the accept loop on a thread that the destructor stops
 * and joins. Requests go from the server's threads into a list under a mutex, and tests read
 * copies of that list.
 */
#include "tests/support/LocalHttpServer.h"

#include <httplib.h>

#include <cctype>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace testing_support {

struct LocalHttpServer::Impl {
  httplib::Server server;
  std::thread thread;
  int port = -1;
  mutable std::mutex mutex;
  std::vector<Request> received;
};

LocalHttpServer::LocalHttpServer() : impl_(std::make_unique<Impl>()) {
  // Bound here and not in Start, so Url and Port are already right while handlers are being
  // registered.
  impl_->port = impl_->server.bind_to_any_port("127.0.0.1");
  if (impl_->port < 0) throw std::runtime_error("the local HTTP server cannot bind a port on 127.0.0.1");
}

LocalHttpServer::~LocalHttpServer() {
  impl_->server.stop();
  // Without Start there is no thread to join; destroying a thread that is still joinable would
  // terminate the process.
  if (impl_->thread.joinable()) impl_->thread.join();
}

void LocalHttpServer::On(const std::string& path, Handler handler) {
  auto serve = [this, handler](const httplib::Request& in, httplib::Response& out) {
    Request request{in.method, in.path, {}, in.body};
    for (const auto& [name, value] : in.headers) {
      std::string lower = name;
      // tolower is undefined for negative values, hence the cast of a possibly signed char.
      for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
      request.headers[lower] = value;
    }
    {
      // Recorded before the handler runs, so a test that has its reply finds the request in
      // Received. The lock ends with this block, so a handler can call Received without a
      // deadlock.
      std::lock_guard lock(impl_->mutex);
      impl_->received.push_back(request);
    }
    Reply reply = handler(request);
    out.status = reply.status;
    out.set_content(reply.body, reply.contentType.c_str());
  };
  impl_->server.Get(path, serve);
  impl_->server.Put(path, serve);
  impl_->server.Post(path, serve);
  impl_->server.Delete(path, serve);
}

void LocalHttpServer::Start() {
  impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
  // stop() only reaches a server that runs, so the destructor must not come
  // before the loop has started.
  while (!impl_->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

std::string LocalHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(impl_->port) + path;
}

int LocalHttpServer::Port() const { return impl_->port; }

std::vector<LocalHttpServer::Request> LocalHttpServer::Received() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->received;
}

}  // namespace testing_support
