/*
 * Turns a review result code into the name of its enumerator; a value outside the enumeration,
 * such as 7 cast to it, comes out as "ErrorRequestingFlow".
 */
#include "engine/services/IReviewFlow.h"

namespace engine::services {

const char* ReviewErrorCodeName(ReviewErrorCode code) {
  switch (code) {
    case ReviewErrorCode::NoError:
      return "NoError";
    case ReviewErrorCode::PlayStoreNotFound:
      return "PlayStoreNotFound";
    case ReviewErrorCode::ErrorRequestingFlow:
      return "ErrorRequestingFlow";
    case ReviewErrorCode::ErrorLaunchingFlow:
      return "ErrorLaunchingFlow";
  }
  return "ErrorRequestingFlow";
}

}  // namespace engine::services
