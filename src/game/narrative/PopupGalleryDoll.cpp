/*
 * Fills the doll popup and opens or closes it. The setters skip parts that are not set, and
 * opening moves the selection to the close button.
 */
#include "game/narrative/PopupGalleryDoll.h"

#include "engine/core/Transform.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Text.h"
#include "game/core/Helper.h"

namespace Velmo {

void PopupGalleryDoll::SetDollIcon(std::shared_ptr<engine::Sprite> dollIconSprite,
                                   float sizeMultiplier) {
  engine::Image* icon = DollIcon.get();
  if (!icon) return;
  icon->SetSprite(std::move(dollIconSprite));
  // Going back to the native size first keeps multipliers from piling up when the popup is reused
  // for another doll.
  icon->SetNativeSize();
  engine::RectTransform* rt = icon->rectTransform();
  if (!rt) return;
  using Axis = engine::RectTransform::Axis;
  const engine::Vec2 native = rt->size();
  float width = native.x * sizeMultiplier;
  float height = native.y * sizeMultiplier;
  rt->SetSizeWithCurrentAnchors(Axis::Horizontal, width);
  rt->SetSizeWithCurrentAnchors(Axis::Vertical, height);
  if (!CanvasRect) return;
  const float limit = CanvasRect->size().y - 20;
  // On a canvas 1080 high the limit is 1060, so a picture of 1000 by 2120 has an aspect of 2.12
  // and becomes 500 by 1060. The test for a positive height avoids dividing by a zero aspect when
  // the limit is negative.
  if (height > limit && height > 0) {
    const float aspect = height / width;
    height = limit;
    width = limit / aspect;
    rt->SetSizeWithCurrentAnchors(Axis::Vertical, height);
    rt->SetSizeWithCurrentAnchors(Axis::Horizontal, width);
  }
}

void PopupGalleryDoll::SetDollName(const std::string& dollName) {
  if (DollNameText) DollNameText->SetText(dollName);
}

void PopupGalleryDoll::SetDollInfo(const std::string& dollInfo) {
  if (DollInfoText) DollInfoText->SetText(dollInfo);
}

void PopupGalleryDoll::Show() {
  ActivatePopup();
  if (CloseButton) Helper::SetSelectSelectable(CloseButton.get());
}

void PopupGalleryDoll::Close() {
  DeactivatePopup();
}

}  // namespace Velmo
