// How this platform moves HTTP requests: libcurl on the desktop, the
// browser's fetch in a page. HttpClient makes every check and words every
// result; a transport only reads addresses as its platform does, runs the
// transfers and says how each one ended.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/net/HttpClient.h"

namespace engine {

// How one transfer ended.
struct HttpOutcome {
  enum class Kind { Answered, TooLarge, TimedOut, NetworkError };
  Kind kind = Kind::Answered;
  // The answer's HTTP status; 0 when none arrived.
  long status = 0;
  // The status line's reason phrase, when the platform tells it.
  std::string reason{};
  std::string body{};
  // What went wrong, for NetworkError.
  std::string networkError{};
  // Where the answer came from, after any redirect the platform followed on
  // its own; empty when it is the address asked for.
  std::string landedUrl{};
};

class HttpTransport {
 public:
  using Id = uint64_t;

  // An address as this platform reads it, the reading a transfer to it
  // contacts: its scheme (without the colon), host, and the whole address.
  struct Address {
    std::string scheme, host, href;
  };
  // False when url is no absolute address.
  static bool Parse(const std::string& url, Address& address);

  HttpTransport();
  // Stops every transfer still running.
  ~HttpTransport();
  HttpTransport(const HttpTransport&) = delete;
  HttpTransport& operator=(const HttpTransport&) = delete;

  // Starts a request HttpClient has checked, to address as Parse read it;
  // an answer body over maxBody bytes ends it as TooLarge. The network
  // error when it cannot start, else empty.
  std::string Start(Id id, const HttpRequest& request, const Address& address, size_t maxBody);
  // Advances every transfer without waiting; ended runs for each one that
  // ended, which is then forgotten.
  void Advance(const std::function<void(Id, HttpOutcome)>& ended);

 private:
  struct Transfers;
  std::unique_ptr<Transfers> transfers_;
};

}  // namespace engine
