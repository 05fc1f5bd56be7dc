#pragma once

#include "engine/core/Component.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"

namespace Velmo {

/// A progress bar with an "amount/maximum" caption.
class SlidingBarText : public engine::Behaviour {
 public:
  /// A filled image.
  engine::Ref<engine::Image> Image;
  engine::Ref<engine::Text> Text;

  /// The caption shows "{amount}/{maxAmount}" and the bar fills to
  /// amount / maxAmount (empty when the maximum is not positive).
  void Set(int amount, int maxAmount);
};

}  // namespace Velmo
