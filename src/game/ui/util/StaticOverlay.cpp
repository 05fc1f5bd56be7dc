/*
 * Keeps a shared list of shown overlay images and enables one of them at a time, handing the
 * drawing on when that one hides.
 */
#include "game/ui/util/StaticOverlay.h"

#include "engine/render/Image.h"

#include <algorithm>

namespace Velmo {

std::vector<engine::Ref<engine::Image>> StaticOverlay::OrderImages;

namespace {
void ForgetDestroyed() {
  std::erase_if(StaticOverlay::OrderImages, [](const engine::Ref<engine::Image>& r) { return !r; });
}
}  // namespace

void StaticOverlay::OverlayShown(engine::Image* image) {
  if (!image) return;
  ForgetDestroyed();
  auto& list = OrderImages;
  if (std::find(list.begin(), list.end(), image) != list.end()) return;
  image->SetEnabled(list.empty());
  list.emplace_back(image);
}

void StaticOverlay::OverlayHidden(engine::Image* image) {
  // Destroyed entries go first, as the code below dereferences every entry left.
  ForgetDestroyed();
  auto& list = OrderImages;
  std::erase_if(list, [&](const engine::Ref<engine::Image>& r) { return r == image; });
  if (list.empty()) return;
  const bool anyDrawn =
      std::any_of(list.begin(), list.end(), [](const auto& r) { return r->enabled(); });
  // With A drawn and B and C waiting, hiding A draws B; hiding B leaves A as it is.
  if (!anyDrawn) list.front()->SetEnabled(true);
}

}  // namespace Velmo
