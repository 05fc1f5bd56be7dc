/*
 * Reports failure for each address, so LocalSystemServices::OpenUrl returns Failed instead of
 * Opened.
 */
#include "engine/services/null/NullUrlOpener.h"

#include "engine/core/Log.h"

namespace engine::services {

bool NullUrlOpener::Open(const std::string&) {
  Log::Warning("There is no system browser in this run; the address was not opened");
  return false;
}

}  // namespace engine::services
