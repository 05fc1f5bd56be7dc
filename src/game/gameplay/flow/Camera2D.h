#pragma once

#include "engine/core/Component.h"
#include "engine/platform/Screen.h"

#include <vector>

namespace engine {
class Camera;
}

namespace Velmo {

/// Keeps the scene's design framing on any aspect ratio by choosing the
/// orthographic size of its cameras.
class Camera2D : public engine::Behaviour {
 public:
  /// The cameras whose size it sets (scene data).
  std::vector<engine::Ref<engine::Camera>> CameraArray;
  /// The design resolution in pixels.
  int Width = 1920;
  int Height = 1080;
  /// The orientations in which the aspect correction applies.
  std::vector<engine::ScreenOrientation> OrientationArray{
      engine::ScreenOrientation::LandscapeLeft, engine::ScreenOrientation::LandscapeRight};
  /// Cleared by a zoom-in, set again when the zoom-out ends or the camera
  /// is reset; the size computation does not read it.
  bool IsOn = true;

  /// Computes the size for the current screen and gives it to every camera.
  void ChangeOrtoPublic();
  /// The size `ChangeOrtoPublic` would apply.
  float GetOrtoSize() const;

 protected:
  void Start() override { ChangeOrtoPublic(); }
};

}  // namespace Velmo
