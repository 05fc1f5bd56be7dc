#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/tutorial/TutorialDot.h"

#include <vector>

namespace Velmo {

/// The row of page dots under the help popup's picture.
class TutorialDotManager : public engine::Behaviour {
 public:
  std::vector<engine::Ref<TutorialDot>> TutorialDots;

  /// The dot at `dotIndex` becomes active and every other one inactive.
  void ActivateDotWithIndex(int dotIndex);
};

}  // namespace Velmo
