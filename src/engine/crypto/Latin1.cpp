/*
 * Decodes UTF-8 one sequence at a time and narrows each code point to a single byte, writing "?"
 * where that cannot be done.
 */
#include "engine/crypto/Latin1.h"

#include <cstddef>
#include <cstdint>

namespace engine::crypto {

Bytes Latin1::FromUtf8(std::string_view utf8) {
  Bytes out;
  // Each step consumes at least one byte and writes exactly one, so this is enough room.
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<std::uint8_t>(utf8[i]);
    std::size_t length = lead < 0x80           ? 1
                         : (lead >> 5) == 0x6  ? 2
                         : (lead >> 4) == 0xE  ? 3
                         : (lead >> 3) == 0x1E ? 4
                                               : 0;
    if (length == 0 || i + length > utf8.size()) {
      out.push_back('?');
      ++i;
      continue;
    }
    // The mask strips the length bits of the lead byte: for C3 A9 it leaves 3, and the loop makes
    // (3 << 6) | 0x29 = 0xE9.
    std::uint32_t codePoint = length == 1 ? lead : lead & (0x7F >> length);
    bool valid = true;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<std::uint8_t>(utf8[i + k]);
      if ((next >> 6) != 0x2) valid = false;
      codePoint = (codePoint << 6) | (next & 0x3F);
    }
    out.push_back(valid && codePoint <= 0xFF ? static_cast<std::uint8_t>(codePoint) : '?');
    // After a bad continuation byte only the lead is skipped, so a valid character that follows it
    // is still read.
    i += valid ? length : 1;
  }
  return out;
}

}  // namespace engine::crypto
