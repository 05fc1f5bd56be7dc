/*
 * Exercises the two ciphers of Encryption and the hexadecimal helpers. Encrypt and Decrypt handle
 * stored tables: Base64 over a 32-byte salt, a 32-byte IV and padded 32-byte blocks, checked by
 * round trips, against mcrypt_table and with damaged values. EncryptAES and DecryptAES handle the
 * channel form, hexadecimal IV and ciphertext joined by a colon under a key the caller passes. The
 * first pair reports failure through a result that carries an error text, the second through an
 * empty optional and a logged warning.
 */
#include "McryptTable.h"
#include "engine/crypto/Base64.h"
#include "game/core/Helper.h"
#include "game/data/Encryption.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace Velmo {
namespace {

using engine::LogLevel;

// Counts raw bytes, not Base64 characters. Value() is taken unchecked, so pass only text that
// Encrypt has produced.
std::size_t StoredBytes(const std::string& stored) {
  return engine::crypto::Base64::Decode(stored).Value().size();
}

TEST(EncryptionTest, TextsOfEveryLengthRoundTripWithSaltIvAndWholeBlocks) {
  std::string text;
  // Lengths 0 to 100 cross the block edges at 32, 64 and 96. Length 31 gives 64 + 1 * 32 = 96
  // bytes, length 32 gives 64 + 2 * 32 = 128.
  for (std::size_t n = 0; n <= 100; ++n) {
    SCOPED_TRACE("length " + std::to_string(n));
    auto stored = Encryption::Encrypt(text);
    ASSERT_TRUE(stored) << stored.Error();
    // Salt and IV, then the text padded to whole blocks (a full block when
    // it already was whole).
    EXPECT_EQ(StoredBytes(stored.Value()), 64 + (n / 32 + 1) * 32);
    auto back = Encryption::Decrypt(stored.Value());
    ASSERT_TRUE(back) << back.Error();
    EXPECT_EQ(back.Value(), text);
    // Growing the text after the checks keeps it at exactly n characters at the top of each pass.
    text.push_back(static_cast<char>('a' + n % 26));
  }
}

TEST(EncryptionTest, ThirtyTwoBytesOfTextGiveSixtyFourBytesOfCiphertext) {
  auto stored = Encryption::Encrypt(std::string(32, 'x'));
  ASSERT_TRUE(stored);
  EXPECT_EQ(StoredBytes(stored.Value()) - 64, 64u);
}

TEST(EncryptionTest, EveryEncipheringUsesAFreshSaltAndIv) {
  const std::string json = R"({"UserId":"Ümit 鬼","VelmoCoin":3})";
  auto first = Encryption::Encrypt(json);
  auto second = Encryption::Encrypt(json);
  ASSERT_TRUE(first && second);
  EXPECT_NE(first.Value(), second.Value());
  // 43 Base64 characters carry 258 bits: the 256 of the salt and two of the IV. This compares
  // little but the salts, where the line above could differ through the IV or the ciphertext.
  EXPECT_NE(first.Value().substr(0, 43), second.Value().substr(0, 43));
  EXPECT_EQ(Encryption::Decrypt(first.Value()).Value(), json);
  EXPECT_EQ(Encryption::Decrypt(second.Value()).Value(), json);
}

TEST(EncryptionTest, TheOtherImplementationReadsWhatWeWriteAndWeReadWhatItWrites) {
  const std::string json =
      R"({"BGM":0.37,"SFX":1.0,"Language":10,"ServerToken":"tok","IsConsentData":true})";
  // Salts are random, so each trial runs both directions under newly derived keys.
  for (int trial = 0; trial < 8; ++trial) {
    auto ours = Encryption::Encrypt(json);
    ASSERT_TRUE(ours);
    EXPECT_EQ(mcrypt_table::Decrypt(ours.Value()), json);

    const std::string theirs = mcrypt_table::Encrypt(json);
    // mcrypt_table::Encrypt returns an empty string when the cipher fails; stop there rather than
    // blame Decrypt.
    ASSERT_FALSE(theirs.empty());
    auto read = Encryption::Decrypt(theirs);
    ASSERT_TRUE(read) << read.Error();
    EXPECT_EQ(read.Value(), json);
  }
}

TEST(EncryptionTest, DamagedStoredValuesFailWithAReason) {
  const std::string good = Encryption::Encrypt("{\"a\":1}").Value();
  // One block of zeros enciphered without padding: it deciphers under the
  // right key, and its last byte (0) is no PKCS#7 pad.
  mcrypt_table::Bytes unpadded(64 + 32, 0);
  {
    const mcrypt_table::Bytes salt(32, 1), iv(32, 2);
    mcrypt_table::Bytes block(32, 0);
    // Run works in place and adds no padding. The key comes from the same salt that is stored in
    // front, so Decrypt derives it again and gets as far as the padding check.
    ASSERT_TRUE(mcrypt_table::Run(true, mcrypt_table::DeriveKey(salt), iv, block));
    std::copy(salt.begin(), salt.end(), unpadded.begin());
    std::copy(iv.begin(), iv.end(), unpadded.begin() + 32);
    std::copy(block.begin(), block.end(), unpadded.begin() + 64);
  }
  struct Case {
    const char* name;
    std::string stored;
  };
  // Each value breaks one rule. The line break splits an otherwise good value, 64 bytes leave no
  // ciphertext, and 80 bytes leave 16, half of a 32-byte block.
  const Case cases[] = {
      {"empty", ""},
      {"not Base64", "not base64 at all!"},
      {"line break", good.substr(0, 40) + "\n" + good.substr(40)},
      {"salt and IV only", engine::crypto::Base64::Encode(engine::crypto::Bytes(64, 7))},
      {"half a block", engine::crypto::Base64::Encode(engine::crypto::Bytes(64 + 16, 7))},
      {"bad padding", mcrypt_table::Base64Encode(unpadded)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto result = Encryption::Decrypt(c.stored);
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.Error().empty());
  }
}

TEST(EncryptionTest, ChannelCipherRoundTripsForEveryAesKeyLengthInLowerCaseHex) {
  const std::string plain = R"({"request":"auth.login","data":{"id":"Ünïcode"}})";
  for (std::size_t keyBytes : {16u, 24u, 32u}) {
    SCOPED_TRACE(keyBytes);
    std::string hexKey;
    // Alternating "0F" and "aB" puts digits of both cases in the key; 16, 24 and 32 bytes become
    // 32, 48 and 64 digits.
    for (std::size_t i = 0; i < keyBytes; ++i) hexKey += (i % 2 ? "aB" : "0F");
    auto sealed = Encryption::EncryptAES(plain, hexKey);
    ASSERT_TRUE(sealed);
    const std::size_t colon = sealed->find(':');
    // A 16-byte IV takes 32 digits, so the ciphertext starts at 33 and grows by 32 digits for each
    // 16-byte block.
    ASSERT_EQ(colon, 32u);
    EXPECT_EQ((sealed->size() - 33) % 32, 0u);
    for (char c : *sealed) EXPECT_TRUE(c == ':' || std::isdigit(c) || (c >= 'a' && c <= 'f')) << c;
    EXPECT_EQ(Encryption::DecryptAES(*sealed, hexKey), plain);
    // Hexadecimal digits are read in either case.
    std::string upper = *sealed;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(Encryption::DecryptAES(upper, hexKey), plain);
  }
}

TEST(EncryptionTest, ChannelCipherFailuresAreLoggedAndGiveNone) {
  testing_support::LogCapture log;
  const std::string key(32, 'a');
  EXPECT_FALSE(Encryption::EncryptAES("x", "abc"));  // 1 byte: no AES key
  // The length is right for a 16-byte key, but 'g' is no hexadecimal digit.
  EXPECT_FALSE(Encryption::EncryptAES("x", std::string(32, 'g')));
  EXPECT_EQ(log.Count(LogLevel::Warning, "{\"Message\":"), 2);

  log.Clear();
  const std::string sealed = Encryption::EncryptAES("secret text", key).value();
  EXPECT_FALSE(Encryption::DecryptAES("00112233", key));
  EXPECT_TRUE(log.Contains("no colon"));
  // substr(33) skips the IV and the colon, so only the IV is bad here.
  EXPECT_FALSE(Encryption::DecryptAES("zz:" + sealed.substr(33), key));
  EXPECT_FALSE(Encryption::DecryptAES(sealed, std::string(32, 'b')));
  // Cutting at 40 leaves 7 digits after the colon, less than one block.
  EXPECT_FALSE(Encryption::DecryptAES(sealed.substr(0, 40), key));
  EXPECT_EQ(log.Count(LogLevel::Warning, "DecryptAES failed"), 4);
  // Log lines must not carry the plaintext, which contains "secret".
  for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find("secret"), std::string::npos);
}

// An odd last digit is dropped ("abc" gives AB), and a non-digit such as the x of "0x" fails the
// whole text. ToHexString writes upper case, unlike the channel cipher's output.
TEST(EncryptionTest, HexadecimalHelpersFollowTheEnvelopeRules) {
  EXPECT_EQ(Helper::FromHexString("0aFF"), (std::vector<uint8_t>{0x0A, 0xFF}));
  EXPECT_EQ(Helper::FromHexString("abc"), (std::vector<uint8_t>{0xAB}));
  EXPECT_EQ(Helper::FromHexString("0x"), std::nullopt);
  const uint8_t bytes[] = {0x0A, 0xFF};
  EXPECT_EQ(Helper::ToHexString(bytes), "0AFF");
}

}  // namespace
}  // namespace Velmo
