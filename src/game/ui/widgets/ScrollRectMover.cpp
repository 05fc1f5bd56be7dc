/*
 * Moves a scroll panel each frame by the vertical axis and, if asked, tells the sprite swap
 * whether it is moving.
 */
#include "game/ui/widgets/ScrollRectMover.h"

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/core/Helper.h"
#include "game/ui/widgets/ScrollBarSpriteSwap.h"

namespace Velmo {

void ScrollRectMover::OnEnable() {
  if (engine::Selectable* bar = VerticalScrollBar.get())
    bar->SetInteractable(!Helper::IsAndroidTv());
}

void ScrollRectMover::Update() {
  bool status = false;
  const float axis = engine::Input::GetAxis("Vertical");
  if (axis != 0) {
    if (engine::ScrollRect* panel = ScrollRect.get()) {
      const float current = panel->verticalNormalizedPosition();
      // At axis 1 and speed 1, a 0.02 second frame moves the panel 0.02; a slow 0.2 second frame
      // asks for 0.2 but is held to `MAX_STEP`.
      const float target =
          engine::math::Clamp01(current + axis * engine::Time::deltaTime() * Speed);
      panel->SetVerticalNormalizedPosition(engine::math::MoveTowards(current, target, MAX_STEP));
      // Stays false at either end, where clamping leaves the target equal to the current position.
      status = target != current;
    }
  } else if (engine::Selectable* bar = VerticalScrollBar.get()) {
    Helper::SetSelectSelectableConditional(bar);
  }
  if (ChangeScrollBarSprite)
    if (::Velmo::ScrollBarSpriteSwap* swap = ScrollBarSpriteSwap.get()) swap->ChangeSprite(status);
}

}  // namespace Velmo
