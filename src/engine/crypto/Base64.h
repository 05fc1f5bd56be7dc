#pragma once

#include "engine/crypto/Result.h"

#include <string>
#include <string_view>

namespace engine::crypto {

/// Standard Base64 (RFC 4648 section 4: "+" and "/", "=" padding, no line
/// breaks). Thread-safe.
class Base64 {
 public:
  static std::string Encode(ByteView bytes);

  /// Strict decoding: the text must be exactly what Encode gives for some
  /// bytes. Any other character (whitespace included), a length that is not
  /// a multiple of 4, misplaced or excess "=", and non-zero unused bits in
  /// the last group all fail.
  static Result<Bytes> Decode(std::string_view text);
};

}  // namespace engine::crypto
