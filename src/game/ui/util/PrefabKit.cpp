#include "game/ui/util/PrefabKit.h"

#include "engine/render/Canvas.h"
#include "engine/render/CanvasScaler.h"

namespace Velmo {

engine::GameObject* PrefabKit::MakeOverlayCanvas(const std::string& name, engine::Transform* parent,
                                                 int sortingOrder) {
  engine::GameObject* go = engine::GameObject::CreateUI(name, parent);
  auto* canvas = go->AddComponent<engine::Canvas>();
  canvas->SetRenderMode(engine::RenderMode::ScreenSpaceOverlay);
  canvas->SetSortingOrder(sortingOrder);
  auto* scaler = go->AddComponent<engine::CanvasScaler>();
  scaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({1920, 1080});
  // Landscape screens differ in width. On the wide ones (16:9 and beyond)
  // this matches the height, so text keeps its design size; on a tablet's
  // narrower 4:3 or 16:10 it matches the width instead, so nothing placed
  // near the sides falls off the screen.
  scaler->SetScreenMatchMode(engine::CanvasScaler::ScreenMatchMode::Expand);
  return go;
}

engine::GameObject* PrefabKit::MakeStretched(const std::string& name, engine::Transform* parent) {
  engine::GameObject* go = engine::GameObject::CreateUI(name, parent);
  go->rectTransform()->StretchToParent();
  return go;
}

}  // namespace Velmo
