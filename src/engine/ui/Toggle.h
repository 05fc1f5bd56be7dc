#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

/// An on/off switch. A left click or submit flips it (a group may refuse to
/// switch the last one off). `graphic` (the check mark) is enabled exactly
/// while it is on. `onValueChanged` is raised with the new value whenever
/// the value changes, except through `SetIsOnWithoutNotify`.
class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  ~Toggle() override;

  bool isOn() const { return _isOn; }
  void SetIsOn(bool value) { Set(value, true); }
  void SetIsOnWithoutNotify(bool value) { Set(value, false); }

  ToggleGroup* group() const { return _group.get(); }
  /// Joins a group (null leaves it); joining while on switches the group's
  /// other toggles off.
  void SetGroup(ToggleGroup* group);

  Graphic* graphic() const { return _graphic.get(); }
  void SetGraphic(Graphic* graphic);

  Event<bool> onValueChanged;

  void OnPointerClick(PointerEventData& eventData) override;
  void OnSubmit(BaseEventData& eventData) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Set(bool value, bool sendCallback);
  void InternalToggle();
  void ShowGraphic();

  bool _isOn = false;
  Ref<ToggleGroup> _group;
  Ref<Graphic> _graphic;
};

}  // namespace engine
