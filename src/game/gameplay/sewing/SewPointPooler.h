#pragma once

#include "engine/core/Math.h"
#include "game/gameplay/BasePooler.h"
#include "game/gameplay/sewing/DollPartSewPoint.h"

namespace Velmo {

/// The sew points shared by every part of a doll.
class SewPointPooler : public BasePooler<DollPartSewPoint> {
 public:
  /// The pool root's visible scale, restored by `ShowSewPoints`.
  engine::Vec3 PreviousScale{1, 1, 1};

  DollPartSewPoint* GetSewPoint() { return GetObject(); }
  void ReturnSewPoint(DollPartSewPoint* sewPoint) { ReturnObject(sewPoint); }
  /// Scales the pool root to zero (game over): handed-out points stay
  /// children of the root so they vanish with it.
  void HideSewPoints();
  void ShowSewPoints();
};

}  // namespace Velmo
