/*
 * Turns a show result into fixed text; a value outside the enum passes the switch and reads as
 * Failed.
 */
#include "engine/services/IAds.h"

namespace engine::services {

const char* ShowResultName(ShowResult result) {
  switch (result) {
    case ShowResult::Failed:
      return "Failed";
    case ShowResult::Skipped:
      return "Skipped";
    case ShowResult::Finished:
      return "Finished";
  }
  return "Failed";
}

}  // namespace engine::services
