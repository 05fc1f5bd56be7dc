/*
 * Converts points between the world, screen pixels and the 0..1 viewport for an orthographic
 * camera. The conversions all rest on worldToScreenMatrix, which is rebuilt on each call from the
 * transform and the current screen size, so moves and resizes take effect at once. Enabling a
 * camera enters it in RenderRegistry, where main() looks for it.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

Camera* Camera::main() {
  Camera* first = nullptr;
  for (Camera* c : RenderRegistry::cameras()) {
    if (c->gameObject()->tag() == "MainCamera") return c;
    if (!first) first = c;
  }
  return first;
}

Camera::~Camera() {
  // main() dereferences the registered pointers, so a destroyed camera must not stay listed.
  RenderRegistry::Remove(this);
}

void Camera::SetOrthographicSize(float size) {
  _orthographicSize = size < 0.0001f ? 0.0001f : size;
}

float Camera::aspect() const {
  return Screen::aspect();
}
int Camera::pixelWidth() const {
  return Screen::width();
}
int Camera::pixelHeight() const {
  return Screen::height();
}

Affine2 Camera::worldToScreenMatrix() const {
  const float w = static_cast<float>(Screen::width());
  const float h = static_cast<float>(Screen::height());
  // Pixels per world unit: size 5 on a 720-pixel-high screen gives 720 / 10 = 72.
  const float k = h / (2.0f * _orthographicSize);
  const Vec3 c = transform()->position();
  const float r = transform()->rotation();
  // The rightmost factor applies first: centre on the camera, undo its rotation, scale, then move
  // the origin to mid-screen.
  return Affine2::TRS({w * 0.5f, h * 0.5f}, 0, {k, k}) * Affine2::TRS({0, 0}, -r, {1, 1}) *
         Affine2::TRS({-c.x, -c.y}, 0, {1, 1});
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Vec2 p = worldToScreenMatrix().Apply(world.xy());
  return {p.x, p.y, world.z - transform()->position().z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  const Vec2 p = screenToWorldMatrix().Apply(screen.xy());
  return {p.x, p.y, transform()->position().z + screen.z};
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  const Vec3 s = WorldToScreenPoint(world);
  return {s.x / static_cast<float>(Screen::width()), s.y / static_cast<float>(Screen::height()),
          s.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
  return ScreenToWorldPoint({viewport.x * static_cast<float>(Screen::width()),
                             viewport.y * static_cast<float>(Screen::height()), viewport.z});
}

Rect Camera::ViewRect() const {
  const Vec3 c = transform()->position();
  // Size 5 on a 1920 by 1080 screen gives a view 10 units tall and about 17.78 wide.
  const float hh = _orthographicSize;
  const float hw = hh * aspect();
  return {c.x - hw, c.y - hh, 2 * hw, 2 * hh};
}

void Camera::OnEnable() {
  RenderRegistry::Add(this);
}
void Camera::OnDisable() {
  RenderRegistry::Remove(this);
}

}  // namespace engine
