// Whether this build may start threads of its own. The desktop's may; the
// browser's runs on the page's one thread (threads there need cross-origin
// isolation and every library rebuilt for them), so the writers that use a
// thread on the desktop write in place there.
#pragma once

namespace engine {

class Threads {
 public:
  static bool Available();
};

}  // namespace engine
