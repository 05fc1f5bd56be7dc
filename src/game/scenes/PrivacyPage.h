#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Button.h"

namespace Velmo {

/// The privacy page over the options: while it is open the back key closes
/// it, as its own button does, instead of leaving the options behind it.
/// A popup opened from the page (the policy) answers Back first.
class PrivacyPage : public engine::Behaviour {
 public:
  /// The page's own close button; Back clicks it.
  engine::Ref<engine::Button> CloseButton;
  /// The policy's panel on the page and its close button: Back closes the
  /// panel first.
  engine::Ref<engine::GameObject> PolicyPanel;
  engine::Ref<engine::Button> PolicyCloseButton;

 protected:
  void Update() override;
};

}  // namespace Velmo
