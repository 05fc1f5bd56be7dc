/*
 * Turns a screen size into the number of pixels per canvas unit, from a fixed scale or a reference
 * resolution.
 */
#include "engine/render/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CanvasScaler::SetReferenceResolution(Vec2 resolution) {
  _reference = {resolution.x < 1 ? 1.0f : resolution.x, resolution.y < 1 ? 1.0f : resolution.y};
}

float CanvasScaler::ComputeScaleFactor(int screenWidth, int screenHeight) const {
  if (_mode == ScaleMode::ConstantPixelSize) return _constantScale;
  const float w = std::log2(static_cast<float>(screenWidth > 0 ? screenWidth : 1) / _reference.x);
  const float h = std::log2(static_cast<float>(screenHeight > 0 ? screenHeight : 1) / _reference.y);
  if (_screenMatch == ScreenMatchMode::Expand) return std::exp2(std::min(w, h));
  // Against 1920 by 1080, a 3840 by 1080 screen gives logs 1 and 0; match 0.5 yields 2^0.5, about
  // 1.41.
  return std::exp2(math::Lerp(w, h, _match));
}

}  // namespace engine
