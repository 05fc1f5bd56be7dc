#pragma once

#include "engine/core/Component.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace Velmo {

class ScrollBarSpriteSwap;

/// Scrolls a panel with the remote's up and down keys (the "Vertical" axis).
class ScrollRectMover : public engine::Behaviour {
 public:
  /// The largest change of the panel's position in one frame.
  static constexpr float MAX_STEP = 0.05f;

  engine::Ref<engine::ScrollRect> ScrollRect;
  engine::Ref<engine::Selectable> VerticalScrollBar;
  bool ChangeScrollBarSprite = false;
  engine::Ref<::Velmo::ScrollBarSpriteSwap> ScrollBarSpriteSwap;
  float Speed = 1.0f;

 protected:
  /// The scrollbar is for touch and mouse only: on a television the keys
  /// scroll, and a selected scrollbar would take them.
  void OnEnable() override;
  void Update() override;
};

}  // namespace Velmo
