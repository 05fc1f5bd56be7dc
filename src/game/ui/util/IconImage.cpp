/*
 * Looks an icon's sprite up in the static data, puts it on the image and has the resizer fit the
 * image to it.
 */
#include "game/ui/util/IconImage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "game/data/DataStatic.h"
#include "game/ui/util/ImageResizer.h"

namespace Velmo {

void IconImage::SetIcon(Enum::Icon icon) {
  if (!Icon) {
    engine::Log::Warning("IconImage on {} has no image", gameObject()->name());
    return;
  }
  if (DataStatic* data = DataStatic::GetInstance()) {
    const auto& table = data->IconSpriteData();
    auto found = table.find(icon);
    if (found != table.end() && found->second) {
      Icon->SetSprite(found->second);
    } else {
      engine::Log::Warning("No sprite for the icon {}", Enum::Name(icon));
    }
  }
  // Comes after the sprite is set because the resize starts from the sprite's native size. It
  // still runs when no sprite was found.
  if (Resizer) Resizer->Resize(Resizer->Multiplier);
}

void IconImage::SetIcon(Enum::Icon icon, float resize) {
  if (Resizer) Resizer->Multiplier = resize;
  SetIcon(icon);
}

}  // namespace Velmo
