/*
 * Checks the conversion of UTF-8 text to Latin-1 bytes, with one '?' for each character that
 * doesn't fit and for broken sequences.
 */
#include "engine/crypto/Latin1.h"

#include <gtest/gtest.h>

#include <string>

using engine::crypto::Bytes;
using engine::crypto::Latin1;

TEST(Latin1, TakesWhatLatin1HoldsAndMarksTheRest) {
  struct Case {
    const char* name;
    std::string utf8;
    Bytes latin1;
  };
  // C3 A9 carries the bits of 0xE9. After a bad continuation only the lead byte is replaced, and
  // the '(' is kept.
  const Case cases[] = {
      {"ascii", "user:pass", {'u', 's', 'e', 'r', ':', 'p', 'a', 's', 's'}},
      {"two-byte in range", "caf\xC3\xA9", {'c', 'a', 'f', 0xE9}},
      {"top of Latin-1", "\xC3\xBF", {0xFF}},
      {"outside Latin-1 (euro sign)", "\xE2\x82\xAC", {'?'}},
      {"four-byte character", "\xF0\x9F\x98\x80!", {'?', '!'}},
      {"stray continuation byte", "a\x80z", {'a', '?', 'z'}},
      {"cut short at the end", "ok\xC3", {'o', 'k', '?'}},
      {"bad continuation", "\xC3(", {'?', '('}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Latin1::FromUtf8(c.utf8), c.latin1) << c.name;
}
