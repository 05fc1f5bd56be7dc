#pragma once

#include "engine/crypto/Result.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Velmo {

/// The two ciphers of the game.
///
/// The table cipher enciphers the stored preference tables. Its stored form
/// is fixed, because tables written by any build of the game must stay
/// readable: standard Base64 of a 32-byte salt, a 32-byte IV and the
/// Rijndael-256-CBC ciphertext (PKCS#7 padding) of the text's UTF-8 bytes,
/// under a 32-byte key from PBKDF2-HMAC-SHA1 of the table pass phrase with
/// that salt and 1000 iterations. Salt and IV are new for every call.
///
/// The channel cipher (AES-CBC under a hexadecimal key) enciphers the request
/// channel's envelope as "iv:ciphertext" in lower-case hexadecimal.
///
/// All functions are thread-safe and never throw; failure messages name what
/// was wrong with the input, never key or text bytes.
class Encryption {
 public:
  /// Bits of the derived table key (and of the Rijndael block).
  // Spelled as in the stored-data format's description, which readers
  // compare against.
  static constexpr int Keysize = 256;                // NOLINT(readability-identifier-naming)
  static constexpr int DerivationIterations = 1000;  // NOLINT(readability-identifier-naming)
  static constexpr std::size_t SALT_SIZE = Keysize / 8;
  static constexpr std::size_t IV_SIZE = Keysize / 8;
  static constexpr std::size_t BLOCK_SIZE = Keysize / 8;
  /// The table pass phrase: the empty text, as every stored table ever
  /// written was enciphered with it. Changing it orphans existing saves.
  static constexpr std::string_view TABLE_PASS_PHRASE = "";

  /// The stored value of plainText. Fails only when the system's random
  /// generator does.
  static engine::crypto::Result<std::string> Encrypt(std::string_view plainText);
  /// The text a stored value holds. Fails on text that is not strict Base64,
  /// is shorter than salt, IV and one block or not a whole number of blocks,
  /// or whose padding is wrong after deciphering (what a damaged value or a
  /// different pass phrase gives).
  static engine::crypto::Result<std::string> Decrypt(std::string_view cipherText);

  /// plainText under AES-CBC with the key in hexKey (32, 48 or 64 hexadecimal
  /// digits) and a fresh IV, as lower-case "iv:ciphertext" hexadecimal. None,
  /// with a warning holding the failure as JSON, on a bad key.
  static std::optional<std::string> EncryptAES(std::string_view plainText, std::string_view hexKey);
  /// Inverse of EncryptAES. None, with the failure logged, when the text has
  /// no colon, a piece is not hexadecimal, the key is bad or the padding is
  /// wrong.
  static std::optional<std::string> DecryptAES(std::string_view cypherText,
                                               std::string_view hexKey);

 private:
  static engine::crypto::Result<engine::crypto::Bytes> Generate256BitsOfRandomEntropy();
  static engine::crypto::Result<engine::crypto::Bytes> DeriveKey(engine::crypto::ByteView salt);
};

}  // namespace Velmo
