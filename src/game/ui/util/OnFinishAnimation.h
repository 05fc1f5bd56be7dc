#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <string>

namespace Velmo {

/// Relays an animation event: the clip's "OnFinish" event, with its text
/// argument, raises `Events`.
class OnFinishAnimation : public engine::Behaviour {
 public:
  engine::Event<std::string> Events;

  void OnFinish(const std::string& str);

 protected:
  void Awake() override;
};

}  // namespace Velmo
