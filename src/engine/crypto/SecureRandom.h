#pragma once

#include "engine/crypto/Result.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace engine::crypto {

/// Bytes from OpenSSL's cryptographic generator, for salts, IVs and keys.
/// Never use engine::Random (the seeded game random source) for these.
/// Thread-safe.
class SecureRandom {
 public:
  /// count fresh random bytes; fails only when the generator cannot be seeded.
  static Result<Bytes> Generate(std::size_t count);
  /// Fills out with random bytes; false when the generator failed (out is
  /// then zeroed, never left half-random).
  [[nodiscard]] static bool Fill(std::span<std::uint8_t> out);
};

}  // namespace engine::crypto
