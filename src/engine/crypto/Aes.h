#pragma once

#include "engine/crypto/Result.h"

#include <cstddef>

namespace engine::crypto {

/// AES in CBC mode with PKCS#7 padding (OpenSSL). The key length picks the
/// variant: 16, 24 or 32 bytes for AES-128, -192 or -256. Thread-safe.
class Aes {
 public:
  static constexpr std::size_t BLOCK_SIZE = 16;
  static constexpr std::size_t IV_SIZE = 16;

  /// Fails on a key that is not 16, 24 or 32 bytes or an iv that is not 16.
  static Result<Bytes> EncryptCbc(ByteView key, ByteView iv, ByteView plaintext);
  /// Fails as EncryptCbc does, and on ciphertext that is empty, not a whole
  /// number of blocks, or whose padding is wrong after deciphering.
  static Result<Bytes> DecryptCbc(ByteView key, ByteView iv, ByteView ciphertext);
};

}  // namespace engine::crypto
