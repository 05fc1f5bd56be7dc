/*
 * Fits root canvases to the screen or to a camera's view, finds which canvas roots or sorts a
 * given one, and answers pointer queries. Layout, the world-to-screen matrix and raycasts all pick
 * their camera through detail::CanvasCamera, so they agree on when world units are pixels.
 * Raycasts refresh the layouts first, then walk the canvases that OnEnable entered in
 * RenderRegistry.
 */
#include "engine/render/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/CanvasScaler.h"
#include "engine/render/CanvasWalk.h"

#include <algorithm>

namespace engine {

Canvas::Canvas() : _serial(RenderRegistry::NextSerial()) {}

Canvas::~Canvas() {
  RenderRegistry::Remove(this);
}

void Canvas::SetRenderMode(RenderMode mode) {
  _renderMode = mode;
  UpdateLayout();
}

Camera* Canvas::worldCamera() const {
  return _worldCamera.get();
}
void Canvas::SetWorldCamera(Camera* camera) {
  _worldCamera = camera;
}

std::string Canvas::sortingLayerName() const {
  return SortingLayer::IDToName(_sortingLayerId);
}
void Canvas::SetSortingLayerName(std::string_view name) {
  _sortingLayerId = SortingLayer::Resolve(name);
}

float Canvas::scaleFactor() const {
  // A nested canvas uses its root's scaler, not its own; with no enabled canvas at or above it, it
  // stands in for the root.
  const Canvas* root = rootCanvas();
  if (!root) root = this;
  if (auto* scaler = root->GetComponent<CanvasScaler>(); scaler && scaler->enabled())
    return scaler->ComputeScaleFactor(Screen::width(), Screen::height());
  return 1.0f;
}

Canvas* Canvas::rootCanvas() const {
  Canvas* found = nullptr;
  // Each match overwrites the one before, so the outermost enabled canvas is what remains at the
  // top.
  for (const Transform* t = transform(); t; t = t->parent())
    for (const auto& c : t->gameObject()->components())
      if (auto* canvas = dynamic_cast<Canvas*>(c.get()); canvas && canvas->enabled())
        found = canvas;
  return found;
}

bool Canvas::isRootCanvas() const {
  return rootCanvas() == this;
}

Canvas* Canvas::sortingCanvas() const {
  for (const Transform* t = transform(); t; t = t->parent())
    for (const auto& c : t->gameObject()->components())
      if (auto* canvas = dynamic_cast<Canvas*>(c.get()); canvas && canvas->enabled()) {
        if (canvas->overrideSorting() || canvas->isRootCanvas()) return canvas;
      }
  // Reached only when no enabled canvas lies at or above this one.
  return const_cast<Canvas*>(this);
}

RectTransform* Canvas::rectTransform() const {
  return gameObject()->rectTransform();
}

void Canvas::UpdateLayout() {
  RectTransform* rt = rectTransform();
  if (!rt || !isRootCanvas()) return;
  const float w = static_cast<float>(Screen::width());
  const float h = static_cast<float>(Screen::height());
  const float s = scaleFactor();
  // World space returns before any setter, leaving the transform as the user or the previous mode
  // placed it.
  if (_renderMode == RenderMode::WorldSpace) return;
  Camera* cam = detail::CanvasCamera(this);
  rt->SetAnchors({0, 0}, {0, 0});
  rt->SetPivot({0.5f, 0.5f});
  // With both anchors at zero the size delta is the full size: 1920 pixels at scale 1.5 become
  // 1280 units, which the scale below turns back into 1920.
  rt->SetSizeDelta({w / s, h / s});
  rt->SetLocalEulerAngles({0, 0, 0});
  // A camera or world mode without a camera cannot draw; camera space still gets the overlay
  // layout here, which matches the identity matrix worldToScreenMatrix then returns.
  if (_renderMode == RenderMode::ScreenSpaceOverlay || !cam) {
    rt->SetAnchoredPosition({w * 0.5f, h * 0.5f});
    rt->SetLocalPosition({w * 0.5f, h * 0.5f, 0});
    rt->SetLocalScale({s, s, 1});
    return;
  }
  // Camera space: fill the camera's view at the plane distance.
  const float unitsPerPixel = 2.0f * cam->orthographicSize() / h;
  const Vec3 cp = cam->transform()->position();
  // With size 5.4, height 1080 and s = 2, the rectangle is 540 units tall and scaled by 0.02, so
  // it spans the view's 10.8 world units.
  rt->SetLocalScale({unitsPerPixel * s, unitsPerPixel * s, 1});
  rt->SetLocalRotation(cam->transform()->rotation());
  rt->SetPosition({cp.x, cp.y, cp.z + _planeDistance});
}

void Canvas::ForceUpdateCanvases() {
  for (Canvas* c : RenderRegistry::canvases())
    if (c->gameObject()->activeInHierarchy() && c->isRootCanvas()) c->UpdateLayout();
}

Affine2 Canvas::worldToScreenMatrix() const {
  const Canvas* root = rootCanvas();
  if (!root) root = this;
  if (Camera* cam = detail::CanvasCamera(root)) return cam->worldToScreenMatrix();
  return {};
}

const std::vector<Canvas*>& Canvas::All() {
  return RenderRegistry::canvases();
}

void Canvas::Awake() {
  if (!gameObject()->rectTransform())
    Log::Warning("Canvas on '{}' needs a UI object; it will draw nothing", gameObject()->name());
}

void Canvas::OnEnable() {
  RenderRegistry::Add(this);
  UpdateLayout();
}

void Canvas::OnDisable() {
  RenderRegistry::Remove(this);
}

void Canvas::RaycastAll(Vec2 screenPoint, std::vector<GraphicHit>& out) {
  out.clear();
  struct Candidate {
    SortKey key;
    GraphicHit hit;
  };
  // Kept between calls to reuse its storage, so it must be cleared before each query.
  static thread_local std::vector<Candidate> scratch;
  scratch.clear();
  // The walk reads transforms as they stand, so a screen resize has to reach the root layouts
  // first.
  ForceUpdateCanvases();
  detail::WalkCanvases([&](const detail::CanvasEntry& e) {
    if (!e.graphic->raycastTarget() || !e.blocksRaycasts || !e.clip.Contains(screenPoint)) return;
    Vec2 quad[4];
    detail::RectCorners(e.context.localToScreen, e.context.localRect, quad);
    // Tests the transformed corners, not their bounds, so a rotated graphic is hit only inside its
    // real outline; one with zero area is never hit.
    if (!detail::QuadContains(quad, screenPoint)) return;
    scratch.push_back({e.key, {e.graphic, e.canvas, 0}});
  });
  // The operands are swapped to sort by descending key, putting the last drawn first.
  std::sort(scratch.begin(), scratch.end(),
            [](const Candidate& a, const Candidate& b) { return b.key < a.key; });
  const int n = static_cast<int>(scratch.size());
  for (int i = 0; i < n; ++i) {
    GraphicHit hit = scratch[static_cast<size_t>(i)].hit;
    // Three hits get depths 2, 1 and 0, in output order.
    hit.depth = n - 1 - i;
    out.push_back(hit);
  }
}

}  // namespace engine
