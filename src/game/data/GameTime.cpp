/*
 * Runs a server clock from one server timestamp and the engine's time since start-up, and measures
 * gaps between instants. The constructor takes the uptime off the timestamp, and CurrentTime adds
 * the uptime of the moment back on.
 */
#include "game/data/GameTime.h"

#include "engine/core/Time.h"

#include <cmath>

namespace Velmo {

using std::chrono::duration_cast;
using std::chrono::milliseconds;

DateTimeOffset DateTimeOffset::FromUnixTimeMilliseconds(int64_t value) {
  return {std::chrono::sys_time<milliseconds>(milliseconds(value)), std::chrono::minutes(0)};
}

int64_t DateTimeOffset::ToUnixTimeMilliseconds() const {
  return UtcInstant.time_since_epoch().count();
}

std::chrono::sys_days DateTimeOffset::LocalDate() const {
  // The offset is added before rounding down, so the date changes at local midnight; floor also
  // gives the right day before 1970.
  return std::chrono::floor<std::chrono::days>(UtcInstant + Offset);
}

DateTimeOffset DateTimeOffset::AddSeconds(int64_t seconds) const {
  return {UtcInstant + std::chrono::seconds(seconds), Offset};
}

// A server time of 1000000 ms received 12.7 s after start-up is stored as 988000. At 20.2 s,
// CurrentTime gives 1008000.
GameTime::GameTime(int64_t serverTime)
    : ServerLoginTime(DateTimeOffset::FromUnixTimeMilliseconds(serverTime)
                          .AddSeconds(-WholeSecondsSinceStartup())) {}

int64_t GameTime::WholeSecondsSinceStartup() {
  return static_cast<int64_t>(std::floor(engine::Time::realtimeSinceStartup()));
}

DateTimeOffset GameTime::CurrentTime() const {
  return ServerLoginTime.AddSeconds(WholeSecondsSinceStartup());
}

int64_t GameTime::DayElapse(int64_t currentTime, int64_t pastTime) {
  return DayElapse(DateTimeOffset::FromUnixTimeMilliseconds(currentTime),
                   DateTimeOffset::FromUnixTimeMilliseconds(pastTime));
}

int64_t GameTime::DayElapse(const DateTimeOffset& currentTime, const DateTimeOffset& pastTime) {
  // Counts full 24-hour spans, cut toward zero: from 23:00 to 01:00 the next day is 0.
  return duration_cast<std::chrono::days>(currentTime.UtcInstant - pastTime.UtcInstant).count();
}

int64_t GameTime::DayElapseWithoutDate(int64_t currentTime, int64_t pastTime) {
  return DayElapseWithoutDate(DateTimeOffset::FromUnixTimeMilliseconds(currentTime),
                              DateTimeOffset::FromUnixTimeMilliseconds(pastTime));
}

int64_t GameTime::DayElapseWithoutDate(const DateTimeOffset& currentTime,
                                       const DateTimeOffset& pastTime) {
  // Counts changes of calendar date, so the same two hours give 1. Each side uses its own offset;
  // the millisecond overload compares UTC dates.
  return (currentTime.LocalDate() - pastTime.LocalDate()).count();
}

int64_t GameTime::SecondElapse(const DateTimeOffset& currentTime, const DateTimeOffset& pastTime) {
  return duration_cast<std::chrono::seconds>(currentTime.UtcInstant - pastTime.UtcInstant).count();
}

int64_t GameTime::MinuteElapse(const DateTimeOffset& currentTime, const DateTimeOffset& pastTime) {
  return duration_cast<std::chrono::minutes>(currentTime.UtcInstant - pastTime.UtcInstant).count();
}

}  // namespace Velmo
