#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <memory>

namespace engine {
class Camera;
class GameObject;
class Sprite;
}  // namespace engine

namespace Velmo {

/// A layout tool: whenever the primary pointer goes down, places an
/// interface image over a doll part of the game world, at the part's
/// on-screen size and with the part's picture.
class TransformPosToUIPos : public engine::Behaviour {
 public:
  /// The camera's orthographic size at which one world unit is 100 design
  /// pixels (1080 / 2 / 100).
  static constexpr float DESIGN_ORTHOGRAPHIC_SIZE = 5.4f;

  engine::Ref<engine::Transform> DollPartTransform;
  std::shared_ptr<engine::Sprite> DollPartSprite;
  /// An interface object with an image.
  engine::Ref<engine::GameObject> UIObject;
  engine::Ref<engine::Camera> Camera;

  /// Moves the interface object to the camera's screen point of `worldPos`
  /// and gives it `scale`.
  void MoveUI(engine::Vec3 worldPos, engine::Vec3 scale);
  /// Gives the interface object's image `newSprite` at its native size.
  void UpdateUISprite(std::shared_ptr<engine::Sprite> newSprite);

 protected:
  void Update() override;
};

}  // namespace Velmo
