/*
 * Fills buffers from OpenSSL's generator, and Generate wraps Fill to return a new buffer or a
 * failure.
 */
#include "engine/crypto/SecureRandom.h"

#include <openssl/err.h>
#include <openssl/rand.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace engine::crypto {

bool SecureRandom::Fill(std::span<std::uint8_t> out) {
  std::size_t offset = 0;
  while (offset < out.size()) {
    // RAND_bytes takes an int count, so larger buffers are filled in several calls.
    const std::size_t chunk = std::min<std::size_t>(out.size() - offset, INT_MAX);
    if (RAND_bytes(out.data() + offset, static_cast<int>(chunk)) != 1) {
      ERR_clear_error();
      // Clears the whole buffer, including chunks that earlier passes filled.
      std::memset(out.data(), 0, out.size());
      return false;
    }
    offset += chunk;
  }
  return true;
}

Result<Bytes> SecureRandom::Generate(std::size_t count) {
  Bytes out(count);
  if (!Fill(out)) {
    return Failure{"the random generator failed"};
  }
  return out;
}

}  // namespace engine::crypto
