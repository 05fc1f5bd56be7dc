#pragma once

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

#include <vector>

namespace engine {

/// Draws a line through its points (two by default) as a flat strip whose
/// width goes from `startWidth` to `endWidth` and whose colour goes from
/// `startColor` to `endColor`. Points are in world space, or in the object's
/// local space when `useWorldSpace` is false.
class LineRenderer : public Renderer {
 public:
  LineRenderer();

  int positionCount() const { return static_cast<int>(_positions.size()); }
  /// Resizes the point list (new points at the origin); negative is 0.
  void SetPositionCount(int count);
  /// Out-of-range indices are ignored.
  void SetPosition(int index, Vec3 position);
  /// The origin for an out-of-range index.
  Vec3 GetPosition(int index) const;

  bool useWorldSpace() const { return _useWorldSpace; }
  void SetUseWorldSpace(bool v) { _useWorldSpace = v; }

  float startWidth() const { return _startWidth; }
  float endWidth() const { return _endWidth; }
  void SetStartWidth(float w) { _startWidth = w; }
  void SetEndWidth(float w) { _endWidth = w; }
  void SetWidth(float w) { _startWidth = _endWidth = w; }

  Color startColor() const { return _startColor; }
  Color endColor() const { return _endColor; }
  void SetStartColor(Color c) { _startColor = c; }
  void SetEndColor(Color c) { _endColor = c; }
  void SetColor(Color c) { _startColor = _endColor = c; }

  void Populate(DrawListBuilder& builder) const override;

 private:
  std::vector<Vec3> _positions;
  bool _useWorldSpace = true;
  float _startWidth = 0.1f;
  float _endWidth = 0.1f;
  Color _startColor = Color::White();
  Color _endColor = Color::White();
};

}  // namespace engine
