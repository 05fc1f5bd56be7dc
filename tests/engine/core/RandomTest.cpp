/*
 * Checks that the shared random generator can be replayed from a seed and that its ranges keep
 * their bounds.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(RandomTest, SameSeedReplaysTheSameDraws) {
  engine::Random::Seed(42);
  std::vector<int> a;
  for (int i = 0; i < 50; ++i) a.push_back(engine::Random::Range(0, 100));
  engine::Random::Seed(42);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(engine::Random::Range(0, 100), a[i]);
}

TEST(RandomTest, RangesStayInsideTheirBounds) {
  engine::Random::Seed(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    // Integer ranges leave out the upper bound: -3 to 3 is seven values, and 2000 draws should
    // meet them all. Empty or reversed ranges return the lower argument.
    int v = engine::Random::Range(-3, 4);
    ASSERT_GE(v, -3);
    ASSERT_LT(v, 4);
    seen.insert(v);
    float f = engine::Random::Range(0.5f, 1.5f);
    ASSERT_GE(f, 0.5f);
    ASSERT_LE(f, 1.5f);
  }
  EXPECT_EQ(seen.size(), 7u);
  EXPECT_EQ(engine::Random::Range(5, 5), 5);
  EXPECT_EQ(engine::Random::Range(5, 2), 5);
}

}  // namespace
