#include "app/demos/Demos.h"

#include "app/demos/PopupDemo.h"
#include "app/demos/PrivacyDemo.h"
#include "app/demos/ServicesDemo.h"
#include "app/demos/SoundsDemo.h"
#include "app/demos/SweepDemo.h"
#include "app/demos/UiDemo.h"

namespace app {
namespace {

struct Demo {
  const char* name;
  void (*build)();
};

constexpr Demo DEMOS[] = {
    {"ui", BuildUiDemo},
    {"popups", BuildPopupDemo},
    {"sounds", BuildSoundsDemo},
    {"privacy", BuildPrivacyDemo},
    {"sweep", BuildSweepDemo},
    {"ad", BuildAdDemo},
    {"rewarded", BuildRewardedAdDemo},
    {"achievements", BuildAchievementsDemo},
    {"leaderboard", BuildLeaderboardDemo},
    {"review", BuildReviewDemo},
};

}  // namespace

bool BuildDemo(std::string_view name) {
  for (const Demo& d : DEMOS)
    if (name == d.name) {
      d.build();
      return true;
    }
  return false;
}

std::vector<std::string> DemoNames() {
  std::vector<std::string> names;
  for (const Demo& d : DEMOS) names.emplace_back(d.name);
  return names;
}

}  // namespace app
