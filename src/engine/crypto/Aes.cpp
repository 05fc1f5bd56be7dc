/*
 * Encrypts and decrypts byte buffers with AES in CBC mode through OpenSSL's EVP interface. Both
 * public methods go through Run, which checks sizes, feeds the whole input in one update, finishes
 * the padding and returns either the bytes or a failure message.
 */
#include "engine/crypto/Aes.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>

#include <climits>
#include <memory>

namespace engine::crypto {

namespace {

struct ContextDeleter {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using Context = std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter>;

const EVP_CIPHER* CipherForKey(std::size_t keySize) {
  // The key length alone selects the AES variant; null tells Run to reject the key.
  switch (keySize) {
    case 16:
      return EVP_aes_128_cbc();
    case 24:
      return EVP_aes_192_cbc();
    case 32:
      return EVP_aes_256_cbc();
    default:
      return nullptr;
  }
}

// EVP counts in int; anything near that size is far beyond what the game sends.
constexpr std::size_t LARGEST_INPUT = static_cast<std::size_t>(INT_MAX) - 2 * Aes::BLOCK_SIZE;

Result<Bytes> Run(bool encrypt, ByteView key, ByteView iv, ByteView input) {
  const EVP_CIPHER* cipher = CipherForKey(key.size());
  if (cipher == nullptr) {
    return Failure{"AES key must be 16, 24 or 32 bytes"};
  }
  if (iv.size() != Aes::IV_SIZE) {
    return Failure{"AES IV must be 16 bytes"};
  }
  // Keeps the later cast to int exact and leaves room for the extra block.
  if (input.size() > LARGEST_INPUT) {
    return Failure{"AES input is too large"};
  }
  // Padding makes ciphertext at least one block long, whereas an empty plaintext is valid for
  // encryption.
  if (!encrypt && (input.empty() || input.size() % Aes::BLOCK_SIZE != 0)) {
    return Failure{"AES ciphertext must be a non-empty multiple of 16 bytes"};
  }
  Context context(EVP_CIPHER_CTX_new());
  if (!context) {
    return Failure{"AES context could not be created"};
  }
  const int enc = encrypt ? 1 : 0;
  if (EVP_CipherInit_ex(context.get(), cipher, nullptr, key.data(), iv.data(), enc) != 1) {
    ERR_clear_error();
    return Failure{"AES cipher could not be initialised"};
  }
  // Padding can add up to a full block: 16 bytes of plaintext become 32.
  Bytes out(input.size() + Aes::BLOCK_SIZE);
  int written = 0;
  if (EVP_CipherUpdate(context.get(), out.data(), &written, input.data(),
                       static_cast<int>(input.size())) != 1) {
    // OpenSSL's error queue belongs to the thread, so leftovers could be mistaken for a later
    // call's error.
    ERR_clear_error();
    OPENSSL_cleanse(out.data(), out.size());
    return Failure{encrypt ? "AES encryption failed" : "AES decryption failed"};
  }
  int finalWritten = 0;
  // When decrypting, this fails if the last block does not end in valid padding.
  if (EVP_CipherFinal_ex(context.get(), out.data() + written, &finalWritten) != 1) {
    ERR_clear_error();
    OPENSSL_cleanse(out.data(), out.size());
    return Failure{encrypt ? "AES encryption failed" : "bad padding"};
  }
  const auto total = static_cast<std::size_t>(written) + static_cast<std::size_t>(finalWritten);
  // Encrypting 20 bytes writes 16 and then 16 into a 36-byte buffer; the 4 unused bytes are wiped
  // before shrinking, which would leave them in memory.
  OPENSSL_cleanse(out.data() + total, out.size() - total);
  out.resize(total);
  return out;
}

}  // namespace

Result<Bytes> Aes::EncryptCbc(ByteView key, ByteView iv, ByteView plaintext) {
  return Run(true, key, iv, plaintext);
}

Result<Bytes> Aes::DecryptCbc(ByteView key, ByteView iv, ByteView ciphertext) {
  return Run(false, key, iv, ciphertext);
}

}  // namespace engine::crypto
