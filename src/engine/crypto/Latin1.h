#pragma once

#include "engine/crypto/Result.h"

#include <string_view>

namespace engine::crypto {

/// ISO-8859-1, the character set of HTTP Basic credentials before they are
/// Base64-encoded. Thread-safe.
class Latin1 {
 public:
  /// The Latin-1 bytes of UTF-8 text. Characters outside Latin-1, and bytes
  /// that are not well-formed UTF-8, become "?" (one per character, or per
  /// stray byte).
  static Bytes FromUtf8(std::string_view utf8);
};

}  // namespace engine::crypto
