/*
 * Enciphers 32-byte blocks with Rijndael and chains them in CBC mode. The constructor expands the
 * key into two schedules, one for each direction, and the block and CBC methods only read them
 * afterwards. A block travels as eight big-endian column words: it is loaded, run through the 14
 * rounds by EncryptWords or DecryptWords, and stored again. The CBC methods keep the chaining
 * value in word form between blocks and handle the padding at the end of the text.
 */
#include "engine/crypto/Rijndael256.h"

#include "engine/crypto/Pkcs7.h"

#include <openssl/crypto.h>

#include <cstring>

namespace engine::crypto {

namespace {

// Table-driven Rijndael: each round of SubBytes, ShiftRows and MixColumns is
// four table look-ups and four XORs per column. The tables are computed at
// compile time from the field arithmetic, so there is no start-up cost and no
// hand-typed constant to get wrong.

constexpr std::uint8_t XTime(std::uint8_t x) {
  // Multiplies by 2 in the AES field. A bit shifted out of the top is folded back in as 0x1b, so
  // 0x80 becomes 0x1b.
  return static_cast<std::uint8_t>((x << 1) ^ ((x & 0x80) != 0 ? 0x1b : 0x00));
}

// Shift-and-add multiplication where addition is XOR: for b = 3 it gives a ^ XTime(a).
constexpr std::uint8_t Mul(std::uint8_t a, std::uint8_t b) {
  std::uint8_t r = 0;
  while (b != 0) {
    if ((b & 1) != 0) {
      r ^= a;
    }
    a = XTime(a);
    b = static_cast<std::uint8_t>(b >> 1);
  }
  return r;
}

constexpr std::uint8_t Rotl8(std::uint8_t x, int s) {
  return static_cast<std::uint8_t>((x << s) | (x >> (8 - s)));
}

// s must be 1 to 31. A shift of 0 would also shift left by 32, which is undefined, so MakeTables
// handles that case itself.
constexpr std::uint32_t Ror32(std::uint32_t x, int s) {
  return (x >> s) | (x << (32 - s));
}

// b0, the top byte, is row 0 of the column. The round functions rely on this order when they pick
// bytes by shifting.
constexpr std::uint32_t Pack(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) {
  return (std::uint32_t{b0} << 24) | (std::uint32_t{b1} << 16) | (std::uint32_t{b2} << 8) |
         std::uint32_t{b3};
}

// Te[k] and Td[k] are the first table of their set rotated right by k bytes, one for each row of
// the state. A Te entry joins the S-box with MixColumns; a Td entry joins the inverse S-box with
// InvMixColumns.
struct Tables {
  std::array<std::uint8_t, 256> Sbox{};
  std::array<std::uint8_t, 256> InvSbox{};
  std::array<std::array<std::uint32_t, 256>, 4> Te{};
  std::array<std::array<std::uint32_t, 256>, 4> Td{};
  std::array<std::uint32_t, 16> Rcon{};
};

constexpr Tables MakeTables() {
  Tables t;
  // S-box: walk the multiplicative group with generator 3 (p) while q walks it
  // backwards (q = p^-1), then apply the affine map to the inverse.
  std::uint8_t p = 1;
  std::uint8_t q = 1;
  do {
    // p is multiplied by 3. As 3 generates the group, the loop meets all 255 non-zero bytes before
    // p returns to 1.
    p = static_cast<std::uint8_t>(p ^ XTime(p));
    // These steps divide q by 3. On the first pass q goes 1, 3, 0x0f, 0xff and then 0xf6, the
    // inverse of p = 3, which leads to Sbox[3] = 0x7b.
    q = static_cast<std::uint8_t>(q ^ (q << 1));
    q = static_cast<std::uint8_t>(q ^ (q << 2));
    q = static_cast<std::uint8_t>(q ^ (q << 4));
    if ((q & 0x80) != 0) {
      q = static_cast<std::uint8_t>(q ^ 0x09);
    }
    const std::uint8_t affine =
        static_cast<std::uint8_t>(q ^ Rotl8(q, 1) ^ Rotl8(q, 2) ^ Rotl8(q, 3) ^ Rotl8(q, 4));
    t.Sbox[p] = static_cast<std::uint8_t>(affine ^ 0x63);
  } while (p != 1);
  // Zero has no inverse and the loop never reaches it. The affine map sends it to 0x63.
  t.Sbox[0] = 0x63;
  for (int i = 0; i < 256; ++i) {
    t.InvSbox[t.Sbox[i]] = static_cast<std::uint8_t>(i);
  }
  for (int i = 0; i < 256; ++i) {
    const std::uint8_t s = t.Sbox[i];
    const std::uint32_t te = Pack(Mul(s, 2), s, s, Mul(s, 3));
    const std::uint8_t v = t.InvSbox[i];
    const std::uint32_t td = Pack(Mul(v, 14), Mul(v, 9), Mul(v, 13), Mul(v, 11));
    for (int k = 0; k < 4; ++k) {
      t.Te[k][i] = k == 0 ? te : Ror32(te, 8 * k);
      t.Td[k][i] = k == 0 ? td : Ror32(td, 8 * k);
    }
  }
  std::uint8_t rc = 1;
  // The key schedule reads entries 0 to 13. XTime carries the sequence past 0x80 to 0x1b at entry
  // 8.
  for (auto& r : t.Rcon) {
    r = std::uint32_t{rc} << 24;
    rc = XTime(rc);
  }
  return t;
}

alignas(64) constexpr Tables TABLES = MakeTables();

constexpr auto& SBOX = TABLES.Sbox;
constexpr auto& INV_SBOX = TABLES.InvSbox;
constexpr auto& TE0 = TABLES.Te[0];
constexpr auto& TE1 = TABLES.Te[1];
constexpr auto& TE2 = TABLES.Te[2];
constexpr auto& TE3 = TABLES.Te[3];
constexpr auto& TD0 = TABLES.Td[0];
constexpr auto& TD1 = TABLES.Td[1];
constexpr auto& TD2 = TABLES.Td[2];
constexpr auto& TD3 = TABLES.Td[3];

// Columns per block. The "& 7" masks in the rounds wrap column numbers and hold only for this
// value.
constexpr std::size_t NB = 8;

// Builds the word from single bytes, so the result does not depend on the host's byte order or on
// alignment.
inline std::uint32_t Load(const std::uint8_t* p) {
  return Pack(p[0], p[1], p[2], p[3]);
}

inline void Store(std::uint32_t w, std::uint8_t* p) {
  p[0] = static_cast<std::uint8_t>(w >> 24);
  p[1] = static_cast<std::uint8_t>(w >> 16);
  p[2] = static_cast<std::uint8_t>(w >> 8);
  p[3] = static_cast<std::uint8_t>(w);
}

inline std::uint32_t SubWord(std::uint32_t w) {
  return Pack(SBOX[w >> 24], SBOX[(w >> 16) & 0xff], SBOX[(w >> 8) & 0xff], SBOX[w & 0xff]);
}

// With 8 columns the rows shift left by 0, 1, 3 and 4 columns.
inline void EncryptRound(const std::uint32_t* s, std::uint32_t* t, const std::uint32_t* rk) {
#pragma GCC unroll 8
  for (std::size_t j = 0; j < NB; ++j) {
    t[j] = TE0[s[j] >> 24] ^ TE1[(s[(j + 1) & 7] >> 16) & 0xff] ^
           TE2[(s[(j + 3) & 7] >> 8) & 0xff] ^ TE3[s[(j + 4) & 7] & 0xff] ^ rk[j];
  }
}

// Columns 7, 5 and 4 ahead are 1, 3 and 4 behind modulo 8, which undoes the row shifts of
// EncryptRound. The round key must come from _decryptKeys, whose middle keys are already
// transformed for this order of steps.
inline void DecryptRound(const std::uint32_t* s, std::uint32_t* t, const std::uint32_t* rk) {
#pragma GCC unroll 8
  for (std::size_t j = 0; j < NB; ++j) {
    t[j] = TD0[s[j] >> 24] ^ TD1[(s[(j + 7) & 7] >> 16) & 0xff] ^
           TD2[(s[(j + 5) & 7] >> 8) & 0xff] ^ TD3[s[(j + 4) & 7] & 0xff] ^ rk[j];
  }
}

// Encrypts the 8 words in place (state and result in column order).
inline void EncryptWords(const std::uint32_t* rk, std::uint32_t* state) {
  std::uint32_t a[NB];
  std::uint32_t b[NB];
  for (std::size_t j = 0; j < NB; ++j) {
    a[j] = state[j] ^ rk[j];
  }
  // Rounds 1 to 13 in pairs so the two buffers never swap roles at run time.
  for (int r = 1; r < Rijndael256::ROUNDS - 1; r += 2) {
    EncryptRound(a, b, rk + NB * r);
    EncryptRound(b, a, rk + NB * (r + 1));
  }
  // The loop stops after round 12 with the state in a, so round 13 leaves it in b for the final
  // step.
  EncryptRound(a, b, rk + NB * (Rijndael256::ROUNDS - 1));
  const std::uint32_t* last = rk + NB * Rijndael256::ROUNDS;
#pragma GCC unroll 8
  for (std::size_t j = 0; j < NB; ++j) {
    // The last round has no MixColumns, so it uses the plain S-box instead of the TE tables.
    state[j] = Pack(SBOX[b[j] >> 24], SBOX[(b[(j + 1) & 7] >> 16) & 0xff],
                    SBOX[(b[(j + 3) & 7] >> 8) & 0xff], SBOX[b[(j + 4) & 7] & 0xff]) ^
               last[j];
  }
}

// Has the same shape as EncryptWords. It reads its schedule forwards too, because the constructor
// has already reversed the round keys.
inline void DecryptWords(const std::uint32_t* rk, std::uint32_t* state) {
  std::uint32_t a[NB];
  std::uint32_t b[NB];
  for (std::size_t j = 0; j < NB; ++j) {
    a[j] = state[j] ^ rk[j];
  }
  for (int r = 1; r < Rijndael256::ROUNDS - 1; r += 2) {
    DecryptRound(a, b, rk + NB * r);
    DecryptRound(b, a, rk + NB * (r + 1));
  }
  DecryptRound(a, b, rk + NB * (Rijndael256::ROUNDS - 1));
  const std::uint32_t* last = rk + NB * Rijndael256::ROUNDS;
#pragma GCC unroll 8
  for (std::size_t j = 0; j < NB; ++j) {
    state[j] = Pack(INV_SBOX[b[j] >> 24], INV_SBOX[(b[(j + 7) & 7] >> 16) & 0xff],
                    INV_SBOX[(b[(j + 5) & 7] >> 8) & 0xff], INV_SBOX[b[(j + 4) & 7] & 0xff]) ^
               last[j];
  }
}

inline void LoadBlock(const std::uint8_t* p, std::uint32_t* w) {
  for (std::size_t j = 0; j < NB; ++j) {
    w[j] = Load(p + 4 * j);
  }
}

inline void StoreBlock(const std::uint32_t* w, std::uint8_t* p) {
  for (std::size_t j = 0; j < NB; ++j) {
    Store(w[j], p + 4 * j);
  }
}

}  // namespace

Rijndael256::Rijndael256(std::span<const std::uint8_t, KEY_SIZE> key) noexcept {
  // Key expansion for Nk = 8: every eighth word gets RotWord, SubWord and the
  // round constant, and the word half-way between gets SubWord alone.
  constexpr std::size_t NK = KEY_SIZE / 4;
  for (std::size_t i = 0; i < NK; ++i) {
    _encryptKeys[i] = Load(key.data() + 4 * i);
  }
  // Fills words 8 to 119, eight for each of the 15 round keys. Word 8 is word 0 ^ SubWord(rotated
  // word 7) ^ Rcon[0], and word 12 is word 4 ^ SubWord(word 11).
  for (std::size_t i = NK; i < SCHEDULE_WORDS; ++i) {
    std::uint32_t temp = _encryptKeys[i - 1];
    if (i % NK == 0) {
      temp = SubWord((temp << 8) | (temp >> 24)) ^ TABLES.Rcon[i / NK - 1];
    } else if (i % NK == 4) {
      temp = SubWord(temp);
    }
    _encryptKeys[i] = _encryptKeys[i - NK] ^ temp;
  }
  // Equivalent inverse cipher: round keys in reverse order, with
  // InvMixColumns applied to all but the first and last.
  for (int r = 0; r <= ROUNDS; ++r) {
    for (std::size_t j = 0; j < WORDS; ++j) {
      const std::uint32_t w = _encryptKeys[NB * (ROUNDS - r) + j];
      // The TD tables undo the S-box before they mix, so looking up SBOX first cancels that part
      // and leaves InvMixColumns alone.
      _decryptKeys[NB * r + j] = (r == 0 || r == ROUNDS)
                                     ? w
                                     : TD0[SBOX[w >> 24]] ^ TD1[SBOX[(w >> 16) & 0xff]] ^
                                           TD2[SBOX[(w >> 8) & 0xff]] ^ TD3[SBOX[w & 0xff]];
    }
  }
}

Result<Rijndael256> Rijndael256::Create(ByteView key) {
  if (key.size() != KEY_SIZE) {
    return Failure{"Rijndael-256 key must be 32 bytes"};
  }
  // first<KEY_SIZE>() requires at least that many bytes, which the check above ensures. The class
  // declares its copy operations and so has no move: the Result receives a copy, and the temporary
  // wipes its own schedule.
  return Rijndael256(key.first<KEY_SIZE>());
}

Rijndael256::~Rijndael256() {
  // OPENSSL_cleanse is used because the compiler may drop a plain memset on memory that is about
  // to go away.
  OPENSSL_cleanse(_encryptKeys.data(), sizeof(_encryptKeys));
  OPENSSL_cleanse(_decryptKeys.data(), sizeof(_decryptKeys));
}

void Rijndael256::EncryptBlock(std::span<const std::uint8_t, BLOCK_SIZE> in,
                               std::span<std::uint8_t, BLOCK_SIZE> out) const noexcept {
  std::uint32_t w[NB];
  LoadBlock(in.data(), w);
  EncryptWords(_encryptKeys.data(), w);
  StoreBlock(w, out.data());
}

void Rijndael256::DecryptBlock(std::span<const std::uint8_t, BLOCK_SIZE> in,
                               std::span<std::uint8_t, BLOCK_SIZE> out) const noexcept {
  std::uint32_t w[NB];
  LoadBlock(in.data(), w);
  DecryptWords(_decryptKeys.data(), w);
  StoreBlock(w, out.data());
}

Result<Bytes> Rijndael256::EncryptCbc(ByteView iv, ByteView plaintext) const {
  if (iv.size() != BLOCK_SIZE) {
    return Failure{"Rijndael-256 IV must be 32 bytes"};
  }
  const std::size_t fullBlocks = plaintext.size() / BLOCK_SIZE;
  const std::size_t tail = plaintext.size() % BLOCK_SIZE;
  // There is always one block beyond the full ones: 40 bytes give one full block, a tail of 8 and
  // 64 bytes out, and 32 bytes also give 64.
  Bytes out((fullBlocks + 1) * BLOCK_SIZE);

  // Holds the previous ciphertext block, starting with the iv. XORing in the plaintext and
  // enciphering in place turns it into the next one.
  std::uint32_t chain[NB];
  LoadBlock(iv.data(), chain);
  std::uint32_t block[NB];
  for (std::size_t b = 0; b < fullBlocks; ++b) {
    LoadBlock(plaintext.data() + b * BLOCK_SIZE, block);
    for (std::size_t j = 0; j < NB; ++j) {
      chain[j] ^= block[j];
    }
    EncryptWords(_encryptKeys.data(), chain);
    StoreBlock(chain, out.data() + b * BLOCK_SIZE);
  }

  // The last block carries the tail of the text and its PKCS#7 padding.
  std::uint8_t last[BLOCK_SIZE];
  // Skipped without a tail, since the data pointer of an empty plaintext may be null and memcpy
  // must not be given that.
  if (tail != 0) {
    std::memcpy(last, plaintext.data() + fullBlocks * BLOCK_SIZE, tail);
  }
  // With a tail of 8 this writes 24 bytes of value 24; with no tail it fills the block with 32s.
  std::memset(last + tail, static_cast<int>(BLOCK_SIZE - tail), BLOCK_SIZE - tail);
  LoadBlock(last, block);
  for (std::size_t j = 0; j < NB; ++j) {
    chain[j] ^= block[j];
  }
  EncryptWords(_encryptKeys.data(), chain);
  StoreBlock(chain, out.data() + fullBlocks * BLOCK_SIZE);
  OPENSSL_cleanse(last, sizeof(last));
  return out;
}

Result<Bytes> Rijndael256::DecryptCbc(ByteView iv, ByteView ciphertext) const {
  if (iv.size() != BLOCK_SIZE) {
    return Failure{"Rijndael-256 IV must be 32 bytes"};
  }
  if (ciphertext.empty() || ciphertext.size() % BLOCK_SIZE != 0) {
    return Failure{"Rijndael-256 ciphertext must be a non-empty multiple of 32 bytes"};
  }
  Bytes out(ciphertext.size());
  std::uint32_t chain[NB];
  LoadBlock(iv.data(), chain);
  std::uint32_t cipherWords[NB];
  std::uint32_t block[NB];
  for (std::size_t offset = 0; offset < ciphertext.size(); offset += BLOCK_SIZE) {
    LoadBlock(ciphertext.data() + offset, cipherWords);
    // block is deciphered in place, while cipherWords keeps the untouched ciphertext that the next
    // block has to be XORed with.
    std::memcpy(block, cipherWords, sizeof(block));
    DecryptWords(_decryptKeys.data(), block);
    for (std::size_t j = 0; j < NB; ++j) {
      block[j] ^= chain[j];
      chain[j] = cipherWords[j];
    }
    StoreBlock(block, out.data() + offset);
  }
  auto size = Pkcs7::UnpaddedSize(out, BLOCK_SIZE);
  if (!size) {
    // Wipes the deciphered bytes before the buffer is freed, so a failed call does not leave them
    // on the heap.
    OPENSSL_cleanse(out.data(), out.size());
    return Failure{size.Error()};
  }
  // resize only lowers the size and keeps the storage, so the pad bytes are wiped first.
  OPENSSL_cleanse(out.data() + size.Value(), out.size() - size.Value());
  out.resize(size.Value());
  return out;
}

Result<Bytes> Rijndael256::EncryptCbc(ByteView key, ByteView iv, ByteView plaintext) {
  auto cipher = Create(key);
  if (!cipher) {
    return Failure{cipher.Error()};
  }
  // The schedule lives only for this call and is wiped when cipher goes out of scope.
  return cipher.Value().EncryptCbc(iv, plaintext);
}

Result<Bytes> Rijndael256::DecryptCbc(ByteView key, ByteView iv, ByteView ciphertext) {
  auto cipher = Create(key);
  if (!cipher) {
    return Failure{cipher.Error()};
  }
  return cipher.Value().DecryptCbc(iv, ciphertext);
}

}  // namespace engine::crypto
