/*
 * Looks a demo up by name in one table and runs its builder. In a one-pass run there are two ways
 * to the end: a demo that plays a sequence calls DemoPassFinished itself, and a still one gets a
 * helper object that calls it after a few frames. Outside a one-pass run that call does nothing.
 */
#include "app/demos/Demos.h"

#include "app/demos/PopupDemo.h"
#include "app/demos/PrivacyDemo.h"
#include "app/demos/ServicesDemo.h"
#include "app/demos/SoundsDemo.h"
#include "app/demos/SweepDemo.h"
#include "app/demos/UiDemo.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace app {
namespace {

struct Demo {
  const char* name;
  void (*build)();
  /// The demo plays a sequence and says itself when one pass is over.
  bool endsItself;
};

constexpr Demo DEMOS[] = {
    {"ui", BuildUiDemo, false},
    {"popups", BuildPopupDemo, true},
    {"sounds", BuildSoundsDemo, true},
    {"privacy", BuildPrivacyDemo, false},
    {"sweep", BuildSweepDemo, false},
    {"ad", BuildAdDemo, false},
    {"rewarded", BuildRewardedAdDemo, false},
    {"achievements", BuildAchievementsDemo, false},
    {"leaderboard", BuildLeaderboardDemo, false},
    {"review", BuildReviewDemo, false},
};

bool onePassOnly = false;

// A still screen's pass: its first frames drawn, layout and fonts settled.
class StillScreenPass : public engine::Behaviour {
 protected:
  void Update() override {
    // Counts 1, 2, 3, so the quit is requested in the third update.
    if (++_frames >= FRAMES) DemoPassFinished();
  }

 private:
  static constexpr int FRAMES = 3;
  int _frames = 0;
};

}  // namespace

void SetDemoEndsAfterOnePass(bool onePass) {
  onePassOnly = onePass;
}
bool DemoEndsAfterOnePass() {
  return onePassOnly;
}
void DemoPassFinished() {
  if (onePassOnly) engine::Engine::Current().RequestQuit();
}

bool BuildDemo(std::string_view name) {
  for (const Demo& d : DEMOS)
    if (name == d.name) {
      d.build();
      // The flag is read here, once, so it has to be set by now. A demo that ends itself gets no
      // counter, which would stop its sequence at the third frame.
      if (onePassOnly && !d.endsItself)
        engine::GameObject::Create("DemoPass")->AddComponent<StillScreenPass>();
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
