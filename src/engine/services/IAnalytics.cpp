/*
 * Turns an analytics result into fixed text; a number matching no enumerator falls through the
 * switch and is named Invalid.
 */
#include "engine/services/IAnalytics.h"

namespace engine::services {

const char* AnalyticsResultName(AnalyticsResult result) {
  switch (result) {
    case AnalyticsResult::Recorded:
      return "Recorded";
    case AnalyticsResult::NotInitialized:
      return "NotInitialized";
    case AnalyticsResult::Disabled:
      return "Disabled";
    case AnalyticsResult::Invalid:
      return "Invalid";
  }
  return "Invalid";
}

}  // namespace engine::services
