#include "game/gameplay/flow/Camera2D.h"

#include "engine/render/Camera.h"

#include <algorithm>

namespace Velmo {

float Camera2D::GetOrtoSize() const {
  float size = static_cast<float>(Height) / 200.0f;
  const engine::ScreenOrientation now = engine::Screen::orientation();
  if (std::find(OrientationArray.begin(), OrientationArray.end(), now) != OrientationArray.end()) {
    // Narrower screens than the design see more height, so the design's
    // width always fits; wider ones keep the design's height.
    const float design = static_cast<float>(Width) / static_cast<float>(Height);
    const float screen =
        static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
    size = std::max(0.0f, size * (design - screen + 1.0f));
  }
  return size;
}

void Camera2D::ChangeOrtoPublic() {
  const float size = GetOrtoSize();
  for (const auto& camera : CameraArray)
    if (engine::Camera* c = camera.get()) c->SetOrthographicSize(size);
}

}  // namespace Velmo
