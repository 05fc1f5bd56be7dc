#pragma once

#include "engine/core/Log.h"

#include <spdlog/sinks/base_sink.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace testing_support {

struct CapturedLine {
  engine::LogLevel level;
  std::string text;
};

/// Records every log line while it lives, and raises the log level to debug
/// so debug lines that are behaviour can be asserted on.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<CapturedLine> Lines() const;
  /// Number of lines whose text contains `fragment` (optionally of one level).
  int Count(const std::string& fragment) const;
  int Count(engine::LogLevel level, const std::string& fragment) const;
  bool Contains(const std::string& fragment) const { return Count(fragment) > 0; }
  void Clear();

 private:
  class Sink;
  std::shared_ptr<Sink> _sink;
  engine::LogLevel _previous;
};

}  // namespace testing_support
