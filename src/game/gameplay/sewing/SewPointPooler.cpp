/*
 * Hides pooled points by scaling their root.
 */
#include "game/gameplay/sewing/SewPointPooler.h"

namespace Velmo {

void SewPointPooler::HideSewPoints() {
  const engine::Vec3 scale = transform()->localScale();
  // A repeated hide finds zero here, which must not replace the saved scale.
  if (scale.x != 0 || scale.y != 0) PreviousScale = scale;
  transform()->SetLocalScale(engine::Vec3(0, 0, 0));
}

void SewPointPooler::ShowSewPoints() {
  transform()->SetLocalScale(PreviousScale);
}

}  // namespace Velmo
