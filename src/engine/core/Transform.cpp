/*
 * Derives world-space values from local ones by walking the parent chain on each call; nothing is
 * cached, so moving an ancestor needs no invalidation. The x and y coordinates go through 2D
 * affine matrices, while z is a plain sum of local z values, untouched by rotation or scale. World
 * setters convert back into the parent's space and store only local values. SetParent keeps
 * _parent and the parent's _children in step, which the sibling and path lookups rely on.
 * RectTransform works out its size and local position from anchors, pivot and the parent's rect.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace engine {

Affine2 Transform::LocalMatrix() const {
  const Vec3 p = localPosition();
  // An orthographic view of a rotation about x or y foreshortens the object.
  const float sx = _localScale.x * std::cos(_localEuler.y * DEG2RAD);
  // With a scale of 2, a tilt of 60 degrees gives 1 and a tilt of 180 gives -2, which mirrors the
  // object.
  const float sy = _localScale.y * std::cos(_localEuler.x * DEG2RAD);
  return Affine2::TRS({p.x, p.y}, _localEuler.z, {sx, sy});
}

Affine2 Transform::localToWorldMatrix() const {
  Affine2 m = LocalMatrix();
  // Each ancestor multiplies from the left, so the object's own matrix applies first and the
  // root's last.
  for (const Transform* t = _parent; t; t = t->_parent) m = t->LocalMatrix() * m;
  return m;
}

Vec3 Transform::position() const {
  Vec2 p = localToWorldMatrix().Apply({0, 0});
  float z = 0;
  for (const Transform* t = this; t; t = t->_parent) z += t->localPosition().z;
  return {p.x, p.y, z};
}

void Transform::SetPosition(Vec3 world) {
  float parentZ = 0;
  for (const Transform* t = _parent; t; t = t->_parent) parentZ += t->localPosition().z;
  // The parent's inverse matrix undoes the whole chain above this object, so position() then gives
  // back `world`. For z, ancestors summing to 3 and a world z of 5 store 2.
  Vec2 local = _parent ? _parent->localToWorldMatrix().Inverse().Apply(world.xy()) : world.xy();
  SetLocalPosition({local.x, local.y, world.z - parentZ});
}

float Transform::rotation() const {
  float r = 0;
  for (const Transform* t = this; t; t = t->_parent) r += t->_localEuler.z;
  return r;
}

void Transform::SetRotation(float worldDegrees) {
  _localEuler.z = worldDegrees - (_parent ? _parent->rotation() : 0.0f);
}

Vec3 Transform::eulerAngles() const {
  Vec3 e{};
  for (const Transform* t = this; t; t = t->_parent) e += t->_localEuler;
  return e;
}

// Multiplies the scales per axis and leaves out rotation and the foreshortening that LocalMatrix
// applies, so it can differ from the scale in the matrix.
Vec3 Transform::lossyScale() const {
  Vec3 s = _localScale;
  for (const Transform* t = _parent; t; t = t->_parent) s = Vec3::Scale(s, t->_localScale);
  return s;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  Vec2 p = localToWorldMatrix().Apply(local.xy());
  return {p.x, p.y, position().z + local.z};
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  Vec2 p = worldToLocalMatrix().Apply(world.xy());
  return {p.x, p.y, world.z - position().z};
}

Vec2 Transform::right() const {
  return localToWorldMatrix().ApplyVector({1, 0}).Normalized();
}
Vec2 Transform::up() const {
  return localToWorldMatrix().ApplyVector({0, 1}).Normalized();
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->_parent) t = t->_parent;
  return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->_parent)
    if (t == ancestor) return true;
  return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == _parent) return;
  // IsChildOf counts the object itself, so this also rejects parenting to itself. A cycle would
  // make every walk up the chain endless.
  if (parent && parent->IsChildOf(this)) {
    Log::Warning("Cannot parent '{}' under its own descendant '{}'", gameObject()->name(),
                 parent->gameObject()->name());
    return;
  }
  // Both must be read before the links change, since they are computed through the old _parent.
  const Vec3 worldPos = position();
  const float worldRot = rotation();
  if (_parent) std::erase(_parent->_children, this);
  _parent = parent;
  if (parent) parent->_children.push_back(this);
  // A rect keeps its anchored values instead, so it is laid out afresh against the new parent.
  if (worldPositionStays && !IsRect()) {
    SetPosition(worldPos);
    SetRotation(worldRot);
  }
  World::Current().OnParentChanged(gameObject());
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return _children[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
  if (!_parent) {
    auto roots = World::Current().RootObjects(gameObject()->sceneHandle());
    for (size_t i = 0; i < roots.size(); ++i)
      if (roots[i] == gameObject()) return static_cast<int>(i);
    return 0;
  }
  auto it = std::find(_parent->_children.begin(), _parent->_children.end(), this);
  return static_cast<int>(it - _parent->_children.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!_parent) return;
  auto& list = _parent->_children;
  // Removing first makes `index` the final position: moving A to 2 in [A, B, C] leaves [B, C],
  // then gives [B, C, A]. A negative or too large index puts it last.
  std::erase(list, this);
  if (index < 0 || index > static_cast<int>(list.size())) index = static_cast<int>(list.size());
  list.insert(list.begin() + index, this);
}

// Matches one level of direct children per path segment, and the first child with the name wins,
// without backtracking. An empty path returns this transform, and "a/" finds the same child as
// "a".
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : current->_children)
      if (c->gameObject()->name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Transform*>(current);
}

// --- RectTransform ---------------------------------------------------------

Rect RectTransform::ParentRect() const {
  if (auto* p = dynamic_cast<const RectTransform*>(parent())) return p->rect();
  return {};
}

// Expressed relative to the pivot, which sits at the origin. With a parent 100 wide, anchors 0 to
// 1, a size delta of -20 and pivot 0.5, the width is 80 and x runs from -40 to 40.
Rect RectTransform::rect() const {
  const Rect pr = ParentRect();
  const float w = (_anchorMax.x - _anchorMin.x) * pr.width + _sizeDelta.x;
  const float h = (_anchorMax.y - _anchorMin.y) * pr.height + _sizeDelta.y;
  return {-_pivot.x * w, -_pivot.y * h, w, h};
}

Vec3 RectTransform::localPosition() const {
  const Rect pr = ParentRect();
  // The reference point lies between the anchors at the pivot's fraction. For a parent rect from
  // -50 to 50, anchors 0.5 and 1 and pivot 0.5, it is -50 + 0.75 * 100 = 25.
  const float ax = pr.x + math::Lerp(_anchorMin.x, _anchorMax.x, _pivot.x) * pr.width;
  const float ay = pr.y + math::Lerp(_anchorMin.y, _anchorMax.y, _pivot.y) * pr.height;
  return {ax + _anchoredPosition.x, ay + _anchoredPosition.y, _localPosition.z};
}

void RectTransform::SetLocalPosition(Vec3 p) {
  const Vec3 current = localPosition();
  // The position moves one for one with _anchoredPosition, so adding the difference reaches `p`
  // without touching anchors or size.
  _anchoredPosition += Vec2{p.x - current.x, p.y - current.y};
  _localPosition.z = p.z;
}

// Solves the formula in rect() for the size delta: for 150 in a parent 200 wide with anchors 0 to
// 0.5, it stores 50. The size follows the parent again if that is resized later.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const Rect pr = ParentRect();
  if (axis == Axis::Horizontal)
    _sizeDelta.x = size - (_anchorMax.x - _anchorMin.x) * pr.width;
  else
    _sizeDelta.y = size - (_anchorMax.y - _anchorMin.y) * pr.height;
}

void RectTransform::StretchToParent() {
  _anchorMin = {0, 0};
  _anchorMax = {1, 1};
  _sizeDelta = {0, 0};
  _anchoredPosition = {0, 0};
}

// Corners keep their local order, starting at the minimum x and y and going through maximum y
// first, so out[0] need not be the world minimum once rotated or mirrored.
void RectTransform::GetWorldCorners(Vec3 out[4]) const {
  const Rect r = rect();
  const Affine2 m = localToWorldMatrix();
  const float z = position().z;
  const Vec2 pts[4] = {
      {r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
  for (int i = 0; i < 4; ++i) {
    Vec2 w = m.Apply(pts[i]);
    out[i] = {w.x, w.y, z};
  }
}

// Gives the axis-aligned bounds: a 10 by 10 rect turned 45 degrees reports about 14.1 by 14.1.
Rect RectTransform::worldRect() const {
  Vec3 c[4];
  GetWorldCorners(c);
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, c[i].x);
    x1 = std::max(x1, c[i].x);
    y0 = std::min(y0, c[i].y);
    y1 = std::max(y1, c[i].y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
