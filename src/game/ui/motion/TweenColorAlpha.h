#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Graphic;
}

namespace Velmo {

/// Eases a graphic's opacity from `From` toward `To`: each frame it closes
/// `Speed` x frame time of the remaining gap, so it slows down near the end,
/// and snaps to `To` once within `DISTANCE_MINIMUM`.
class TweenColorAlpha : public engine::Behaviour {
 public:
  engine::Ref<engine::Graphic> Graphic;
  float From = 0.0f;
  float To = 1.0f;
  float Speed = 1.0f;

  void Play();
  bool IsPlaying() const { return _isPlay; }

 protected:
  void Update() override;

 private:
  bool _isPlay = false;
};

}  // namespace Velmo
