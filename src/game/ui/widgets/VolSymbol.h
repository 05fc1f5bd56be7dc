#pragma once

#include "engine/core/Component.h"
#include "engine/render/Image.h"

#include <memory>

namespace Velmo {

/// The speaker or note symbol beside a volume slider, with a selected look.
class VolSymbol : public engine::Behaviour {
 public:
  std::shared_ptr<engine::Sprite> SelectedSprite;
  std::shared_ptr<engine::Sprite> DeselectedSprite;
  engine::Ref<engine::Image> VolSymbolImage;

  void SymbolSelected() {
    if (engine::Image* image = VolSymbolImage.get()) image->SetSprite(SelectedSprite);
  }
  void SymbolDeselected() {
    if (engine::Image* image = VolSymbolImage.get()) image->SetSprite(DeselectedSprite);
  }
};

}  // namespace Velmo
