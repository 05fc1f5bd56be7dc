#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Image.h"

#include <array>

namespace engine {
class Camera;
}

namespace Velmo {

/// Frames one thing on screen for the tutorial: the screen around it is
/// dimmed and a bright seam runs round it. The thing is an interface
/// rectangle of any canvas, or a spot of the world seen through a camera;
/// the frame follows it every frame (popups grow in, the camera zooms).
///
/// The frame sits directly under a full-screen overlay canvas. `Hole` is
/// the framed rectangle in that canvas's space (centre anchors), so the
/// kit's arrow can point at it. Nothing of the frame takes taps.
class TutorialFrame : public engine::Behaviour {
 public:
  /// The framed interface rectangle; when unset, the world spot is framed.
  engine::Ref<engine::RectTransform> Target;
  engine::Ref<engine::Camera> Camera;
  engine::Vec3 WorldCenter{0, 0, 0};
  engine::Vec2 WorldSize{0.3f, 0.3f};
  /// Room left between the thing and the seam, canvas units.
  engine::Vec2 Padding{18, 18};

  engine::Ref<engine::RectTransform> Hole;
  /// The seam round the hole, and the four dimmed pieces around it.
  engine::Ref<engine::RectTransform> Seam;
  std::array<engine::Ref<engine::RectTransform>, 4> Dims;

  void FrameRect(engine::RectTransform* target);
  void FrameWorld(engine::Camera* camera, engine::Vec3 center, engine::Vec2 size);
  /// Places the hole, seam and dims over the thing now.
  void Follow();

 protected:
  void LateUpdate() override;
};

}  // namespace Velmo
