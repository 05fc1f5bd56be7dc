#pragma once

#include "engine/crypto/Result.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace engine::crypto {

/// Rijndael with a 256-bit block and a 256-bit key (14 rounds). This is the
/// original Rijndael at its widest block, not AES (whose block is 128 bits);
/// it is what the stored preference tables are enciphered with.
///
/// An instance holds the expanded key schedule; it is immutable after
/// construction, so one instance may be used from several threads at once.
/// The schedule is wiped when the instance is destroyed.
class Rijndael256 {
 public:
  static constexpr std::size_t BLOCK_SIZE = 32;
  static constexpr std::size_t KEY_SIZE = 32;
  static constexpr int ROUNDS = 14;

  using Block = std::array<std::uint8_t, BLOCK_SIZE>;
  using Key = std::array<std::uint8_t, KEY_SIZE>;

  explicit Rijndael256(std::span<const std::uint8_t, KEY_SIZE> key) noexcept;
  /// Fails unless key is exactly 32 bytes.
  static Result<Rijndael256> Create(ByteView key);

  Rijndael256(const Rijndael256&) = default;
  Rijndael256& operator=(const Rijndael256&) = default;
  ~Rijndael256();

  /// One block. in and out may be the same block.
  void EncryptBlock(std::span<const std::uint8_t, BLOCK_SIZE> in,
                    std::span<std::uint8_t, BLOCK_SIZE> out) const noexcept;
  void DecryptBlock(std::span<const std::uint8_t, BLOCK_SIZE> in,
                    std::span<std::uint8_t, BLOCK_SIZE> out) const noexcept;

  /// CBC with PKCS#7 padding: the result is 1 to 32 bytes longer than
  /// plaintext (a full pad block when plaintext is a whole number of blocks).
  /// Fails unless iv is exactly 32 bytes.
  Result<Bytes> EncryptCbc(ByteView iv, ByteView plaintext) const;
  /// Inverse of EncryptCbc. Fails when iv is not 32 bytes, ciphertext is
  /// empty or not a whole number of blocks, or the padding is wrong (which is
  /// also what a wrong key or iv usually gives).
  Result<Bytes> DecryptCbc(ByteView iv, ByteView ciphertext) const;

  /// One-shot forms that check the key length as well.
  static Result<Bytes> EncryptCbc(ByteView key, ByteView iv, ByteView plaintext);
  static Result<Bytes> DecryptCbc(ByteView key, ByteView iv, ByteView ciphertext);

 private:
  static constexpr std::size_t WORDS = BLOCK_SIZE / 4;
  static constexpr std::size_t SCHEDULE_WORDS = WORDS * (ROUNDS + 1);

  std::array<std::uint32_t, SCHEDULE_WORDS> _encryptKeys;
  std::array<std::uint32_t, SCHEDULE_WORDS> _decryptKeys;
};

}  // namespace engine::crypto
