#include "game/gameplay/sewing/DollPartsBuilder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace Velmo {

void PrintTo(const PartNeighbours& n, std::ostream* out) {
  *out << "{" << n.Left << ", " << n.Right << "}";
}

namespace testing {
namespace {

constexpr PartNeighbours NONE{-1, -1};

struct NavigationCase {
  std::string Name;
  PartNavigationInput Input;
  PartNavigation Expected;
};

TEST(PartNavigationTest, NeighboursFollowTheTableAndSkipAttachedParts) {
  const std::vector<NavigationCase> cases = {
      {"nothing to offer", {}, {}},
      {"only a partner", {{true}, {0}, {}}, {{}}},
      // Resting left to right: 2, 3, 1. Sewn in the order 3, 1, 2.
      {"a partner and three torn-off parts",
       {{true, false, false, false}, {0, 3, 1, 2}, {3, 1, 2}},
       {{},
        {{3, -1}, {2, -1}, NONE, NONE},
        {{-1, 3}, {-1, 1}, NONE, NONE},
        {{2, 1}, NONE, NONE, NONE}}},
      // The middle part is wanted first: once it is on, its neighbours meet.
      {"the middle part sewn first",
       {{false, true, false, false}, {0, 5, 1, 2}, {2, 0, 3}},
       {{{-1, 2}, {-1, 3}, NONE, NONE},
        {},
        {{0, 3}, NONE, NONE, NONE},
        {{2, -1}, {0, -1}, NONE, NONE}}},
      // Two partners: nothing counts as sewn until both are on.
      {"two partners",
       {{true, true, false, false}, {0, 0, 4, 3}, {2, 3}},
       {{}, {}, {{3, -1}, {3, -1}, NONE, NONE}, {{-1, 2}, {-1, 2}, {-1, -1}, NONE}}},
      // A name the order could not resolve leaves the row as it is.
      {"an unknown part in the order",
       {{true, false, false}, {0, 1, 2}, {-1, 7}},
       {{}, {{-1, 2}, {-1, 2}, {-1, 2}}, {{1, -1}, {1, -1}, {1, -1}}}},
  };
  for (const NavigationCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(BuildPartNavigation(c.Input), c.Expected);
  }
}

}  // namespace
}  // namespace testing
}  // namespace Velmo
