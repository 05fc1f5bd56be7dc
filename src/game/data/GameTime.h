#pragma once

#include <chrono>
#include <cstdint>

namespace Velmo {

/// An instant with the UTC offset it is seen in (the offset only matters for
/// calendar dates).
struct DateTimeOffset {
  std::chrono::sys_time<std::chrono::milliseconds> UtcInstant{};
  std::chrono::minutes Offset{0};

  /// The instant `milliseconds` after the Unix epoch, at offset zero.
  static DateTimeOffset FromUnixTimeMilliseconds(int64_t milliseconds);
  int64_t ToUnixTimeMilliseconds() const;
  /// The calendar date of the instant in its own offset.
  std::chrono::sys_days LocalDate() const;
  /// The same instant `seconds` later (earlier when negative), same offset.
  DateTimeOffset AddSeconds(int64_t seconds) const;

  bool operator==(const DateTimeOffset&) const = default;
};

/// The server's clock as taken at login, and elapsed-time arithmetic.
///
/// The login's server time is moved back to the application's start, so
/// `CurrentTime()` follows the server's clock with the engine's real time
/// (game pauses and time scale do not affect it). Main thread only (it
/// reads `engine::Time`).
class GameTime {
 public:
  /// `serverTime`: the server's time in milliseconds since the Unix epoch.
  explicit GameTime(int64_t serverTime);

  /// The server's time at the application's start (offset zero).
  DateTimeOffset ServerLoginTime;

  /// `ServerLoginTime` plus the whole seconds of real time since the start.
  DateTimeOffset CurrentTime() const;

  /// Whole days of current - past, truncated toward zero.
  static int64_t DayElapse(int64_t currentTime, int64_t pastTime);
  static int64_t DayElapse(const DateTimeOffset& currentTime, const DateTimeOffset& pastTime);
  /// Days between the two calendar dates (each in its own offset), ignoring
  /// the time of day; millisecond counts are dated in UTC.
  static int64_t DayElapseWithoutDate(int64_t currentTime, int64_t pastTime);
  static int64_t DayElapseWithoutDate(const DateTimeOffset& currentTime,
                                      const DateTimeOffset& pastTime);
  /// Total seconds and minutes of current - past, truncated toward zero.
  static int64_t SecondElapse(const DateTimeOffset& currentTime, const DateTimeOffset& pastTime);
  static int64_t MinuteElapse(const DateTimeOffset& currentTime, const DateTimeOffset& pastTime);

 private:
  static int64_t WholeSecondsSinceStartup();
};

}  // namespace Velmo
