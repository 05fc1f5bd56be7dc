#pragma once

#include "engine/core/Component.h"
#include "game/ui/widgets/ToggleObject.h"

namespace Velmo {

class PolicyUI;

/// The privacy controls of the options: the data-collection toggle (turning
/// it off asks first), the personal-data page and the privacy policy. The
/// panel is self-contained: the options screen places it with
/// `AddPrivacyControls` and opens it with `Show`.
class ConsentSetting : public engine::Behaviour {
 public:
  engine::Ref<ToggleObject> ConsentToggle;
  /// The panel closes itself on the back key (when no popup is open). A
  /// screen that steps back itself switches this off.
  bool CloseOnBack = true;
  /// Where the policy is read when the screen placed a panel for it; the
  /// policy popup otherwise.
  engine::Ref<::Velmo::PolicyUI> PolicyPanel;

  /// The toggle shows the stored answer (off when never asked); the panel
  /// is activated.
  void Show();
  /// The toggle was tapped: on at once, off only after a confirmation.
  void ChangeConsent();
  /// Opens the analytics service's personal-data page in the browser, or
  /// the "NoConnection" popup when there is no address for it.
  void DeleteData();
  /// Shows the privacy policy in its panel, or in the policy popup.
  void ShowPolicy();
  /// Deactivates the panel unless a popup is open or animating.
  void Close();

  /// The stored answer, false when never asked.
  static bool StoredConsent();

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void SetConsent(bool isConsent);
  void ShowToggle(bool isOn);
};

}  // namespace Velmo
