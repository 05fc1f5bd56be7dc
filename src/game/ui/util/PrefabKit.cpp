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
  // Landscape screens differ in width; matching the height keeps text at
  // its design size on every one of them.
  scaler->SetMatchWidthOrHeight(1);
  return go;
}

engine::GameObject* PrefabKit::MakeStretched(const std::string& name, engine::Transform* parent) {
  engine::GameObject* go = engine::GameObject::CreateUI(name, parent);
  go->rectTransform()->StretchToParent();
  return go;
}

}  // namespace Velmo
