#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>

namespace engine {

/// Time a frame spent on one named thing (FrameWatch::Detail).
struct FrameDetail {
  const char* what = nullptr;
  double ms = 0;
};

/// Times the phases of each frame on the machine's clock and tells of a
/// frame that took several times the usual: which phase the time went to
/// is what a hitch report needs, and a profiler rarely catches the one
/// frame in thousands that stalls.
class FrameWatch {
 public:
  enum Phase : uint8_t {
    Input,
    Fixed,
    Events,
    Update,
    Scenes,
    Tasks,
    Animate,
    Late,
    Render,
    EndOfFrame,
    PHASES
  };

  /// A frame counts as slow at this many times the median of recent frames
  /// (and at least MIN_SLOW_MS).
  static constexpr double SLOW_RATIO = 4.0;
  static constexpr double MIN_SLOW_MS = 8.0;
  /// Frames the median is taken over.
  static constexpr size_t WINDOW = 128;

  void Begin();
  /// Ends `phase`: the time since the last mark goes to it.
  void Mark(Phase phase);
  /// Time spent this frame on `what` (a name that lives as long as the
  /// program), inside some phase: a system says where its phase went.
  /// Details may lie inside one another.
  void Detail(const char* what, double ms);
  /// Ends frame `frame`; a slow one is logged with its phases.
  void End(uint64_t frame);

  using Part = FrameDetail;
  static constexpr size_t MAX_DETAILS = 8;
  /// The log line a slow frame gets (tests).
  static std::string Describe(uint64_t frame, double ms, double medianMs,
                              const std::array<double, PHASES>& phaseMs,
                              const std::array<Part, MAX_DETAILS>& details = {});

 private:
  using Clock = std::chrono::steady_clock;
  Clock::time_point _mark{};
  Clock::time_point _begin{};
  std::array<double, PHASES> _phases{};
  std::array<Part, MAX_DETAILS> _details{};
  std::array<double, WINDOW> _recent{};
  size_t _count = 0;
};

}  // namespace engine
