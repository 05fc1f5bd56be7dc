#pragma once

#include "engine/core/Component.h"
#include "engine/render/Text.h"

namespace Velmo {

/// A button that runs the login sequence again and shows whether the
/// platform sign-in is connected.
class LoginButton : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> LoginButtonText;
  int LoginFontSize = 40;
  int ConnectedFontSize = 32;

  /// Bound to the button: runs the login sequence, then refreshes the caption.
  void LoginButtonClicked();
  /// "CONNECTED" while the sign-in is connected, else "LOGIN", each at its size.
  void ChangeLoginText();

 protected:
  void OnEnable() override { ChangeLoginText(); }
};

}  // namespace Velmo
