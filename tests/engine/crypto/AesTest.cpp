/*
 * Checks AES in CBC mode with PKCS#7 padding against published vectors, round trips and malformed
 * arguments. Keys, IVs and texts go in as bytes, and each call returns a result that holds either
 * the output or an error text. The tests look at the result before taking its value wherever a
 * failure is what they are checking for.
 */
#include "engine/crypto/Aes.h"

#include "Hex.h"
#include "engine/crypto/SecureRandom.h"

#include <gtest/gtest.h>

namespace {

using crypto_test::FromHex;
using crypto_test::ToHex;
using engine::crypto::Aes;
using engine::crypto::Bytes;

// NIST SP 800-38A, F.2.1, F.2.3 and F.2.5 (CBC-AES128/192/256). The published
// ciphertexts have no padding; `padBlock` is the extra block PKCS#7 adds for a
// 64-byte text.
struct Vector {
  const char* name;
  const char* key;
  const char* cipher;
  const char* padBlock;
};

constexpr const char* NIST_IV = "000102030405060708090a0b0c0d0e0f";
constexpr const char* NIST_PLAIN =
    "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710";

constexpr Vector VECTORS[] = {
    {"AES-128", "2b7e151628aed2a6abf7158809cf4f3c",
     "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
     "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7",
     "8cb82807230e1321d3fae00d18cc2012"},
    {"AES-192", "8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b",
     "4f021db243bc633d7178183a9fa071e8b4d9ada9ad7dedf4e5e738763f69145a"
     "571b242012fb7ae07fa9baac3df102e008b0e27988598881d920a9e64f5615cd",
     "612ccd79224b350935d45dd6a98f8176"},
    {"AES-256", "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
     "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
     "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b",
     "3f461796d6b0d6b2e0c2a72b4d80e644"},
};

TEST(AesTest, CbcMatchesPublishedVectors) {
  for (const auto& v : VECTORS) {
    SCOPED_TRACE(v.name);
    const Bytes key = FromHex(v.key);
    // The 64-byte text fills four blocks, so the padding adds a fifth and the expected output is
    // 80 bytes long.
    const std::string expected = std::string(v.cipher) + v.padBlock;
    auto cipher = Aes::EncryptCbc(key, FromHex(NIST_IV), FromHex(NIST_PLAIN));
    ASSERT_TRUE(cipher) << cipher.Error();
    EXPECT_EQ(ToHex(cipher.Value()), expected);

    // Deciphers the expected text and not the output from above, so a mistake made the same way in
    // both directions can't cancel out.
    auto plain = Aes::DecryptCbc(key, FromHex(NIST_IV), FromHex(expected));
    ASSERT_TRUE(plain) << plain.Error();
    EXPECT_EQ(ToHex(plain.Value()), NIST_PLAIN);
  }
}

TEST(AesTest, RoundTripsEveryLengthAroundTheBlock) {
  const Bytes key = engine::crypto::SecureRandom::Generate(32).Value();
  const Bytes iv = engine::crypto::SecureRandom::Generate(16).Value();
  for (std::size_t n = 0; n <= 48; ++n) {
    // The fill byte equals the length, so text can look like padding: at n = 8 eight bytes of 8
    // are followed by eight pad bytes of 8, and only the last eight may be removed.
    const Bytes plain(n, static_cast<std::uint8_t>(n));
    auto cipher = Aes::EncryptCbc(key, iv, plain);
    ASSERT_TRUE(cipher);
    // At least one pad byte is added: 15 bytes give 16, while 16 bytes give 32.
    EXPECT_EQ(cipher.Value().size(), (n / 16 + 1) * 16);
    EXPECT_EQ(Aes::DecryptCbc(key, iv, cipher.Value()).Value(), plain);
  }
}

TEST(AesTest, RejectsMalformedInput) {
  const Bytes key(16, 7);
  const Bytes iv(16, 9);
  const Bytes good = Aes::EncryptCbc(key, iv, Bytes{1, 2, 3}).Value();
  Bytes wrongKey = key;
  // The keys are fixed and not random because a wrong key can produce a valid pad by chance; this
  // way the outcome is the same on each run.
  wrongKey[3] ^= 0x40;

  // Each row departs from a working set of arguments in one place, so a rejection can be put down
  // to that place.
  struct Case {
    const char* name;
    Bytes key;
    Bytes iv;
    Bytes cipher;
  };
  const Case cases[] = {
      {"empty key", {}, iv, good},
      {"15-byte key", Bytes(15, 1), iv, good},
      {"20-byte key", Bytes(20, 1), iv, good},
      {"33-byte key", Bytes(33, 1), iv, good},
      {"short iv", key, Bytes(15, 0), good},
      {"32-byte iv", key, Bytes(32, 0), good},
      {"empty ciphertext", key, iv, {}},
      {"partial block", key, iv, Bytes(good.begin(), good.end() - 1)},
      {"block and a byte", key, iv, Bytes(17, 3)},
      // With this key the last block deciphers to a bad pad.
      {"wrong key", wrongKey, iv, good},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto result = Aes::DecryptCbc(c.key, c.iv, c.cipher);
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.Error().empty());
  }
  // Enciphering checks the key and IV lengths as well.
  EXPECT_FALSE(Aes::EncryptCbc(Bytes(17, 1), iv, Bytes{1}));
  EXPECT_FALSE(Aes::EncryptCbc(key, Bytes(8, 1), Bytes{1}));
}

}  // namespace
