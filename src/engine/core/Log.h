#pragma once

#include <spdlog/spdlog.h>

#include <memory>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error, Off };

/// The game's one logger. Every module logs through it so a test sink can
/// observe everything; quoted log lines are behaviour and tests assert on them.
class Log {
 public:
  /// The shared logger. Safe to call from any thread.
  static spdlog::logger& Get();

  static void SetLevel(LogLevel level);
  static LogLevel Level();
  /// Parses "debug", "info", "warning" (or "warn"), "error", "off".
  static bool ParseLevel(std::string_view text, LogLevel& out);

  /// Adds a sink to the logger (used by the test capture). Thread-safe.
  static void AddSink(std::shared_ptr<spdlog::sinks::sink> sink);
  static void RemoveSink(const std::shared_ptr<spdlog::sinks::sink>& sink);

  template <class... A>
  static void Debug(spdlog::format_string_t<A...> fmt, A&&... args) {
    Get().debug(fmt, std::forward<A>(args)...);
  }
  template <class... A>
  static void Info(spdlog::format_string_t<A...> fmt, A&&... args) {
    Get().info(fmt, std::forward<A>(args)...);
  }
  template <class... A>
  static void Warning(spdlog::format_string_t<A...> fmt, A&&... args) {
    Get().warn(fmt, std::forward<A>(args)...);
  }
  template <class... A>
  static void Error(spdlog::format_string_t<A...> fmt, A&&... args) {
    Get().error(fmt, std::forward<A>(args)...);
  }
};

}  // namespace engine
