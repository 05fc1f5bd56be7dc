/*
 * Reads the standard steady clock as fractional seconds in a double.
 */
#include "engine/core/Time.h"

#include <chrono>

namespace engine {

double SteadyClock::Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace engine
