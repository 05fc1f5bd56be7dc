#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

/// An orthographic camera looking down +z. Its view is centred on its
/// position, turned by its rotation about z, and `orthographicSize` world
/// units tall on each side of the centre: with the default 5.4 a 1080-pixel
/// high screen shows 100 pixels per world unit. The view always fills the
/// whole screen; the aspect follows the screen.
///
/// Screen points are pixels with the origin at the bottom-left, y up; a
/// screen point's z is the distance in front of the camera.
class Camera : public Behaviour {
 public:
  /// The main camera: the first enabled camera tagged "MainCamera" on an
  /// active object, else the first enabled one; null when there is none.
  static Camera* main();
  ~Camera() override;

  float orthographicSize() const { return _orthographicSize; }
  /// Sizes below 0.0001 are clamped to it.
  void SetOrthographicSize(float size);
  /// Screen width over height.
  float aspect() const;
  int pixelWidth() const;
  int pixelHeight() const;

  Color backgroundColor() const { return _backgroundColor; }
  void SetBackgroundColor(Color c) { _backgroundColor = c; }

  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  /// 0..1 across the view, origin bottom-left.
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;

  /// World (x, y) to screen pixels.
  Affine2 worldToScreenMatrix() const;
  Affine2 screenToWorldMatrix() const { return worldToScreenMatrix().Inverse(); }
  /// The world-space rectangle the camera sees, when it is not rotated.
  Rect ViewRect() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  float _orthographicSize = 5.4f;
  Color _backgroundColor{0, 0, 0, 1};
};

}  // namespace engine
