#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace Velmo {

/// A text box whose height follows its text.
class DynamicTextSize : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> Text;
  /// The rectangle resized.
  engine::Ref<engine::RectTransform> Rect;

  /// Sets the rectangle's height, keeping its anchors, to the height the
  /// text prefers at its current width.
  void SyncSize();
  /// Sets the text; the size follows at the next `SyncSize`.
  void SetText(std::string text);

 protected:
  void OnEnable() override;
};

}  // namespace Velmo
