/*
 * Looks up a point's needle, leaving it unset when no manager is assigned.
 */
#include "game/gameplay/sewing/SewPoint.h"

#include "game/gameplay/sewing/SewPointManager.h"

namespace Velmo {

void SewPoint::CheckSewNeedle() {
  if (!SewNeedle && SewPointManager) SewNeedle = SewPointManager->GetSewNeedle();
}

}  // namespace Velmo
