#pragma once

#include "engine/crypto/Result.h"

#include <cstddef>

namespace engine::crypto {

/// Password-based key derivation (PBKDF2, RFC 2898) through OpenSSL.
class Pbkdf2 {
 public:
  /// Largest output one call derives; far more than any key needs.
  static constexpr std::size_t MAX_LENGTH = 1 << 20;

  /// PBKDF2 with HMAC-SHA1. password and salt may be empty (the preference
  /// tables use an empty pass phrase). Fails when iterations is below 1 or
  /// length is 0 or above MAX_LENGTH. Thread-safe.
  static Result<Bytes> HmacSha1(ByteView password, ByteView salt, int iterations,
                                std::size_t length);
};

}  // namespace engine::crypto
