// The slow-frame report: which frames it names and what it says of them.

#include "engine/core/Engine.h"
#include "engine/core/FrameWatch.h"
#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

#include <chrono>
#include <thread>

using engine::FrameWatch;

namespace {

// Sleeps for real inside Update, so that a frame takes measurable time in a known phase. Zero, the
// default, makes it an idle component.
class Stall : public engine::Behaviour {
 public:
  int stallMs = 0;

 protected:
  void Update() override {
    if (stallMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(stallMs));
  }
};

class FrameWatchTest : public testing_support::EngineFixture {};

TEST_F(FrameWatchTest, AFrameSeveralTimesTheUsualIsReportedWithThePhaseItSpentItIn) {
  testing_support::LogCapture log;
  Engine().WatchFrames(true);
  auto* stall = engine::GameObject::Create("Stall")->AddComponent<Stall>();
  // Idle frames fill the history first, since a frame is judged against the median of those before
  // it.
  Step(FrameWatch::WINDOW);
  EXPECT_EQ(log.Count("Slow frame"), 0) << "frames that do nothing are all alike";

  stall->stallMs = 40;
  Step();
  stall->stallMs = 0;
  // The quick frames that follow must not add reports of their own, so the count stays at exactly
  // one.
  Step(4);
  ASSERT_EQ(log.Count(engine::LogLevel::Info, "Slow frame"), 1);
  EXPECT_NE(log.Lines().back().text.find("update"), std::string::npos) << log.Lines().back().text;

  Engine().WatchFrames(false);
  EXPECT_EQ(Engine().frameWatch(), nullptr);
  // The same stall as before, which was enough for a report while the watch was on.
  stall->stallMs = 40;
  Step();
  EXPECT_EQ(log.Count("Slow frame"), 1) << "nothing is watched once switched off";
}

TEST(FrameWatchDescribe, NamesThePhasesAndDetailsThatTookAMillisecondOrMore) {
  std::array<double, FrameWatch::PHASES> phases{};
  // Phases and details under 1 ms are left out, here update at 0.4 and uploads at 0.5. The factor
  // is the frame over the median: 92.0 / 20.0 = 4.6. Render is the larger and was set first, yet
  // tasks comes before it in the text.
  phases[FrameWatch::Update] = 0.4;
  phases[FrameWatch::Render] = 88.2;
  phases[FrameWatch::Tasks] = 3.0;
  std::array<engine::FrameDetail, FrameWatch::MAX_DETAILS> details{};
  details[0] = {"uploads", 0.5};
  details[1] = {"rasterized in the frame", 80.0};
  struct Case {
    const char* name;
    bool withDetails;
    std::string want;
  };
  const Case cases[] = {
      {"phases only", false,
       "Slow frame 812: 92.0 ms, 4.6x the median of 20.0 ms; tasks 3.0 render 88.2"},
      {"with details", true,
       "Slow frame 812: 92.0 ms, 4.6x the median of 20.0 ms; tasks 3.0 render 88.2; of which "
       "rasterized in the frame 80.0"},
  };
  // An array of empty details has to drop the whole "of which" part.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(
        FrameWatch::Describe(
            812, 92.0, 20.0, phases,
            c.withDetails ? details : std::array<engine::FrameDetail, FrameWatch::MAX_DETAILS>{}),
        c.want);
  }
}

}  // namespace
