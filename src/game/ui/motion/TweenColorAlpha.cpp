/*
 * Fades a graphic by feeding its own current alpha back into each step. Play sets the starting
 * alpha and a flag, and Update runs until the gap is small enough to snap.
 */
#include "game/ui/motion/TweenColorAlpha.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Graphic.h"
#include "game/core/Const.h"

#include <cmath>

namespace Velmo {

void TweenColorAlpha::Play() {
  if (!Graphic) {
    engine::Log::Warning("TweenColorAlpha on {} has no graphic", gameObject()->name());
    return;
  }
  Graphic->SetAlpha(From);
  _isPlay = true;
}

void TweenColorAlpha::Update() {
  if (!_isPlay) return;
  if (!Graphic) {
    _isPlay = false;
    return;
  }
  const float alpha = Graphic->alpha();
  if (std::fabs(alpha - To) <= Const::DISTANCE_MINIMUM) {
    Graphic->SetAlpha(To);
    _isPlay = false;
    return;
  }
  // From 0 to 1 at Speed 1, frames of 0.1 seconds give 0.1, then 0.19.
  Graphic->SetAlpha(alpha + engine::Time::deltaTime() * (To - alpha) * Speed);
}

}  // namespace Velmo
