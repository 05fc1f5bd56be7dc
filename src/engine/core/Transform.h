#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string_view>
#include <vector>

namespace engine {

/// Position, rotation and scale of a game object relative to its parent, and
/// the ordered list of its children. Every game object has exactly one; it is
/// created with the object and destroyed with it.
///
/// The game is 2D: rotation about z turns the object; rotations about x or y
/// are shown as the orthographic camera would see them, by foreshortening
/// (180 degrees about y mirrors the object horizontally).
class Transform : public Component {
 public:
  Transform() = default;

  virtual Vec3 localPosition() const { return _localPosition; }
  virtual void SetLocalPosition(Vec3 p) { _localPosition = p; }
  Vec3 localEulerAngles() const { return _localEuler; }
  void SetLocalEulerAngles(Vec3 e) { _localEuler = e; }
  /// Rotation about z in degrees.
  float localRotation() const { return _localEuler.z; }
  void SetLocalRotation(float degrees) { _localEuler.z = degrees; }
  Vec3 localScale() const { return _localScale; }
  void SetLocalScale(Vec3 s) { _localScale = s; }

  /// World-space position (z is summed through the parents).
  Vec3 position() const;
  void SetPosition(Vec3 world);
  /// World rotation about z in degrees.
  float rotation() const;
  void SetRotation(float worldDegrees);
  Vec3 eulerAngles() const;
  /// World scale, ignoring rotation skew.
  Vec3 lossyScale() const;

  Affine2 localToWorldMatrix() const;
  Affine2 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec2 TransformVector(Vec2 local) const { return localToWorldMatrix().ApplyVector(local); }
  /// The object's x and y axes in world space, unit length.
  Vec2 right() const;
  Vec2 up() const;

  Transform* parent() const { return _parent; }
  /// Re-parents; with `worldPositionStays` the world position and z rotation
  /// are kept, otherwise the local values are. A parent of null makes it a
  /// root of its scene. Cycles are refused with a warning.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* root() const;
  bool IsChildOf(const Transform* ancestor) const;

  int childCount() const { return static_cast<int>(_children.size()); }
  /// Null when out of range.
  Transform* GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(-1); }
  /// A descendant by slash-separated path of names ("Panel/Button"); null if absent.
  Transform* Find(std::string_view path) const;
  const std::vector<Transform*>& children() const { return _children; }

 protected:
  /// The transform the object had before layout: the plain local position.
  Vec3 _localPosition{};
  /// Whether positions come from a rectangle layout.
  virtual bool IsRect() const { return false; }

 private:
  friend class World;
  friend class GameObject;
  Affine2 LocalMatrix() const;

  Vec3 _localEuler{};
  Vec3 _localScale{1, 1, 1};
  Transform* _parent = nullptr;
  std::vector<Transform*> _children;
};

/// The transform of a user-interface object: a rectangle laid out inside its
/// parent's rectangle by anchors (fractions of the parent), a pivot (fraction
/// of its own size), an anchored position (pivot offset from the anchor
/// reference point) and a size delta (size beyond the anchors' span).
class RectTransform : public Transform {
 public:
  enum class Axis { Horizontal, Vertical };

  Vec2 anchorMin() const { return _anchorMin; }
  Vec2 anchorMax() const { return _anchorMax; }
  Vec2 pivot() const { return _pivot; }
  Vec2 anchoredPosition() const { return _anchoredPosition; }
  Vec2 sizeDelta() const { return _sizeDelta; }
  void SetAnchorMin(Vec2 v) { _anchorMin = v; }
  void SetAnchorMax(Vec2 v) { _anchorMax = v; }
  void SetAnchors(Vec2 min, Vec2 max) {
    _anchorMin = min;
    _anchorMax = max;
  }
  void SetPivot(Vec2 v) { _pivot = v; }
  void SetAnchoredPosition(Vec2 v) { _anchoredPosition = v; }
  void SetSizeDelta(Vec2 v) { _sizeDelta = v; }
  /// Gives the rectangle this size along one axis under its current anchors
  /// and parent (only the size delta changes).
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  /// Stretches to fill the parent exactly.
  void StretchToParent();

  /// The rectangle in local space, relative to the pivot.
  Rect rect() const;
  Vec2 size() const { return rect().size(); }
  /// Bottom-left, top-left, top-right, bottom-right in world space.
  void GetWorldCorners(Vec3 out[4]) const;
  /// The rectangle's bounds in world space (axis-aligned).
  Rect worldRect() const;

  Vec3 localPosition() const override;
  void SetLocalPosition(Vec3 p) override;

 protected:
  bool IsRect() const override { return true; }

 private:
  /// The parent's rectangle in its local space; a zero rectangle at the
  /// origin when the parent is not a rectangle.
  Rect ParentRect() const;

  Vec2 _anchorMin{0.5f, 0.5f};
  Vec2 _anchorMax{0.5f, 0.5f};
  Vec2 _pivot{0.5f, 0.5f};
  Vec2 _anchoredPosition{};
  Vec2 _sizeDelta{100, 100};
};

}  // namespace engine
