#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace engine {

class Toggle;

/// Makes its toggles exclusive: switching one on switches the others off.
/// Unless `allowSwitchOff`, the toggle that is on cannot be switched off by
/// the player, and when the group becomes active with none on, its first
/// toggle is switched on.
class ToggleGroup : public Behaviour {
 public:
  bool allowSwitchOff() const { return _allowSwitchOff; }
  void SetAllowSwitchOff(bool value) { _allowSwitchOff = value; }

  /// Switches every other toggle of the group off.
  void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
  void RegisterToggle(Toggle* toggle);
  void UnregisterToggle(Toggle* toggle);
  bool AnyTogglesOn() const;
  /// The toggles that are on, in registration order.
  std::vector<Toggle*> ActiveToggles() const;
  Toggle* GetFirstActiveToggle() const;
  void SetAllTogglesOff(bool sendCallback = true);
  /// With switching off refused and nothing on, switches the first toggle on.
  void EnsureValidState();

 protected:
  void OnEnable() override { EnsureValidState(); }
  void Start() override { EnsureValidState(); }

 private:
  std::vector<Ref<Toggle>> _toggles;
  bool _allowSwitchOff = false;
};

}  // namespace engine
