/*
 * Converts between bytes and hexadecimal text for the crypto tests.
 */
#pragma once

#include "engine/crypto/Result.h"

#include <string>
#include <string_view>

namespace crypto_test {

// Test vectors are published as hexadecimal text.
inline engine::crypto::Bytes FromHex(std::string_view hex) {
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
  };
  engine::crypto::Bytes out;
  // An odd last digit is dropped, and empty text gives no bytes. Writing i + 1 avoids wrapping
  // below zero when the size is 0.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<std::uint8_t>(nibble(hex[i]) * 16 + nibble(hex[i + 1])));
  }
  return out;
}

inline std::string ToHex(engine::crypto::ByteView bytes) {
  static constexpr char DIGITS[] = "0123456789abcdef";
  std::string out;
  // The output is lower case, so expected texts must be too.
  for (auto b : bytes) {
    out.push_back(DIGITS[b >> 4]);
    out.push_back(DIGITS[b & 15]);
  }
  return out;
}

}  // namespace crypto_test
