/*
 * Compares the engine's Rijndael cipher with 32-byte blocks and keys against libmcrypt, over
 * random data, single blocks, a long text and the stored preference layout. The engine pads and
 * unpads by itself while the libmcrypt wrapper works on raw blocks, so the tests add or remove
 * PKCS#7 padding around the wrapper's calls. The remaining tests cover malformed arguments and a
 * wrong key. The fixture has to find the libmcrypt module before a test may use the wrapper.
 */
#include "engine/crypto/Rijndael256.h"

#include "engine/crypto/Base64.h"
#include "engine/crypto/Pbkdf2.h"
#include "engine/crypto/Pkcs7.h"
#include "engine/crypto/SecureRandom.h"

#include <gtest/gtest.h>
#include <mcrypt.h>

#include <random>

namespace {

using engine::crypto::Bytes;
using engine::crypto::Pkcs7;
using engine::crypto::Rijndael256;

// libmcrypt's "rijndael-256" is an independent implementation of the same
// cipher. It does no padding, so it sees the PKCS#7-padded text.
class McryptRijndael256 {
 public:
  McryptRijndael256() {
    // The casts are needed because the C interface takes plain char pointers.
    _module = mcrypt_module_open(const_cast<char*>(MCRYPT_RIJNDAEL_256), nullptr,
                                 const_cast<char*>(MCRYPT_CBC), nullptr);
  }
  ~McryptRijndael256() {
    if (_module != MCRYPT_FAILED) {
      mcrypt_module_close(_module);
    }
  }
  // The destructor closes the module, so a copy would close it a second time.
  McryptRijndael256(const McryptRijndael256&) = delete;
  McryptRijndael256& operator=(const McryptRijndael256&) = delete;

  bool Available() const { return _module != MCRYPT_FAILED; }

  // Works in place on its own copy of the data, whose length must be a multiple of 32 since
  // nothing is padded here. The key and IV are copied because the library takes pointers it could
  // write through. Setting up and tearing down on each call makes the chaining start from the
  // given IV and not from the end of the previous text.
  Bytes Run(bool encrypt, const Bytes& key, const Bytes& iv, Bytes data) {
    Bytes keyCopy = key;
    Bytes ivCopy = iv;
    EXPECT_EQ(mcrypt_generic_init(_module, keyCopy.data(), static_cast<int>(keyCopy.size()),
                                  ivCopy.data()),
              0);
    if (!data.empty()) {
      const int rc = encrypt
                         ? mcrypt_generic(_module, data.data(), static_cast<int>(data.size()))
                         : mdecrypt_generic(_module, data.data(), static_cast<int>(data.size()));
      EXPECT_EQ(rc, 0);
    }
    mcrypt_generic_deinit(_module);
    return data;
  }

 private:
  MCRYPT _module = MCRYPT_FAILED;
};

Bytes RandomBytes(std::mt19937& rng, std::size_t n) {
  // Draws int values because the standard doesn't allow this distribution to be used with 8-bit
  // types.
  std::uniform_int_distribution<int> byte(0, 255);
  Bytes out(n);
  for (auto& b : out) {
    b = static_cast<std::uint8_t>(byte(rng));
  }
  return out;
}

class Rijndael256Test : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so Run isn't called on a module
  // that failed to open.
  void SetUp() override { ASSERT_TRUE(_mcrypt.Available()) << "libmcrypt has no rijndael-256/cbc"; }

  McryptRijndael256 _mcrypt;
  // The fixed seed makes failures repeatable. GoogleTest builds a new fixture for each test, so
  // every test starts from the same sequence.
  std::mt19937 _rng{20240611};
};

