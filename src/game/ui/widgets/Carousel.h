#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <vector>

namespace Velmo {

/// Shows exactly one of several objects.
class Carousel : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::GameObject>> Targets;

  /// Stores the index; exactly the target at that position is active (none
  /// when it lies outside the list).
  void SetCarousel(int index);
  int index() const { return _index; }

 protected:
  void Start() override { SetCarousel(0); }

 private:
  int _index = 0;
};

}  // namespace Velmo
