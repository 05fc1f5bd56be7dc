#include "game/ui/util/DynamicTextSize.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Text.h"

namespace Velmo {

void DynamicTextSize::OnEnable() {
  // A box added before its references are wired has nothing to fit yet.
  if (Text && Rect) SyncSize();
}

void DynamicTextSize::SyncSize() {
  if (!Text || !Rect) {
    engine::Log::Warning("DynamicTextSize on {} needs a text and a rectangle",
                         gameObject()->name());
    return;
  }
  Rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, Text->preferredHeight());
}

void DynamicTextSize::SetText(std::string text) {
  if (Text) Text->SetText(std::move(text));
}

}  // namespace Velmo
