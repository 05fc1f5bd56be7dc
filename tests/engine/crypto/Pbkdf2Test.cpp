/*
 * Checks PBKDF2 with HMAC-SHA1 against published and independently computed keys, then checks
 * which parameters are refused. Derived keys are compared as lower-case hexadecimal text.
 */
#include "engine/crypto/Pbkdf2.h"

#include "Hex.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using crypto_test::ToHex;
using engine::crypto::AsBytes;
using engine::crypto::Bytes;
using engine::crypto::Pbkdf2;

// Password and salt are std::string because one case has zero bytes inside, where a C string would
// end early.
struct Vector {
  std::string password;
  std::string salt;
  int iterations;
  std::size_t length;
  const char* derived;
};

TEST(Pbkdf2Test, HmacSha1MatchesRfc6070) {
  using namespace std::string_literals;
  // RFC 6070 section 2, without the 16777216-iteration case (seconds of work
  // for no extra coverage).
  const Vector vectors[] = {
      {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
      {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
      {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
      {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
       "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
      {"pass\0word"s, "sa\0lt"s, 4096, 16, "56fa6aa75548099dcc37d7f03425e0c3"},
  };
  for (const auto& v : vectors) {
    SCOPED_TRACE(v.derived);
    // SHA-1 gives 20 bytes at a time, so a length of 25 needs a second block and keeps 5 bytes of
    // it, while 16 cuts the first block short.
    auto key = Pbkdf2::HmacSha1(AsBytes(v.password), AsBytes(v.salt), v.iterations, v.length);
    ASSERT_TRUE(key) << key.Error();
    EXPECT_EQ(ToHex(key.Value()), v.derived);
  }
}

TEST(Pbkdf2Test, EmptyPasswordDerivesTheTableKey) {
  // The preference tables derive their key from an empty pass phrase, a
  // 32-byte salt and 1000 iterations; the value was computed independently
  // with Python's hashlib.pbkdf2_hmac.
  Bytes salt(32);
  for (std::size_t i = 0; i < salt.size(); ++i) {
    salt[i] = static_cast<std::uint8_t>(i);
  }
  auto key = Pbkdf2::HmacSha1({}, salt, 1000, 32);
  ASSERT_TRUE(key) << key.Error();
  EXPECT_EQ(ToHex(key.Value()), "9ac1bf4cf61c324dc4763f050b34ea1a94ca7881c2d2a974cdfc77a224ab0ed8");
}

TEST(Pbkdf2Test, RejectsBadParameters) {
  const Bytes salt(8, 1);
  EXPECT_FALSE(Pbkdf2::HmacSha1(AsBytes("p"), salt, 0, 32));
  EXPECT_FALSE(Pbkdf2::HmacSha1(AsBytes("p"), salt, -5, 32));
  EXPECT_FALSE(Pbkdf2::HmacSha1(AsBytes("p"), salt, 1, 0));
  // The iteration count and the length must both be at least 1, and one byte over MAX_LENGTH is
  // already too much. The last check shows that a salt may be empty.
  EXPECT_FALSE(Pbkdf2::HmacSha1(AsBytes("p"), salt, 1, Pbkdf2::MAX_LENGTH + 1));
  EXPECT_TRUE(Pbkdf2::HmacSha1(AsBytes("p"), {}, 1, 32));
}

}  // namespace
