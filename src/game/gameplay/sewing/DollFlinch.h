#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <vector>

namespace Velmo {

/// The doll on the table jerks at a mistake: what is sewn on it, body and
/// all, rocks about its feet for a few tenths of a second and comes to rest
/// where it was. Parts lying on the table stay where they lie. A move of the
/// doll's own (a part picked, the doll leaving) ends it at once.
class DollFlinch : public engine::Behaviour {
 public:
  /// The doll's part container; its attached children rock.
  engine::Ref<engine::Transform> Parts;
  /// The point they rock about, in the container's units (its feet).
  engine::Vec2 Pivot{0, -3.0f};

  void Flinch();
  bool IsFlinching() const { return _clock >= 0; }
  /// The angle the doll is turned by now, in degrees.
  float Angle() const { return _angle; }

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  struct Rest {
    engine::Ref<engine::Transform> Transform;
    engine::Vec3 Position;
    float Rotation = 0;
  };
  bool Disturbed() const;
  void Settle();
  std::vector<Rest> _rest;
  float _clock = -1;
  float _angle = 0;
};

}  // namespace Velmo
