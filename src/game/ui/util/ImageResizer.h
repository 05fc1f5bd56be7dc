#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
}

namespace Velmo {

/// Sizes the image on its object to its sprite's native size times a
/// multiplier.
class ImageResizer : public engine::Behaviour {
 public:
  float Multiplier = 1.0f;

  void Resize();
  /// Native size, then width and height times `multiplier`, keeping anchors.
  void Resize(float multiplier);

 private:
  engine::Ref<engine::Image> _image;
};

}  // namespace Velmo
