#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/DrawList.h"
#include "engine/render/Graphic.h"
#include "engine/render/RectMask2D.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/SortingLayer.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

/// The part of the screen a graphic may draw in and be hit in: all of it,
/// or the overlap of the rectangle masks above it (screen pixels).
struct ClipArea {
  bool clipped = false;
  Rect rect;

  bool Contains(Vec2 p) const { return !clipped || rect.Contains(p); }
};

/// One graphic met by the canvas walk, with everything needed to draw or
/// hit-test it.
struct CanvasEntry {
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;
  GraphicContext context;
  SortKey key;
  bool blocksRaycasts = true;
  ClipArea clip;
};

/// The axis-aligned screen bounds of a local rectangle.
inline Rect ScreenBounds(const Affine2& m, const Rect& r) {
  const Vec2 q[4] = {m.Apply({r.xMin(), r.yMin()}), m.Apply({r.xMin(), r.yMax()}),
                     m.Apply({r.xMax(), r.yMax()}), m.Apply({r.xMax(), r.yMin()})};
  float x0 = q[0].x, x1 = q[0].x, y0 = q[0].y, y1 = q[0].y;
  for (const Vec2& v : q) {
    x0 = std::min(x0, v.x);
    x1 = std::max(x1, v.x);
    y0 = std::min(y0, v.y);
    y1 = std::max(y1, v.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

/// The overlap of two rectangles; empty (zero width or height) when they
/// do not meet.
inline Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.xMin(), b.xMin()), x1 = std::min(a.xMax(), b.xMax());
  const float y0 = std::max(a.yMin(), b.yMin()), y1 = std::min(a.yMax(), b.yMax());
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

/// `area` cut down by a mask whose rectangle `rect` is drawn through `toScreen`.
inline ClipArea ClipBy(const ClipArea& area, const Affine2& toScreen, const Rect& rect) {
  const Rect r = ScreenBounds(toScreen, rect);
  return {true, area.clipped ? Intersect(area.rect, r) : r};
}

inline bool HasEnabledMask(const GameObject* go) {
  for (const auto& c : go->components())
    if (auto* m = dynamic_cast<RectMask2D*>(c.get()); m && m->enabled()) return true;
  return false;
}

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
    const ClipArea clip = unit == root ? ClipArea{} : InheritedClip(unit, root, toScreen);
    Rect rect = rt->rect();
    VisitObject(rt, toScreen * rt->localToWorldMatrix(), rect, alpha, blocks, clip, true);
  }

  // The masks between a nested canvas that sorts on its own and its root.
  static ClipArea InheritedClip(const Canvas* unit, const Canvas* root, const Affine2& toScreen) {
    ClipArea clip;
    for (const Transform* t = unit->transform()->parent(); t; t = t->parent()) {
      const auto* rt = dynamic_cast<const RectTransform*>(t);
      if (rt && HasEnabledMask(t->gameObject()))
        clip = ClipBy(clip, toScreen * rt->localToWorldMatrix(), rt->rect());
      if (t == root->transform()) break;
    }
    return clip;
  }

  void VisitObject(Transform* t, const Affine2& toScreen, const Rect& rect, float alpha,
                   bool blocks, ClipArea clip, bool isUnitRoot) {
    GameObject* go = t->gameObject();
    bool masked = false;
    for (const auto& c : go->components()) {
      if (auto* m = dynamic_cast<RectMask2D*>(c.get())) {
        masked = masked || m->enabled();
      } else if (isUnitRoot) {
        continue;
      } else if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && g->enabled()) {
        alpha = g->ignoreParentGroups() ? g->alpha() : alpha * g->alpha();
        blocks = g->ignoreParentGroups() ? g->blocksRaycasts() : blocks && g->blocksRaycasts();
      } else if (auto* nested = dynamic_cast<Canvas*>(c.get())) {
        if (!nested->enabled() || nested->overrideSorting()) return;
      }
    }
    if (masked) clip = ClipBy(clip, toScreen, rect);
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
      e.clip = clip;
      ++_key.index;
      _visit(e);
    }
    for (Transform* child : t->children()) {
      if (!child->gameObject()->activeSelf()) continue;
      Rect childRect;
      const Affine2 local = LocalMatrixUnder(child, &rect, childRect);
      VisitObject(child, toScreen * local, childRect, alpha, blocks, clip, false);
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
