#pragma once

#include "engine/core/Object.h"

namespace engine {

class Selectable;

/// Where a selectable control sends the selection when a direction is
/// pressed.
///
/// - None: nowhere.
/// - Horizontal / Vertical: the nearest interactable control in that
///   direction along one axis only.
/// - Automatic: the nearest interactable control in the pressed direction,
///   by the position of the rectangles' centres.
/// - Explicit: the neighbour named for that direction. A neighbour that is
///   not interactable, inactive or disabled is passed over: the move goes
///   on in the same direction along its own navigation (a loop ends the
///   search with no move).
struct Navigation {
  enum class Mode { None, Horizontal, Vertical, Automatic, Explicit };

  Mode mode = Mode::Automatic;
  Ref<Selectable> selectOnUp;
  Ref<Selectable> selectOnDown;
  Ref<Selectable> selectOnLeft;
  Ref<Selectable> selectOnRight;

  static Navigation ExplicitNavigation(Selectable* up, Selectable* down, Selectable* left,
                                       Selectable* right) {
    Navigation n;
    n.mode = Mode::Explicit;
    n.selectOnUp = up;
    n.selectOnDown = down;
    n.selectOnLeft = left;
    n.selectOnRight = right;
    return n;
  }
};

}  // namespace engine
