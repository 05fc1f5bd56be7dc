/*
 * Combines the settings of the canvas groups above an object by walking from it to the top of the
 * hierarchy, afresh on each query.
 */
#include "engine/render/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {

void CanvasGroup::SetAlpha(float alpha) {
  _alpha = math::Clamp01(alpha);
}

namespace {

// Visits the enabled groups from `object` upwards, stopping after one that
// ignores its parents. `fn` returns false to stop early.
template <class F>
void ForEachGroup(const GameObject* object, F&& fn) {
  // A null object visits no groups, so the queries return their defaults: alpha 1 or true.
  for (const Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
    for (const auto& c : t->gameObject()->components()) {
      auto* g = dynamic_cast<const CanvasGroup*>(c.get());
      if (!g || !g->enabled() || g->IsDestroyed()) continue;
      if (!fn(*g)) return;
      // Checked after the visit, so the group that ignores its parents still counts itself.
      if (g->ignoreParentGroups()) return;
    }
  }
}

}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject* object) {
  float a = 1.0f;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    a *= g.alpha();
    return true;
  });
  return a;
}

bool CanvasGroup::EffectiveInteractable(const GameObject* object) {
  bool v = true;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    // Plain assignment acts as AND, because the walk stops at the first false and nothing later
    // can overwrite it.
    v = g.interactable();
    return v;
  });
  return v;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const GameObject* object) {
  bool v = true;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    v = g.blocksRaycasts();
    return v;
  });
  return v;
}

}  // namespace engine
