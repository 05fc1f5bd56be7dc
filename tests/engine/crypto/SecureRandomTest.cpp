#include "engine/crypto/SecureRandom.h"

#include <gtest/gtest.h>

namespace {

using engine::crypto::SecureRandom;

TEST(SecureRandomTest, GivesFreshBytesOfTheAskedLength) {
  auto a = SecureRandom::Generate(32);
  auto b = SecureRandom::Generate(32);
  ASSERT_TRUE(a);
  ASSERT_TRUE(b);
  EXPECT_EQ(a.Value().size(), 32u);
  // Two equal 256-bit draws would mean the generator is broken.
  EXPECT_NE(a.Value(), b.Value());
  EXPECT_TRUE(SecureRandom::Generate(0).Value().empty());
}

}  // namespace
