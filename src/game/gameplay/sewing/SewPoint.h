#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Velmo {

class SewNeedle;
class SewPointManager;

/// A hole placed in the scene for the sweep needle; carries a 2D collider.
class SewPoint : public engine::Behaviour {
 public:
  int Id = 0;
  bool HasBeenSewn = false;
  engine::Ref<Velmo::SewNeedle> SewNeedle;
  engine::Ref<Velmo::SewPointManager> SewPointManager;

  int GetId() const { return Id; }
  void ResetSewPoint() { HasBeenSewn = false; }
  /// Takes the needle from the manager when unset.
  void CheckSewNeedle();
};

/// A thread piece closing one pair of sweep sew points.
class SewString : public engine::Behaviour {
 public:
  int Id = 0;
};

}  // namespace Velmo
