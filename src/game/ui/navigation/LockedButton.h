#pragma once

#include "engine/ui/Button.h"
#include "game/ui/navigation/LockedImage.h"

namespace Velmo {

/// A locked image on a button: the button can be pressed exactly while it is
/// unlocked.
class LockedButton : public LockedImage {
 public:
  engine::Ref<engine::Button> Button;

  void SetLocked(bool isLocked) override;
};

}  // namespace Velmo
