#include <gtest/gtest.h>

#include <string>

#include "engine/crypto/Sha1.h"

using engine::Sha1;

// The test vectors published with FIPS 180.
TEST(Sha1Test, MatchesThePublishedVectors) {
  struct Case {
    std::string message;
    const char* digest;
  };
  const Case cases[] = {
      {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
  };
  for (const Case& c : cases) EXPECT_EQ(Sha1::HexDigest(c.message), c.digest) << c.message.substr(0, 20);
}

TEST(Sha1Test, HashesEveryByteIncludingZeros) {
  // A digest over a C string would stop at the first zero byte.
  EXPECT_NE(Sha1::HexDigest(std::string("a\0b", 3)), Sha1::HexDigest("a"));
  EXPECT_EQ(Sha1::HexDigest(std::string("\0", 1)), "5ba93c9db0cff93f52b521d7420e43f6eda2784f");
}
