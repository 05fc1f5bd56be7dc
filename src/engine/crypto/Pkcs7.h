#pragma once

#include "engine/crypto/Result.h"

#include <cstddef>

namespace engine::crypto {

/// PKCS#7 padding for block ciphers with blocks of 1 to 255 bytes.
class Pkcs7 {
 public:
  /// data followed by 1 to blockSize bytes, each holding the pad length, so
  /// the result is a whole number of blocks and never empty. A block size
  /// outside 1..255 fails.
  static Result<Bytes> Pad(ByteView data, std::size_t blockSize);

  /// data without its padding. Fails when data is empty, is not a whole number
  /// of blocks, or its last bytes are not a valid pad.
  static Result<Bytes> Unpad(ByteView data, std::size_t blockSize);

  /// The length data would have without its padding, with the same checks as
  /// Unpad; lets a caller strip the pad in place.
  static Result<std::size_t> UnpaddedSize(ByteView data, std::size_t blockSize);
};

}  // namespace engine::crypto
