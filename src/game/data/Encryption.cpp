/*
 * Enciphers and deciphers text in two independent formats. The table pair packs a new salt, a new
 * IV and the ciphertext into one Base64 string, so Decrypt can cut the salt back out and derive
 * the same key from it. The AES pair takes its key from the caller and puts the IV before the
 * ciphertext, joined by a colon. Failures come back as values: the table pair returns a Failure
 * with its message, while the AES pair logs the message and returns none.
 */
#include "game/data/Encryption.h"

#include "engine/core/Log.h"
#include "engine/crypto/Aes.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/Pbkdf2.h"
#include "engine/crypto/Rijndael256.h"
#include "engine/crypto/SecureRandom.h"
#include "engine/json/Json.h"
#include "game/core/Helper.h"

#include <algorithm>
#include <cctype>

namespace Velmo {
namespace {

using engine::crypto::Bytes;
using engine::crypto::ByteView;
using engine::crypto::Failure;
using engine::crypto::Result;

// 32 + 32 = 64 bytes stand before the ciphertext. Encrypt writes this layout and Decrypt cuts by
// it, so the two must change together.
constexpr std::size_t HEADER_SIZE = Encryption::SALT_SIZE + Encryption::IV_SIZE;

std::string Lower(std::string text) {
  // The lambda takes unsigned char because std::tolower is undefined for the negative values a
  // plain char can hold.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The AES key comes from configuration; a text that is not hexadecimal is a
// failure of its own rather than a silently shorter key.
Result<Bytes> KeyFromHex(std::string_view hexKey) {
  auto key = Helper::FromHexString(hexKey);
  if (!key) return Failure{"the key is not hexadecimal"};
  return std::move(*key);
}

}  // namespace

// Yields 256 / 8 = 32 bytes, which suits both the salt and the IV because the two have the same
// size.
Result<Bytes> Encryption::Generate256BitsOfRandomEntropy() {
  return engine::crypto::SecureRandom::Generate(Keysize / 8);
}

Result<Bytes> Encryption::DeriveKey(ByteView salt) {
  return engine::crypto::Pbkdf2::HmacSha1(engine::crypto::AsBytes(TABLE_PASS_PHRASE), salt,
                                          DerivationIterations, Keysize / 8);
}

Result<std::string> Encryption::Encrypt(std::string_view plainText) {
  auto salt = Generate256BitsOfRandomEntropy();
  if (!salt) return Failure{"no random salt: " + salt.Error()};
  auto iv = Generate256BitsOfRandomEntropy();
  if (!iv) return Failure{"no random IV: " + iv.Error()};
  auto key = DeriveKey(salt.Value());
  if (!key) return Failure{"key derivation failed: " + key.Error()};
  auto body = engine::crypto::Rijndael256::EncryptCbc(key.Value(), iv.Value(),
                                                      engine::crypto::AsBytes(plainText));
  // Wiped before the result is checked, so the failure return passes through this step as well.
  std::fill(key.Value().begin(), key.Value().end(), std::uint8_t{0});
  if (!body) return Failure{"enciphering failed: " + body.Error()};

  Bytes stored;
  // A 5-byte text pads to one 32-byte block, so 64 + 32 = 96 bytes are stored, which Base64 turns
  // into 128 characters.
  stored.reserve(HEADER_SIZE + body.Value().size());
  stored.insert(stored.end(), salt.Value().begin(), salt.Value().end());
  stored.insert(stored.end(), iv.Value().begin(), iv.Value().end());
  stored.insert(stored.end(), body.Value().begin(), body.Value().end());
  return engine::crypto::Base64::Encode(stored);
}

Result<std::string> Encryption::Decrypt(std::string_view cipherText) {
  auto bytes = engine::crypto::Base64::Decode(cipherText);
  if (!bytes) return Failure{"the stored value is not Base64: " + bytes.Error()};
  const Bytes& all = bytes.Value();
  // Must come before the cuts below, as subspan needs an offset within the data. The smallest
  // accepted size is 96, since padding gives even an empty text one block; 100 fails because 36 %
  // 32 is 4. Testing the minimum first also keeps the unsigned subtraction from wrapping.
  if (all.size() < HEADER_SIZE + BLOCK_SIZE || (all.size() - HEADER_SIZE) % BLOCK_SIZE != 0) {
    return Failure{"the stored value holds " + std::to_string(all.size()) +
                   " bytes, not salt, IV and whole 32-byte blocks"};
  }
  // The three views point into `bytes` without copying, so it has to stay alive and unchanged
  // until deciphering is done.
  const ByteView view(all);
  const ByteView salt = view.subspan(0, SALT_SIZE);
  const ByteView iv = view.subspan(SALT_SIZE, IV_SIZE);
  const ByteView body = view.subspan(HEADER_SIZE);

  auto key = DeriveKey(salt);
  if (!key) return Failure{"key derivation failed: " + key.Error()};
  auto plain = engine::crypto::Rijndael256::DecryptCbc(key.Value(), iv, body);
  std::fill(key.Value().begin(), key.Value().end(), std::uint8_t{0});
  if (!plain) return Failure{"the stored value does not decipher: " + plain.Error()};
  return engine::crypto::AsText(plain.Value());
}

std::optional<std::string> Encryption::EncryptAES(std::string_view plainText,
                                                  std::string_view hexKey) {
  auto fail = [](const std::string& message) -> std::optional<std::string> {
    // Built as a JSON value so that Dump escapes any quotes in the message.
    engine::json::Value failure = engine::json::Value::object();
    failure["Message"] = message;
    engine::Log::Warning("{}", engine::json::Dump(failure));
    return std::nullopt;
  };

  auto key = KeyFromHex(hexKey);
  if (!key) return fail(key.Error());
  auto iv = engine::crypto::SecureRandom::Generate(engine::crypto::Aes::IV_SIZE);
  if (!iv) return fail(iv.Error());
  auto body =
      engine::crypto::Aes::EncryptCbc(key.Value(), iv.Value(), engine::crypto::AsBytes(plainText));
  if (!body) return fail(body.Error());
  // Lower-casing changes only the hexadecimal digits; the colon passes through as it is.
  return Lower(Helper::ToHexString(iv.Value()) + ":" + Helper::ToHexString(body.Value()));
}

std::optional<std::string> Encryption::DecryptAES(std::string_view cypherText,
                                                  std::string_view hexKey) {
  auto fail = [](const std::string& message) -> std::optional<std::string> {
    engine::Log::Warning("DecryptAES failed: {}", message);
    return std::nullopt;
  };

  auto key = KeyFromHex(hexKey);
  if (!key) return fail(key.Error());
  const std::size_t colon = cypherText.find(':');
  if (colon == std::string_view::npos)
    return fail("the text has no colon between IV and ciphertext");
  const std::string_view ivText = cypherText.substr(0, colon);
  // With "aa:bb:cc" the body becomes "bb". Without a second colon, find returns npos and substr
  // keeps the whole rest.
  std::string_view bodyText = cypherText.substr(colon + 1);
  // Anything after a second colon is not part of the envelope.
  bodyText = bodyText.substr(0, bodyText.find(':'));

  auto iv = Helper::FromHexString(ivText);
  if (!iv) return fail("the IV is not hexadecimal");
  auto body = Helper::FromHexString(bodyText);
  if (!body) return fail("the ciphertext is not hexadecimal");
  auto plain = engine::crypto::Aes::DecryptCbc(key.Value(), *iv, *body);
  if (!plain) return fail(plain.Error());
  return engine::crypto::AsText(plain.Value());
}

}  // namespace Velmo
