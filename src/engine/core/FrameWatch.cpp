/*
 * Splits a frame's time into phases and logs the frame when it is far slower than recent ones.
 * Begin starts the frame's clock, each Mark charges the time since the previous mark to its phase,
 * and End judges the total against the median of the frames before it. A phase left unmarked adds
 * its time to the next one marked.
 */
#include "engine/core/FrameWatch.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace engine {
namespace {
// Indexed by Phase, so the order must match the enum.
constexpr const char* PHASE_NAMES[FrameWatch::PHASES] = {
    "input", "fixed", "events", "update", "scenes", "tasks", "animate", "late", "render", "end"};

double Ms(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}
}  // namespace

void FrameWatch::Begin() {
  _begin = _mark = Clock::now();
  _phases.fill(0);
  _details.fill({});
}

void FrameWatch::Detail(const char* what, double ms) {
  // Names are compared by address, not text; once all slots are taken, a new name is dropped.
  for (Part& d : _details)
    if (!d.what || d.what == what) {
      d.what = what;
      d.ms += ms;
      return;
    }
}

void FrameWatch::Mark(Phase phase) {
  const auto now = Clock::now();
  _phases[phase] += Ms(now - _mark);
  _mark = now;
}

void FrameWatch::End(uint64_t frame) {
  const double ms = Ms(Clock::now() - _begin);
  const size_t held = std::min(_count, WINDOW);
  // No verdict until 64 frames are held. With a median of 5 ms a frame must exceed 20 ms.
  if (held >= WINDOW / 2) {
    // Partly sorts a copy, because the ring's order decides which entry is overwritten next.
    std::array<double, WINDOW> sorted = _recent;
    auto mid = sorted.begin() + static_cast<std::ptrdiff_t>(held / 2);
    std::nth_element(sorted.begin(), mid, sorted.begin() + static_cast<std::ptrdiff_t>(held));
    const double median = *mid;
    if (ms >= MIN_SLOW_MS && ms > SLOW_RATIO * median)
      Log::Info("{}", Describe(frame, ms, median, _phases, _details));
  }
  _recent[_count % WINDOW] = ms;
  ++_count;
}

std::string FrameWatch::Describe(uint64_t frame, double ms, double medianMs,
                                 const std::array<double, PHASES>& phaseMs,
                                 const std::array<Part, MAX_DETAILS>& details) {
  std::string out = fmt::format("Slow frame {}: {:.1f} ms, {:.1f}x the median of {:.1f} ms;", frame,
                                ms, medianMs > 0 ? ms / medianMs : 0.0, medianMs);
  // Phases under a millisecond only hide the one that matters.
  for (size_t i = 0; i < PHASES; ++i)
    if (phaseMs[i] >= 1.0) out += fmt::format(" {} {:.1f}", PHASE_NAMES[i], phaseMs[i]);
  bool first = true;
  for (const Part& d : details)
    if (d.what && d.ms >= 1.0) {
      out += fmt::format("{} {} {:.1f}", first ? "; of which" : ",", d.what, d.ms);
      first = false;
    }
  return out;
}

}  // namespace engine
