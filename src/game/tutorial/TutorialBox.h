#pragma once

#include "engine/core/Transform.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "game/ui/popup/PopupBase.h"

#include <array>

namespace Velmo {

/// The text box of the tutorial overlay kit: a popup that shows the phrase
/// "Tutorial/<current step>" at one of three layout places.
///
/// While its animator is enabled it opens and closes through the popup
/// animation like every popup. With the animator switched off (by
/// `ShowWithoutOverlay`, or by a host through `GetAnimator`) it shows and
/// hides at once, so it can neither stay hidden nor stick on screen, and the
/// popup transition flag never stays set.
class TutorialBox : public PopupBase {
 public:
  enum class Position { Bottom = 0, Center = 1, Top = 2 };

  /// The box's rectangle, moved to a layout place by `Show`.
  engine::Ref<engine::RectTransform> BoxRect;
  engine::Ref<engine::Text> Text;
  /// The layout places, indexed by `Position`.
  std::array<engine::Ref<engine::RectTransform>, 3> Location;

  /// Takes the anchors and anchored position of the place at `position`,
  /// sets the step's phrase and opens the box.
  void Show(Position position);
  /// `Show`, then switches the animator off and makes the box's own dimming
  /// fully transparent (its colour kept).
  void ShowWithoutOverlay(Position position);
  /// Closes the box when it is open; a closed box stays as it is.
  void Hide();
  /// A tap on the box: advances the step unless it waits for a trigger, with
  /// the click sound when it did.
  void OnClickBox();
  engine::Animator* GetAnimator() const { return Animator.get(); }

 protected:
  void OnAwake() override;

 private:
  /// Shows or hides the box without the animation (the animator is off).
  void ShowAtOnce(bool shown);

  engine::Ref<engine::Image> _overlayImage;
};

}  // namespace Velmo
