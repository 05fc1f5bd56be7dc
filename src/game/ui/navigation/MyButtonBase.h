#pragma once

#include "engine/ui/EventInterfaces.h"
#include "game/ui/navigation/ButtonBase.h"

namespace Velmo {

class VolText;
class ImageChange;

/// A button that changes its caption colour and/or its sprite when it is
/// selected and deselected, and that can select itself whenever it is shown.
class MyButtonBase : public ButtonBase,
                     public engine::ISelectHandler,
                     public engine::IDeselectHandler {
 public:
  enum class ChangedElements { Text = 0, Image = 1, TextAndImage = 2 };

  ChangedElements ElementsToChange = ChangedElements::Text;
  /// The caption, with its selected and deselected colours.
  engine::Ref<VolText> ButtonText;
  /// The picture, with its selected and deselected sprites.
  engine::Ref<ImageChange> ButtonImage;
  /// When set the look never changes.
  bool DeactivateChange = false;
  /// Select this button whenever it is shown.
  bool IsSelected = false;

  void OnSelect(engine::BaseEventData& eventData) override;
  void OnDeselect(engine::BaseEventData& eventData) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ApplyLook(bool selected);
};

}  // namespace Velmo
