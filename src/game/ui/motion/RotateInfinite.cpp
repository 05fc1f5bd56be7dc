/*
 * Awake turns the chosen axis and sense into a unit vector and a sign, which Update scales into a
 * turn each frame. Later changes to Type or IsClockWise therefore have no effect, while Speed is
 * read live.
 */
#include "game/ui/motion/RotateInfinite.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Velmo {

void RotateInfinite::Awake() {
  switch (Type) {
    case Direction::X:
      _baseVector = {1, 0, 0};
      break;
    case Direction::Y:
      _baseVector = {0, 1, 0};
      break;
    case Direction::Z:
      _baseVector = {0, 0, 1};
      break;
  }
  // Positive angles turn counter-clockwise, so clockwise is the negative sense.
  _multi = IsClockWise ? -1.0f : 1.0f;
}

void RotateInfinite::Update() {
  // At Speed 50, a clockwise frame of 0.02 seconds gives -1 degree.
  const float degrees = Speed * engine::Time::deltaTime() * _multi;
  transform()->SetLocalEulerAngles(transform()->localEulerAngles() + _baseVector * degrees);
}

}  // namespace Velmo