TEST_F(Rijndael256Test, CbcMatchesLibmcryptBothWays) {
  std::uniform_int_distribution<std::size_t> length(0, 300);
  for (int trial = 0; trial < 400; ++trial) {
    // Every length around the block boundaries, then random ones.
    const std::size_t n = trial < 100 ? static_cast<std::size_t>(trial) : length(_rng);
    const Bytes key = RandomBytes(_rng, 32);
    const Bytes iv = RandomBytes(_rng, 32);
    const Bytes plain = RandomBytes(_rng, n);
    SCOPED_TRACE("plaintext length " + std::to_string(n));

    auto ours = Rijndael256::EncryptCbc(key, iv, plain);
    ASSERT_TRUE(ours) << ours.Error();
    // A text of 31 bytes gives 32 and one of 32 gives 64, as a full block still needs padding
    // after it.
    ASSERT_EQ(ours.Value().size(), (n / 32 + 1) * 32);
    const Bytes padded = Pkcs7::Pad(plain, 32).Value();
    EXPECT_EQ(ours.Value(), _mcrypt.Run(true, key, iv, padded));

    const Bytes theirs = _mcrypt.Run(true, key, iv, padded);
    // Reads libmcrypt's ciphertext and not its own, so decryption is checked on its own account.
    auto back = Rijndael256::DecryptCbc(key, iv, theirs);
    ASSERT_TRUE(back) << back.Error();
    EXPECT_EQ(back.Value(), plain);
  }
}

TEST_F(Rijndael256Test, SingleBlocksMatchLibmcryptAndInvert) {
  // CBC with a zero IV over one block is the bare block cipher.
  const Bytes zeroIv(32, 0);
  for (int trial = 0; trial < 200; ++trial) {
    const Bytes key = RandomBytes(_rng, 32);
    const Bytes block = RandomBytes(_rng, 32);
    Rijndael256 cipher = Rijndael256::Create(key).Value();
    Rijndael256::Block out{};
    // The fixed-size span is made from a bare pointer, so the block must really hold 32 bytes.
    cipher.EncryptBlock(std::span<const std::uint8_t, 32>(block.data(), 32), out);
    EXPECT_EQ(Bytes(out.begin(), out.end()), _mcrypt.Run(true, key, zeroIv, block));

    // Input and output are the same array, which also checks that a block can be deciphered in
    // place.
    cipher.DecryptBlock(out, out);
    EXPECT_EQ(Bytes(out.begin(), out.end()), block);
  }
}

TEST_F(Rijndael256Test, LongTextMatchesLibmcrypt) {
  const Bytes key = RandomBytes(_rng, 32);
  const Bytes iv = RandomBytes(_rng, 32);
  // 65543 bytes make 2048 whole blocks and 7 bytes over, so the ciphertext is 2049 blocks long.
  const Bytes plain = RandomBytes(_rng, 64 * 1024 + 7);
  auto ours = Rijndael256::EncryptCbc(key, iv, plain);
  ASSERT_TRUE(ours);
  EXPECT_EQ(ours.Value(), _mcrypt.Run(true, key, iv, Pkcs7::Pad(plain, 32).Value()));
  EXPECT_EQ(Rijndael256::DecryptCbc(key, iv, ours.Value()).Value(), plain);
}

TEST_F(Rijndael256Test, StoredTableLayoutReadsBackWithLibmcrypt) {
  // The stored preference value: Base64 of salt, IV and the ciphertext of the
  // JSON under PBKDF2-HMAC-SHA1 of the empty pass phrase (1000 iterations).
  const std::string json =
      R"({"BGM":1.0,"SFX":1.0,"Language":10,"ServerToken":"","IsConsentData":null})";
  const Bytes salt = engine::crypto::SecureRandom::Generate(32).Value();
  const Bytes iv = engine::crypto::SecureRandom::Generate(32).Value();
  const Bytes key = engine::crypto::Pbkdf2::HmacSha1({}, salt, 1000, 32).Value();
  // Bytes 0 to 31 hold the salt, 32 to 63 the IV, and the ciphertext starts at 64. The reading
  // half below relies on these offsets.
  Bytes stored = salt;
  stored.insert(stored.end(), iv.begin(), iv.end());
  const Bytes body = Rijndael256::EncryptCbc(key, iv, engine::crypto::AsBytes(json)).Value();
  stored.insert(stored.end(), body.begin(), body.end());
  const std::string text = engine::crypto::Base64::Encode(stored);

  const Bytes decoded = engine::crypto::Base64::Decode(text).Value();
  ASSERT_EQ((decoded.size() - 64) % 32, 0u);
  const Bytes readSalt(decoded.begin(), decoded.begin() + 32);
  const Bytes readIv(decoded.begin() + 32, decoded.begin() + 64);
  // The key isn't stored: it is derived again from the salt that was read back, so the iteration
  // count and length must match those used for writing.
  const Bytes readKey = engine::crypto::Pbkdf2::HmacSha1({}, readSalt, 1000, 32).Value();
  const Bytes raw = _mcrypt.Run(false, readKey, readIv, Bytes(decoded.begin() + 64, decoded.end()));
  EXPECT_EQ(engine::crypto::AsText(Pkcs7::Unpad(raw, 32).Value()), json);
}

