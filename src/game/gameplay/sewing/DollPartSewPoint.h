#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <string>

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace Velmo {

/// Where a sew point's number label sits relative to the point (carried
/// from the data; the label's place itself is `NumberPos`).
// Lower case like the check types and part types: the sewing's own words.
// NOLINTNEXTLINE(readability-identifier-naming)
enum class SewPointNumberDirection { left = 0, up = 1, right = 2, down = 3 };

/// One hole of a wound, handed out by the sew point pool. It carries the 2D
/// collider that the needle's overlap query finds, and a number label child.
class DollPartSewPoint : public engine::Behaviour {
 public:
  engine::Vec2 SewPointPos;
  int Id = 0;
  int PartnerId = 0;
  /// The child label's object and its text.
  engine::Ref<engine::GameObject> SewPointNumber;
  engine::Ref<engine::Text> SewPointNumberText;
  SewPointNumberDirection NumberDirection = SewPointNumberDirection::up;
  float NumberPosOffset = 0;
  bool HasBeenSewn = false;

  /// Places the point at `position` (world, depth 0) with `scale`, puts the
  /// label at `numPos` (local) with the text `numString`, and copies the rest.
  void SetSewPoint(engine::Vec2 position, engine::Vec3 scale, int id, int partnerId,
                   float numPosOffset, engine::Vec2 numPos, const std::string& numString,
                   bool sewnStatus);

  /// Shows the sewn picture once the thread has gone through.
  void SetSewnPicture(bool sewn);
};

}  // namespace Velmo
