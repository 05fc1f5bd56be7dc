#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/DrawList.h"
#include "engine/render/Graphic.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/SortingLayer.h"

#include <cmath>

namespace engine::detail {

/// One graphic met by the canvas walk, with everything needed to draw or
/// hit-test it.
struct CanvasEntry {
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;
  GraphicContext context;
  SortKey key;
  bool blocksRaycasts = true;
};

/// The local matrix a transform has under a parent rectangle, computed from
/// the parent's already-known rectangle so a walk stays linear. Mirrors
/// Transform's own layout rules.
inline Affine2 LocalMatrixUnder(const Transform* t, const Rect* parentRect, Rect& rectOut) {
  Vec3 p;
  if (auto* rt = dynamic_cast<const RectTransform*>(t)) {
    const Rect pr = parentRect ? *parentRect : Rect{};
    const Vec2 amin = rt->anchorMin(), amax = rt->anchorMax(), pivot = rt->pivot();
    const Vec2 sd = rt->sizeDelta(), ap = rt->anchoredPosition();
    const float w = (amax.x - amin.x) * pr.width + sd.x;
    const float h = (amax.y - amin.y) * pr.height + sd.y;
    rectOut = {-pivot.x * w, -pivot.y * h, w, h};
    p = {pr.x + math::Lerp(amin.x, amax.x, pivot.x) * pr.width + ap.x,
         pr.y + math::Lerp(amin.y, amax.y, pivot.y) * pr.height + ap.y, 0};
  } else {
    rectOut = {};
    p = t->localPosition();
  }
  const Vec3 e = t->localEulerAngles();
  const Vec3 s = t->localScale();
  return Affine2::TRS({p.x, p.y}, e.z,
                      {s.x * std::cos(e.y * DEG2RAD), s.y * std::cos(e.x * DEG2RAD)});
}

inline float PixelScaleOf(const Affine2& m) {
  return std::sqrt(std::fabs(m.Determinant()));
}

/// The camera a canvas draws through; null for overlay canvases or when no
/// camera exists.
inline Camera* CanvasCamera(const Canvas* root) {
  if (root->renderMode() == RenderMode::ScreenSpaceOverlay) return nullptr;
  Camera* cam = root->worldCamera();
  return cam ? cam : Camera::main();
}

/// Sort key of a canvas unit (root canvas or nested canvas that overrides
/// sorting), or false when it cannot draw.
inline bool CanvasUnitKey(const Canvas* unit, const Canvas* root, SortKey& key) {
  key = {};
  key.layerValue = SortingLayer::GetLayerValueFromID(unit->sortingLayerID());
  key.order = unit->sortingOrder();
  key.serial = unit->serial();
  if (root->renderMode() == RenderMode::ScreenSpaceOverlay) {
    key.group = 1;
    return true;
  }
  const Camera* cam = CanvasCamera(root);
  if (!cam) return false;
  key.group = 0;
  key.depth = unit->transform()->position().z - cam->transform()->position().z;
  return true;
}

/// Walks every canvas unit's graphics in hierarchy order, calling
/// `visit(const CanvasEntry&)`. Units are visited in registry order; the
/// entries' keys give the draw order.
template <class F>
class CanvasWalker {
 public:
  explicit CanvasWalker(F& visit) : _visit(visit) {}

  void WalkAll() {
    for (Canvas* c : RenderRegistry::canvases()) {
      if (!c->gameObject()->activeInHierarchy()) continue;
      Canvas* unitRoot = c->sortingCanvas();
      if (unitRoot != c) continue;
      Canvas* root = c->rootCanvas();
      if (!root) continue;
      WalkUnit(c, root);
    }
  }

 private:
  void WalkUnit(Canvas* unit, Canvas* root) {
    SortKey key;
    if (!CanvasUnitKey(unit, root, key)) return;
    Affine2 toScreen{};
    if (Camera* cam = CanvasCamera(root)) toScreen = cam->worldToScreenMatrix();
    auto* rt = unit->rectTransform();
    if (!rt) return;
    _unit = unit;
    _key = key;
    _key.index = 0;
    const GameObject* go = unit->gameObject();
    const float alpha = CanvasGroup::EffectiveAlpha(go);
    const bool blocks = CanvasGroup::EffectiveBlocksRaycasts(go);
    Rect rect = rt->rect();
    VisitObject(rt, toScreen * rt->localToWorldMatrix(), rect, alpha, blocks, true);
  }

  void VisitObject(Transform* t, const Affine2& toScreen, const Rect& rect, float alpha,
                   bool blocks, bool isUnitRoot) {
    GameObject* go = t->gameObject();
    if (!isUnitRoot) {
      for (const auto& c : go->components()) {
        if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && g->enabled()) {
          alpha = g->ignoreParentGroups() ? g->alpha() : alpha * g->alpha();
          blocks = g->ignoreParentGroups() ? g->blocksRaycasts() : blocks && g->blocksRaycasts();
        } else if (auto* nested = dynamic_cast<Canvas*>(c.get())) {
          if (!nested->enabled() || nested->overrideSorting()) return;
        }
      }
    }
    for (const auto& c : go->components()) {
      auto* g = dynamic_cast<Graphic*>(c.get());
      if (!g || !g->enabled() || g->IsDestroyed()) continue;
      CanvasEntry e;
      e.graphic = g;
      e.canvas = _unit;
      e.context.localToScreen = toScreen;
      e.context.localRect = rect;
      e.context.alpha = alpha;
      e.context.pixelScale = PixelScaleOf(toScreen);
      e.key = _key;
      e.blocksRaycasts = blocks;
      ++_key.index;
      _visit(e);
    }
    for (Transform* child : t->children()) {
      if (!child->gameObject()->activeSelf()) continue;
      Rect childRect;
      const Affine2 local = LocalMatrixUnder(child, &rect, childRect);
      VisitObject(child, toScreen * local, childRect, alpha, blocks, false);
    }
  }

  F& _visit;
  Canvas* _unit = nullptr;
  SortKey _key;
};

template <class F>
void WalkCanvases(F&& visit) {
  CanvasWalker<std::remove_reference_t<F>> walker(visit);
  walker.WalkAll();
}

/// Whether `p` lies inside the convex quad `q` (either winding).
inline bool QuadContains(const Vec2 q[4], Vec2 p) {
  bool pos = false, neg = false;
  for (int i = 0; i < 4; ++i) {
    const Vec2 a = q[i], b = q[(i + 1) % 4];
    const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    if (cross > 0) pos = true;
    if (cross < 0) neg = true;
    if (pos && neg) return false;
  }
  return pos || neg;
}

inline void RectCorners(const Affine2& m, const Rect& r, Vec2 out[4]) {
  out[0] = m.Apply({r.xMin(), r.yMin()});
  out[1] = m.Apply({r.xMin(), r.yMax()});
  out[2] = m.Apply({r.xMax(), r.yMax()});
  out[3] = m.Apply({r.xMax(), r.yMin()});
}

}  // namespace engine::detail
