// Throughput of the table cipher next to libmcrypt's rijndael-256, and the
// cost of enciphering one preference table. Prints figures; never fails.

#include "engine/crypto/Base64.h"
#include "engine/crypto/Pbkdf2.h"
#include "engine/crypto/Rijndael256.h"
#include "engine/crypto/SecureRandom.h"

#include <mcrypt.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

namespace {

using engine::crypto::Bytes;
using Clock = std::chrono::steady_clock;

constexpr std::size_t MIB = 1024 * 1024;

// Best of several runs: the least disturbed one is closest to the real cost.
double BestSeconds(int runs, const std::function<void()>& work) {
  double best = 1e300;
  for (int i = 0; i < runs; ++i) {
    const auto start = Clock::now();
    work();
    best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
  }
  return best;
}

volatile std::uint8_t g_sink;

}  // namespace

int main() {
  const Bytes key = engine::crypto::SecureRandom::Generate(32).Value();
  const Bytes iv = engine::crypto::SecureRandom::Generate(32).Value();
  const Bytes plain = engine::crypto::SecureRandom::Generate(MIB).Value();
  const auto cipher = engine::crypto::Rijndael256::Create(key).Value();
  const Bytes ourCipher = cipher.EncryptCbc(iv, plain).Value();

  MCRYPT module = mcrypt_module_open(const_cast<char*>(MCRYPT_RIJNDAEL_256), nullptr,
                                     const_cast<char*>(MCRYPT_CBC), nullptr);
  if (module == MCRYPT_FAILED) {
    std::printf("libmcrypt has no rijndael-256/cbc\n");
    return 0;
  }
  Bytes buffer;
  auto runMcrypt = [&](bool encrypt, const Bytes& input) {
    buffer = input;
    Bytes keyCopy = key;
    Bytes ivCopy = iv;
    mcrypt_generic_init(module, keyCopy.data(), 32, ivCopy.data());
    if (encrypt) {
      mcrypt_generic(module, buffer.data(), static_cast<int>(buffer.size()));
    } else {
      mdecrypt_generic(module, buffer.data(), static_cast<int>(buffer.size()));
    }
    mcrypt_generic_deinit(module);
    g_sink = buffer[0];
  };
  // libmcrypt does not pad, so it gets the text with the pad already added.
  const Bytes padded(ourCipher.size(), 0);
  constexpr int RUNS = 30;

  const double oursEnc =
      BestSeconds(RUNS, [&] { g_sink = cipher.EncryptCbc(iv, plain).Value()[0]; });
  const double theirsEnc = BestSeconds(RUNS, [&] { runMcrypt(true, padded); });
  const double oursDec =
      BestSeconds(RUNS, [&] { g_sink = cipher.DecryptCbc(iv, ourCipher).Value()[0]; });
  const double theirsDec = BestSeconds(RUNS, [&] { runMcrypt(false, ourCipher); });
  mcrypt_module_close(module);

  auto mibPerSecond = [](double seconds) { return 1.0 / seconds; };
  std::printf("Rijndael-256-CBC on 1 MiB (best of %d)\n", RUNS);
  std::printf("  %-10s %14s %14s\n", "", "Grimsew", "libmcrypt");
  std::printf("  %-10s %10.1f MiB/s %8.1f MiB/s\n", "encrypt", mibPerSecond(oursEnc),
              mibPerSecond(theirsEnc));
  std::printf("  %-10s %10.1f MiB/s %8.1f MiB/s\n", "decrypt", mibPerSecond(oursDec),
              mibPerSecond(theirsDec));

  // One stored table: fresh salt and IV, PBKDF2-HMAC-SHA1 with 1000
  // iterations to a 32-byte key, Rijndael-256-CBC of a 1 KiB JSON text, and
  // the Base64 of the whole.
  const Bytes table(1024, '{');
  std::string stored;
  const double encipher = BestSeconds(200, [&] {
    const Bytes salt = engine::crypto::SecureRandom::Generate(32).Value();
    const Bytes tableIv = engine::crypto::SecureRandom::Generate(32).Value();
    const Bytes tableKey = engine::crypto::Pbkdf2::HmacSha1({}, salt, 1000, 32).Value();
    const Bytes body = engine::crypto::Rijndael256::EncryptCbc(tableKey, tableIv, table).Value();
    Bytes all = salt;
    all.insert(all.end(), tableIv.begin(), tableIv.end());
    all.insert(all.end(), body.begin(), body.end());
    stored = engine::crypto::Base64::Encode(all);
  });
  const double derive = BestSeconds(
      200, [&] { g_sink = engine::crypto::Pbkdf2::HmacSha1({}, iv, 1000, 32).Value()[0]; });
  std::printf("Table encipherment, 1 KiB JSON (best of 200)\n");
  std::printf("  %-44s %8.1f us\n", "PBKDF2-HMAC-SHA1, 1000 iterations, alone", derive * 1e6);
  std::printf("  %-44s %8.1f us\n", "whole table (salt, IV, key, cipher, Base64)", encipher * 1e6);
  return 0;
}
