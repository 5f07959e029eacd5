#include "engine/crypto/Sha1.h"

#include <openssl/evp.h>

#include "engine/core/Log.h"

namespace engine {

std::string Sha1::HexDigest(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha1(), nullptr) != 1) {
    // Only a broken crypto library gets here; an empty digest never matches a
    // stored check value, so callers fall back to their defaults.
    Log::Error("SHA-1 is not available from the crypto library");
    return {};
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    hex.push_back(kHex[digest[i] >> 4]);
    hex.push_back(kHex[digest[i] & 0x0f]);
  }
  return hex;
}

}  // namespace engine
