#include "engine/crypto/Base64.h"

#include "engine/crypto/SecureRandom.h"

#include <gtest/gtest.h>

namespace {

using engine::crypto::AsBytes;
using engine::crypto::AsText;
using engine::crypto::Base64;
using engine::crypto::Bytes;

TEST(Base64Test, MatchesRfc4648Vectors) {
  struct Vector {
    const char* plain;
    const char* encoded;
  };
  // RFC 4648 section 10.
  const Vector vectors[] = {{"", ""},
                            {"f", "Zg=="},
                            {"fo", "Zm8="},
                            {"foo", "Zm9v"},
                            {"foob", "Zm9vYg=="},
                            {"fooba", "Zm9vYmE="},
                            {"foobar", "Zm9vYmFy"}};
  for (const auto& v : vectors) {
    SCOPED_TRACE(v.plain);
    EXPECT_EQ(Base64::Encode(AsBytes(v.plain)), v.encoded);
    auto decoded = Base64::Decode(v.encoded);
    ASSERT_TRUE(decoded) << decoded.Error();
    EXPECT_EQ(AsText(decoded.Value()), v.plain);
  }
}

TEST(Base64Test, UsesPlusAndSlash) {
  const Bytes bytes{0xfb, 0xff, 0xbf};
  EXPECT_EQ(Base64::Encode(bytes), "+/+/");
  EXPECT_EQ(Base64::Decode("+/+/").Value(), bytes);
}

TEST(Base64Test, RoundTripsRandomBytes) {
  for (std::size_t n = 0; n < 200; n += 7) {
    const Bytes bytes = engine::crypto::SecureRandom::Generate(n).Value();
    const std::string text = Base64::Encode(bytes);
    EXPECT_EQ(text.size(), (n + 2) / 3 * 4);
    EXPECT_EQ(Base64::Decode(text).Value(), bytes);
  }
}

TEST(Base64Test, RejectsMalformedText) {
  const char* cases[] = {
      "Zg",        // length not a multiple of 4
      "Zg=",       // same, with padding
      "Zm9vY",     // same, longer
      "Z===",      // too much padding
      "====",      // padding only
      "=Zg=",      // padding first
      "Zg==Zg==",  // padding in the middle
      "Zm9v====",  // a whole group of padding
      "Zh==",      // unused bits set (would also read as "f")
      "Zm9=",      // unused bits set in a two-byte group
      "Zm9v\n",    // line break
      "Zm 9v",     // space
      "Zm9v\r\nYmFy",
      "-_-_",  // the URL-safe alphabet is not standard Base64
      "Zm9v\xc3\xa9==",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    auto result = Base64::Decode(text);
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.Error().empty());
  }
  const std::string withNul("Zm\0v", 4);
  EXPECT_FALSE(Base64::Decode(withNul));
}

}  // namespace
