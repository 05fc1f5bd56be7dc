/*
 * Turns bytes into padded Base64 text and back without keeping any state between calls. Encode
 * reads three bytes at a time as a 24-bit group and writes it as four 6-bit characters. Decode
 * rebuilds the same groups through a reverse table, which is derived from the alphabet at compile
 * time so that both directions agree.
 */
#include "engine/crypto/Base64.h"

#include <array>
#include <cstdint>

namespace engine::crypto {

namespace {

constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint8_t INVALID = 0xff;

constexpr std::array<std::uint8_t, 256> MakeDecodeTable() {
  // 256 entries, so a lookup by any unsigned char stays in range. "=" keeps INVALID, which is how
  // Decode rejects misplaced padding.
  std::array<std::uint8_t, 256> table{};
  table.fill(INVALID);
  for (std::uint8_t i = 0; i < 64; ++i) {
    table[static_cast<unsigned char>(ALPHABET[i])] = i;
  }
  return table;
}

constexpr auto DECODE = MakeDecodeTable();

}  // namespace

std::string Base64::Encode(ByteView bytes) {
  std::string out;
  // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t group =
        (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    out.push_back(ALPHABET[(group >> 18) & 63]);
    out.push_back(ALPHABET[(group >> 12) & 63]);
    out.push_back(ALPHABET[(group >> 6) & 63]);
    out.push_back(ALPHABET[group & 63]);
  }
  const std::size_t rest = bytes.size() - i;
  if (rest == 1) {
    const std::uint32_t group = std::uint32_t{bytes[i]} << 16;
    out.push_back(ALPHABET[(group >> 18) & 63]);
    out.push_back(ALPHABET[(group >> 12) & 63]);
    out.append("==");
  } else if (rest == 2) {
    const std::uint32_t group =
        (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8);
    out.push_back(ALPHABET[(group >> 18) & 63]);
    out.push_back(ALPHABET[(group >> 12) & 63]);
    out.push_back(ALPHABET[(group >> 6) & 63]);
    out.push_back('=');
  }
  return out;
}

Result<Bytes> Base64::Decode(std::string_view text) {
  if (text.size() % 4 != 0) {
    return Failure{"Base64 text length is not a multiple of 4"};
  }
  std::size_t padding = 0;
  if (!text.empty() && text.back() == '=') {
    // Reading two from the end is in range because the length is a non-zero multiple of 4 here.
    padding = text[text.size() - 2] == '=' ? 2 : 1;
  }
  Bytes out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    // Only the last group may be short. In "Z===" padding is capped at 2, so the second character
    // is still looked up and the "=" there fails.
    const std::size_t dataChars = last ? 4 - padding : 4;
    std::uint32_t group = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      std::uint8_t value = 0;
      if (k < dataChars) {
        value = DECODE[static_cast<unsigned char>(text[i + k])];
        if (value == INVALID) {
          return Failure{"Base64 text holds a character outside the alphabet"};
        }
      }
      // Padding places shift in zeros, so the bytes keep their positions: "Zg==" gives 25 and 32,
      // the group 0x660000, and the single byte 0x66.
      group = (group << 6) | value;
    }
    out.push_back(static_cast<std::uint8_t>(group >> 16));
    if (dataChars >= 3) {
      out.push_back(static_cast<std::uint8_t>(group >> 8));
    }
    if (dataChars == 4) {
      out.push_back(static_cast<std::uint8_t>(group));
    }
    // Bits that fall below the last whole byte must be zero, or two texts
    // would decode to the same bytes.
    if ((dataChars == 2 && (group & 0xffff) != 0) || (dataChars == 3 && (group & 0xff) != 0)) {
      return Failure{"Base64 text has non-zero bits after its last byte"};
    }
  }
  return out;
}

}  // namespace engine::crypto