TEST_F(Rijndael256Test, WholeBlockTextGetsAFullPadBlock) {
  const Bytes key = RandomBytes(_rng, 32);
  const Bytes iv = RandomBytes(_rng, 32);
  const Bytes plain(32, 'x');
  auto cipher = Rijndael256::EncryptCbc(key, iv, plain);
  ASSERT_TRUE(cipher);
  EXPECT_EQ(cipher.Value().size(), 64u);
  const Bytes raw = _mcrypt.Run(false, key, iv, cipher.Value());
  // The second block is nothing but padding: 32 bytes, each with the value 32.
  EXPECT_EQ(Bytes(raw.begin() + 32, raw.end()), Bytes(32, 32));
}

TEST_F(Rijndael256Test, RejectsMalformedInputWithoutTouchingMemoryOutside) {
  const Bytes key = RandomBytes(_rng, 32);
  const Bytes iv = RandomBytes(_rng, 32);
  const Bytes good = Rijndael256::EncryptCbc(key, iv, Bytes{1, 2, 3}).Value();

  // Ciphertexts whose last block deciphers to a bad pad: built by
  // enciphering raw blocks with libmcrypt, which does not pad.
  auto withLastBlock = [&](Bytes last) { return _mcrypt.Run(true, key, iv, std::move(last)); };
  Bytes padZero(32, 7);
  padZero[31] = 0;
  // A pad length of 33 is one more than a block can hold.
  Bytes padTooLong(32, 33);
  Bytes padInconsistent(32, 4);
  // The last byte says that bytes 28 to 31 are padding, and byte 29 disagrees.
  padInconsistent[29] = 5;

  struct Case {
    const char* name;
    Bytes key;
    Bytes iv;
    Bytes cipher;
  };
  const Case cases[] = {
      {"empty key", {}, iv, good},
      {"short key", Bytes(31, 1), iv, good},
      {"long key", Bytes(33, 1), iv, good},
      {"empty iv", key, {}, good},
      {"short iv", key, Bytes(16, 0), good},
      {"long iv", key, Bytes(33, 0), good},
      {"empty ciphertext", key, iv, {}},
      {"partial block", key, iv, Bytes(good.begin(), good.end() - 1)},
      {"block and a byte", key, iv, Bytes(33, 9)},
      {"zero pad byte", key, iv, withLastBlock(padZero)},
      {"pad longer than a block", key, iv, withLastBlock(padTooLong)},
      {"inconsistent pad", key, iv, withLastBlock(padInconsistent)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto result = Rijndael256::DecryptCbc(c.key, c.iv, c.cipher);
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.Error().empty());
  }
  // A 16-byte key would do for AES, but this cipher takes only 32 bytes.
  EXPECT_FALSE(Rijndael256::EncryptCbc(Bytes(16, 1), iv, Bytes{1}));
  EXPECT_FALSE(Rijndael256::EncryptCbc(key, Bytes(31, 1), Bytes{1}));
}

TEST_F(Rijndael256Test, WrongKeyDoesNotGiveTheText) {
  // Random garbage as text is the failure mode that matters: a wrong key
  // either fails the pad check or gives different bytes, never the plaintext.
  const Bytes key = RandomBytes(_rng, 32);
  const Bytes iv = RandomBytes(_rng, 32);
  const Bytes plain = RandomBytes(_rng, 100);
  const Bytes cipher = Rijndael256::EncryptCbc(key, iv, plain).Value();
  Bytes otherKey = key;
  // Flips a single bit, the smallest possible difference between two keys.
  otherKey[0] ^= 1;
  auto result = Rijndael256::DecryptCbc(otherKey, iv, cipher);
  // A wrong key can still leave a valid pad by chance, so success alone isn't a failure here. The
  // order matters too: the value is read only when there is one.
  EXPECT_TRUE(!result || result.Value() != plain);
}

}  // namespace
