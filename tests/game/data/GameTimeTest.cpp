#include "engine/core/Time.h"
#include "game/data/GameTime.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <chrono>

namespace Velmo {
namespace {

using namespace std::chrono_literals;

class GameTimeTest : public testing_support::EngineFixture {};

constexpr int64_t SERVER = 1'700'000'000'123;  // 2023-11-14 22:13:20.123 UTC

DateTimeOffset At(int64_t ms, std::chrono::minutes offset = 0min) {
  DateTimeOffset t = DateTimeOffset::FromUnixTimeMilliseconds(ms);
  t.Offset = offset;
  return t;
}

TEST_F(GameTimeTest, TheServerTimeIsMovedBackToTheApplicationStart) {
  Step(150, 0.02);  // 3 s of real time
  ASSERT_NEAR(engine::Time::realtimeSinceStartup(), 3.0, 1e-6);
  Step(20, 0.02);  // 3.4 s: the fraction does not count
  GameTime time(SERVER);
  EXPECT_EQ(time.ServerLoginTime.ToUnixTimeMilliseconds(), SERVER - 3000);
  EXPECT_EQ(time.ServerLoginTime.Offset, 0min);
  EXPECT_EQ(time.CurrentTime().ToUnixTimeMilliseconds(), SERVER);

  // Real time, not game time: a paused game's clock still runs.
  engine::Time::SetTimeScale(0);
  Step(50, 0.02);  // 4.4 s
  engine::Time::SetTimeScale(1);
  EXPECT_EQ(time.CurrentTime().ToUnixTimeMilliseconds(), SERVER + 1000);
}

TEST_F(GameTimeTest, ElapsedWholeUnitsAreTruncatedTowardZero) {
  const int64_t day = 86'400'000;
  struct Case {
    int64_t current, past;
    int64_t days, seconds, minutes;
  };
  const Case cases[] = {
      {SERVER, SERVER, 0, 0, 0},
      {SERVER + day - 1, SERVER, 0, 86'399, 1'439},
      {SERVER + 2 * day + 999, SERVER, 2, 172'800, 2'880},
      {SERVER, SERVER + day + 1, -1, -86'400, -1'440},
      {SERVER + 59'999, SERVER, 0, 59, 0},
      {SERVER - 59'999, SERVER, 0, -59, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current - c.past);
    EXPECT_EQ(GameTime::DayElapse(c.current, c.past), c.days);
    EXPECT_EQ(GameTime::DayElapse(At(c.current), At(c.past)), c.days);
    EXPECT_EQ(GameTime::SecondElapse(At(c.current), At(c.past)), c.seconds);
    EXPECT_EQ(GameTime::MinuteElapse(At(c.current), At(c.past)), c.minutes);
  }
}

TEST_F(GameTimeTest, CalendarDaysIgnoreTheTimeOfDayAndUseEachOffset) {
  const int64_t midnight = 1'700'006'400'000;  // 2023-11-15 00:00:00 UTC
  // One minute apart, across midnight: a day by the calendar, none in full.
  EXPECT_EQ(GameTime::DayElapseWithoutDate(midnight + 30'000, midnight - 30'000), 1);
  EXPECT_EQ(GameTime::DayElapse(midnight + 30'000, midnight - 30'000), 0);
  EXPECT_EQ(GameTime::DayElapseWithoutDate(midnight + 23 * 3'600'000, midnight), 0);
  // The same instants seen at +03:00 are both on the 15th.
  EXPECT_EQ(
      GameTime::DayElapseWithoutDate(At(midnight + 30'000, 180min), At(midnight - 30'000, 180min)),
      0);
  // Each instant's own offset: 23:30 on the 14th at -01:00 against 00:10 on
  // the 15th at +00:00.
  EXPECT_EQ(GameTime::DayElapseWithoutDate(At(midnight + 600'000),
                                           At(midnight - 1'800'000 + 3'600'000, -60min)),
            1);
}

}  // namespace
}  // namespace Velmo
