/*
 * Reads the local angles once at start, then advances y and writes all three back each frame.
 */
#include "game/ui/motion/Rotate.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Velmo {

void Rotate::Start() {
  angle = transform()->localEulerAngles();
}

void Rotate::Update() {
  angle.y += DEGREES_PER_SECOND * engine::Time::deltaTime();
  transform()->SetLocalEulerAngles(angle);
}

}  // namespace Velmo
