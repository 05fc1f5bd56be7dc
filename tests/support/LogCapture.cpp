/*
 * Hooks a sink into the engine's log for the life of a capture and keeps each line's level and
 * text for tests to search. The constructor adds the sink and lowers the log level, and the
 * destructor undoes both. Queries work on a copy taken under the sink's lock.
 */
#include "support/LogCapture.h"

namespace testing_support {

class LogCapture::Sink : public spdlog::sinks::base_sink<std::mutex> {
 public:
  std::vector<CapturedLine> Snapshot() {
    std::lock_guard<std::mutex> lock(mutex_);
    return _lines;
  }
  void Reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    _lines.clear();
  }

 protected:
  // The base class calls this with mutex_ already held, so locking it here would deadlock.
  void sink_it_(const spdlog::details::log_msg& msg) override {
    engine::LogLevel level = engine::LogLevel::Info;
    switch (msg.level) {
      case spdlog::level::trace:
      case spdlog::level::debug:
        level = engine::LogLevel::Debug;
        break;
      case spdlog::level::info:
        level = engine::LogLevel::Info;
        break;
      case spdlog::level::warn:
        level = engine::LogLevel::Warning;
        break;
      // Critical lines count as errors too.
      default:
        level = engine::LogLevel::Error;
        break;
    }
    // The payload only views the message's text, so it is copied to outlive this call.
    _lines.push_back({level, std::string(msg.payload.data(), msg.payload.size())});
  }
  void flush_() override {}

 private:
  std::vector<CapturedLine> _lines;
};

// The old level is read before the body changes it.
LogCapture::LogCapture() : _sink(std::make_shared<Sink>()), _previous(engine::Log::Level()) {
  engine::Log::AddSink(_sink);
  engine::Log::SetLevel(engine::LogLevel::Debug);
}

LogCapture::~LogCapture() {
  engine::Log::RemoveSink(_sink);
  engine::Log::SetLevel(_previous);
}

std::vector<CapturedLine> LogCapture::Lines() const {
  return _sink->Snapshot();
}

int LogCapture::Count(const std::string& fragment) const {
  int n = 0;
  for (const auto& line : _sink->Snapshot())
    if (line.text.find(fragment) != std::string::npos) ++n;
  return n;
}

int LogCapture::Count(engine::LogLevel level, const std::string& fragment) const {
  int n = 0;
  for (const auto& line : _sink->Snapshot())
    if (line.level == level && line.text.find(fragment) != std::string::npos) ++n;
  return n;
}

void LogCapture::Clear() {
  _sink->Reset();
}

}  // namespace testing_support
