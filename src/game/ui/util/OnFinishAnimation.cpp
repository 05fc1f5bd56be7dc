/*
 * Registers an "OnFinish" handler on waking that passes its string on to `Events`.
 */
#include "game/ui/util/OnFinishAnimation.h"

namespace Velmo {

void OnFinishAnimation::Awake() {
  RegisterCall("OnFinish", [this](const std::string& str) { OnFinish(str); });
}

void OnFinishAnimation::OnFinish(const std::string& str) {
  Events.Invoke(str);
}

}  // namespace Velmo
