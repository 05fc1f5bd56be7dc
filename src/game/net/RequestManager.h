#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Velmo {

/// The request channel to the two web services.
class RequestManager : public engine::Behaviour {
 public:
  /// Keeps the front busy overlay shown while a request is in flight.
  void LoadAsset(engine::Ref<engine::GameObject> frontLoading) {
    _frontLoading = frontLoading;
    _loaded = true;
  }
  engine::Ref<engine::GameObject> frontLoading() const { return _frontLoading; }
  bool loaded() const { return _loaded; }

 private:
  engine::Ref<engine::GameObject> _frontLoading;
  bool _loaded = false;
};

}  // namespace Velmo
