// SHA-1 digests (FIPS 180-4) in plain C++.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class Sha1 {
 public:
  // The digest of the bytes as 40 lower-case hexadecimal digits.
  static std::string HexDigest(std::string_view bytes);
};

}  // namespace engine
