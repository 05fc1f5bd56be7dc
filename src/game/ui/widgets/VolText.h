#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Text.h"

namespace Velmo {

/// A caption with a selected and a deselected colour; for a volume it shows
/// the percentage.
class VolText : public engine::Behaviour {
 public:
  engine::Color SelectedColor = engine::Color::White();
  engine::Color DeselectedColor = engine::Color::White();
  engine::Ref<engine::Text> VolumeText;

  /// The label shows the whole number followed by "%" ("75%").
  void UpdateVolText(int newVol);
  void TextSelected();
  void TextDeselected();
};

}  // namespace Velmo
