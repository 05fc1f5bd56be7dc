/*
 * Holds the process-wide logger behind one lazily built state object that the static calls reach
 * through State(). Messages are filtered once, by the logger's level, then fan out through a
 * distributing sink to stderr and to whatever sinks were added later. A change of level or sinks
 * therefore acts on every caller at once.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <mutex>

namespace engine {
namespace {

struct LogState {
  std::shared_ptr<spdlog::sinks::dist_sink_mt> dist;
  std::shared_ptr<spdlog::logger> logger;
  LogLevel level = LogLevel::Info;

  LogState() {
    dist = std::make_shared<spdlog::sinks::dist_sink_mt>();
    auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    console->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    dist->add_sink(console);
    logger = std::make_shared<spdlog::logger>("grimsew", dist);
    logger->set_level(spdlog::level::info);
    // Everything below the logger's level is dropped before formatting, so
    // the sinks themselves accept all levels.
    dist->set_level(spdlog::level::trace);
  }
};

// The function-local static is built on first use, under the language's thread-safe
// initialization, so logging also works from other static initializers.
LogState& State() {
  static LogState state;
  return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return spdlog::level::debug;
    case LogLevel::Info:
      return spdlog::level::info;
    case LogLevel::Warning:
      return spdlog::level::warn;
    case LogLevel::Error:
      return spdlog::level::err;
    case LogLevel::Off:
      return spdlog::level::off;
  }
  return spdlog::level::info;
}

}  // namespace

spdlog::logger& Log::Get() {
  return *State().logger;
}

void Log::SetLevel(LogLevel level) {
  // Kept beside the logger's own level so that Level() needs no mapping back from spdlog's levels.
  State().level = level;
  State().logger->set_level(ToSpd(level));
}

LogLevel Log::Level() {
  return State().level;
}

// Matching is exact and case-sensitive; on false, out keeps its previous value.
bool Log::ParseLevel(std::string_view text, LogLevel& out) {
  if (text == "debug")
    out = LogLevel::Debug;
  else if (text == "info")
    out = LogLevel::Info;
  else if (text == "warning" || text == "warn")
    out = LogLevel::Warning;
  else if (text == "error")
    out = LogLevel::Error;
  else if (text == "off")
    out = LogLevel::Off;
  else
    return false;
  return true;
}

void Log::AddSink(std::shared_ptr<spdlog::sinks::sink> sink) {
  // Opens the new sink fully so that the logger's level stays the only filter. The sink must not
  // be null.
  sink->set_level(spdlog::level::trace);
  State().dist->add_sink(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<spdlog::sinks::sink>& sink) {
  State().dist->remove_sink(sink);
}

}  // namespace engine
