/*
 * On a primary press, lays an interface image over a world object. `Update` works out the scale
 * from the camera's zoom, `MoveUI` places the object and `UpdateUISprite` gives it the picture.
 */
#include "game/ui/util/TransformPosToUIPos.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"

namespace Velmo {

void TransformPosToUIPos::Update() {
  if (!engine::Input::GetMouseButtonDown(0)) return;
  if (!DollPartTransform || !UIObject || !Camera) {
    engine::Log::Warning(
        "TransformPosToUIPos on {} needs a doll part, an interface object and a camera",
        gameObject()->name());
    return;
  }
  const float size = Camera->orthographicSize();
  engine::Log::Debug("Camera orto size: {}", size);
  const engine::Vec3 partScale = DollPartTransform->localScale();
  // A smaller orthographic size means a closer view and a larger image: at 2.7 the factor is 2, so
  // a part scaled 1.5 gives 3, while at 5.4 the part's own scale is kept.
  const float toScreen = DESIGN_ORTHOGRAPHIC_SIZE / size;
  MoveUI(DollPartTransform->position(),
         engine::Vec3(partScale.x * toScreen, partScale.y * toScreen, 1.0f));
  UpdateUISprite(DollPartSprite);
}

void TransformPosToUIPos::MoveUI(engine::Vec3 worldPos, engine::Vec3 scale) {
  if (!UIObject || !Camera) return;
  engine::Transform* ui = UIObject->transform();
  ui->SetLocalScale(scale);
  ui->SetPosition(Camera->WorldToScreenPoint(worldPos));
}

void TransformPosToUIPos::UpdateUISprite(std::shared_ptr<engine::Sprite> newSprite) {
  if (!UIObject) return;
  auto* image = UIObject->GetComponent<engine::Image>();
  if (!image) {
    engine::Log::Warning("TransformPosToUIPos: {} has no image", UIObject->name());
    return;
  }
  image->SetSprite(std::move(newSprite));
  // Follows the sprite change because the native size is taken from the current sprite.
  image->SetNativeSize();
}

}  // namespace Velmo
