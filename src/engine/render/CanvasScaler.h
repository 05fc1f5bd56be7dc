#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

/// How a canvas on the same object scales with the screen. With
/// `ScaleWithScreenSize` the canvas is laid out at `referenceResolution`
/// (1920 by 1080 by default) and scaled to the screen, matching its width
/// (match 0), its height (match 1) or a blend in log space between them;
/// or, with `Expand`, by whichever of the two scales less, so the whole
/// reference area stays on screen on any shape (wider screens gain width,
/// narrower ones height).
/// With `ConstantPixelSize` one canvas unit is `scaleFactor` pixels.
class CanvasScaler : public Behaviour {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

  ScaleMode uiScaleMode() const { return _mode; }
  void SetUiScaleMode(ScaleMode mode) { _mode = mode; }
  Vec2 referenceResolution() const { return _reference; }
  /// Components below 1 are clamped to 1.
  void SetReferenceResolution(Vec2 resolution);
  ScreenMatchMode screenMatchMode() const { return _screenMatch; }
  void SetScreenMatchMode(ScreenMatchMode mode) { _screenMatch = mode; }
  float matchWidthOrHeight() const { return _match; }
  void SetMatchWidthOrHeight(float match) { _match = math::Clamp01(match); }
  float scaleFactor() const { return _constantScale; }
  void SetScaleFactor(float s) { _constantScale = s > 0 ? s : 1.0f; }

  /// Screen pixels per canvas unit for a screen of this size.
  float ComputeScaleFactor(int screenWidth, int screenHeight) const;

 private:
  ScaleMode _mode = ScaleMode::ScaleWithScreenSize;
  ScreenMatchMode _screenMatch = ScreenMatchMode::MatchWidthOrHeight;
  Vec2 _reference{1920, 1080};
  float _match = 0.0f;
  float _constantScale = 1.0f;
};

}  // namespace engine
