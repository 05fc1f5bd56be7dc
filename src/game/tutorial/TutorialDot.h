#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Image.h"

namespace Velmo {

/// One page dot of the help popup: bright on the page shown, dull on the
/// others.
class TutorialDot : public engine::Behaviour {
 public:
  bool IsActive = false;
  engine::Ref<engine::Image> DotImage;
  engine::Color DeactiveColor{1, 1, 1, 0.35f};
  engine::Color ActiveColor{1, 1, 1, 1};

  /// Takes the colour of the new status; an unchanged status changes nothing.
  void SetActiveStatus(bool newStatus);
};

}  // namespace Velmo
