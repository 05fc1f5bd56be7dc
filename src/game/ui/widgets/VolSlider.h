#pragma once

#include "engine/core/Component.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Slider.h"
#include "game/core/Seams.h"

namespace Velmo {

class IVolumeStore;
class VolFrame;
class VolSymbol;
class VolText;

/// A volume slider of the options screen: it shows the stored volume of its
/// type when it appears and stores each whole-number change.
class VolSlider : public engine::Behaviour,
                  public engine::ISelectHandler,
                  public engine::IDeselectHandler {
 public:
  enum class VolTypes { Sfx = 0, Bgm = 1 };

  /// Its range is set in scene data (the stored volumes run 0 to 100).
  engine::Ref<engine::Slider> Slider;
  VolTypes VolType = VolTypes::Sfx;
  /// The progress store: a component that implements `IVolumeStore`.
  SeamRef<IVolumeStore> GameData;
  engine::Ref<::Velmo::VolSymbol> VolSymbol;
  engine::Ref<::Velmo::VolText> VolText;
  engine::Ref<::Velmo::VolFrame> VolFrame;

  /// Bound to the slider's value change: stores the value, truncated toward
  /// zero, as the volume of its type, then updates the text. A type other
  /// than the two writes "Volume type does not exist" and stores nothing.
  void UpdateVolume();

  void OnSelect(engine::BaseEventData& eventData) override;
  void OnDeselect(engine::BaseEventData& eventData) override;

 protected:
  /// Takes the stored volume of its type, then shows it.
  void OnEnable() override;

 private:
  IVolumeStore* store() const;
  void UpdateText();
};

}  // namespace Velmo
