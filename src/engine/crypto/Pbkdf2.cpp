/*
 * Checks the arguments against what OpenSSL's int-based interface can take, then has OpenSSL
 * derive the key straight into the returned buffer.
 */
#include "engine/crypto/Pbkdf2.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <climits>

namespace engine::crypto {

Result<Bytes> Pbkdf2::HmacSha1(ByteView password, ByteView salt, int iterations,
                               std::size_t length) {
  if (iterations < 1) {
    return Failure{"PBKDF2 needs at least one iteration"};
  }
  // This bound also keeps the later cast of length to int from overflowing.
  if (length == 0 || length > MAX_LENGTH) {
    return Failure{"PBKDF2 output length must be 1 to 1048576 bytes"};
  }
  // OpenSSL takes both lengths as int, so a larger size would be changed by the casts below.
  if (password.size() > INT_MAX || salt.size() > INT_MAX) {
    return Failure{"PBKDF2 input is too large"};
  }
  // OpenSSL wants real pointers even for empty inputs.
  static const unsigned char EMPTY = 0;
  const auto* pass = password.empty() ? &EMPTY : password.data();
  const auto* saltBytes = salt.empty() ? &EMPTY : salt.data();
  Bytes out(length);
  if (PKCS5_PBKDF2_HMAC_SHA1(reinterpret_cast<const char*>(pass), static_cast<int>(password.size()),
                             saltBytes, static_cast<int>(salt.size()), iterations,
                             static_cast<int>(length), out.data()) != 1) {
    // Empties the thread's OpenSSL error queue so that a later call does not pick up this failure.
    ERR_clear_error();
    return Failure{"PBKDF2 derivation failed"};
  }
  return out;
}

}  // namespace engine::crypto
