#pragma once

// A second, independent implementation of the stored table format, built
// from libmcrypt's "rijndael-256" and OpenSSL's PBKDF2, random bytes and
// Base64, so the game's tables are checked against code that shares nothing
// with it.

#include <mcrypt.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mcrypt_table {

using Bytes = std::vector<unsigned char>;

inline Bytes DeriveKey(const Bytes& salt) {
  Bytes key(32);
  const char* empty = "";
  if (PKCS5_PBKDF2_HMAC_SHA1(empty, 0, salt.data(), static_cast<int>(salt.size()), 1000, 32,
                             key.data()) != 1) {
    return {};
  }
  return key;
}

/// Runs rijndael-256 CBC over data (whole blocks) in place; false on failure.
inline bool Run(bool encrypt, Bytes key, Bytes iv, Bytes& data) {
  MCRYPT module = mcrypt_module_open(const_cast<char*>(MCRYPT_RIJNDAEL_256), nullptr,
                                     const_cast<char*>(MCRYPT_CBC), nullptr);
  if (module == MCRYPT_FAILED) return false;
  bool ok = mcrypt_generic_init(module, key.data(), static_cast<int>(key.size()), iv.data()) == 0;
  if (ok) {
    ok = (encrypt ? mcrypt_generic(module, data.data(), static_cast<int>(data.size()))
                  : mdecrypt_generic(module, data.data(), static_cast<int>(data.size()))) == 0;
    mcrypt_generic_deinit(module);
  }
  mcrypt_module_close(module);
  return ok;
}

inline std::string Base64Encode(const Bytes& bytes) {
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                                static_cast<int>(bytes.size()));
  out.resize(static_cast<std::size_t>(n));
  return out;
}

inline std::optional<Bytes> Base64Decode(const std::string& text) {
  if (text.size() % 4 != 0) return std::nullopt;
  Bytes out(text.size() / 4 * 3 + 1);
  const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                static_cast<int>(text.size()));
  if (n < 0) return std::nullopt;
  std::size_t size = static_cast<std::size_t>(n);
  // EVP_DecodeBlock counts the bytes that "=" padding stands for.
  if (!text.empty() && text.back() == '=') --size;
  if (text.size() >= 2 && text[text.size() - 2] == '=') --size;
  out.resize(size);
  return out;
}

/// The stored value of `json` as the other implementation writes it.
inline std::string Encrypt(const std::string& json) {
  Bytes salt(32), iv(32);
  RAND_bytes(salt.data(), 32);
  RAND_bytes(iv.data(), 32);
  Bytes body(json.begin(), json.end());
  const std::size_t pad = 32 - body.size() % 32;
  body.insert(body.end(), pad, static_cast<unsigned char>(pad));
  if (!Run(true, DeriveKey(salt), iv, body)) return {};
  Bytes all = salt;
  all.insert(all.end(), iv.begin(), iv.end());
  all.insert(all.end(), body.begin(), body.end());
  return Base64Encode(all);
}

/// The text of a stored value as the other implementation reads it.
inline std::optional<std::string> Decrypt(const std::string& stored) {
  auto all = Base64Decode(stored);
  if (!all || all->size() < 96 || (all->size() - 64) % 32 != 0) return std::nullopt;
  const Bytes salt(all->begin(), all->begin() + 32);
  const Bytes iv(all->begin() + 32, all->begin() + 64);
  Bytes body(all->begin() + 64, all->end());
  if (!Run(false, DeriveKey(salt), iv, body)) return std::nullopt;
  const unsigned pad = body.back();
  if (pad == 0 || pad > 32) return std::nullopt;
  for (std::size_t i = body.size() - pad; i < body.size(); ++i) {
    if (body[i] != pad) return std::nullopt;
  }
  return std::string(body.begin(), body.end() - pad);
}

}  // namespace mcrypt_table
