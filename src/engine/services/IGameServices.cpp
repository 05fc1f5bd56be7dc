/*
 * Turns a sign-in status into fixed text, with NoAccount as the answer for a value outside the
 * enum.
 */
#include "engine/services/IGameServices.h"

namespace engine::services {

const char* SignInStatusName(SignInStatus status) {
  switch (status) {
    case SignInStatus::Success:
      return "Success";
    case SignInStatus::NoAccount:
      return "NoAccount";
    case SignInStatus::Cancelled:
      return "Cancelled";
  }
  return "NoAccount";
}

}  // namespace engine::services
