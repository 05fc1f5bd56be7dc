/*
 * Checks that PKCS#7 padding fills data up to whole blocks, that removing it restores the data,
 * and that damaged padding or unusable block sizes are refused.
 */
#include "engine/crypto/Pkcs7.h"

#include <gtest/gtest.h>

namespace {

using engine::crypto::Bytes;
using engine::crypto::Pkcs7;

TEST(Pkcs7Test, PadsToTheNextWholeBlock) {
  EXPECT_EQ(Pkcs7::Pad(Bytes{}, 4).Value(), (Bytes{4, 4, 4, 4}));
  EXPECT_EQ(Pkcs7::Pad(Bytes{9}, 4).Value(), (Bytes{9, 3, 3, 3}));
  EXPECT_EQ(Pkcs7::Pad(Bytes{9, 9, 9}, 4).Value(), (Bytes{9, 9, 9, 1}));
  // Data that already fills a block gets a whole block more, so there is a pad length to read at
  // the end.
  EXPECT_EQ(Pkcs7::Pad(Bytes{9, 9, 9, 9}, 4).Value(), (Bytes{9, 9, 9, 9, 4, 4, 4, 4}));
  EXPECT_EQ(Pkcs7::Pad(Bytes(32, 1), 32).Value().size(), 64u);
}

TEST(Pkcs7Test, UnpadInvertsPad) {
  for (std::size_t n = 0; n < 70; ++n) {
    const Bytes data(n, 0xab);
    EXPECT_EQ(Pkcs7::Unpad(Pkcs7::Pad(data, 32).Value(), 32).Value(), data);
  }
}

TEST(Pkcs7Test, RejectsBadPadding) {
  struct Case {
    const char* name;
    Bytes data;
    std::size_t blockSize;
  };
  // In {3, 2, 3, 3} the last byte claims three pad bytes, and the first of those is 2, so the
  // whole pad must be compared. A block size of 256 is refused because a pad length must fit in
  // one byte.
  const Case cases[] = {
      {"empty", {}, 4},
      {"not whole blocks", {1, 2, 3}, 4},
      {"zero pad", {1, 2, 3, 0}, 4},
      {"pad longer than the block", {5, 5, 5, 5}, 4},
      {"pad bytes disagree", {1, 2, 3, 2}, 4},
      {"pad bytes disagree far back", {3, 2, 3, 3}, 4},
      {"block size 0", {1}, 0},
      {"block size 256", Bytes(256, 1), 256},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(Pkcs7::Unpad(c.data, c.blockSize));
  }
  EXPECT_FALSE(Pkcs7::Pad(Bytes{1}, 0));
  EXPECT_FALSE(Pkcs7::Pad(Bytes{1}, 256));
}

}  // namespace
