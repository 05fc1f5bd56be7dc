#pragma once

#include "engine/core/Component.h"

namespace engine {

class GameObject;

/// Fades and gates a whole user-interface subtree. `alpha` multiplies the
/// colour alpha of every graphic below it; `interactable` false makes the
/// controls below it non-interactable; `blocksRaycasts` false lets the
/// pointer pass through its graphics. Groups nest (values multiply and AND
/// together) unless a group ignores its parents. A disabled group has no
/// effect.
class CanvasGroup : public Behaviour {
 public:
  float alpha() const { return _alpha; }
  /// Clamped to 0..1.
  void SetAlpha(float alpha);
  bool interactable() const { return _interactable; }
  void SetInteractable(bool v) { _interactable = v; }
  bool blocksRaycasts() const { return _blocksRaycasts; }
  void SetBlocksRaycasts(bool v) { _blocksRaycasts = v; }
  bool ignoreParentGroups() const { return _ignoreParentGroups; }
  void SetIgnoreParentGroups(bool v) { _ignoreParentGroups = v; }

  /// The product of the alphas of the enabled groups on `object` and its
  /// parents (up to and including the first that ignores its parents).
  static float EffectiveAlpha(const GameObject* object);
  /// Whether every such group is interactable.
  static bool EffectiveInteractable(const GameObject* object);
  /// Whether every such group blocks raycasts.
  static bool EffectiveBlocksRaycasts(const GameObject* object);

 private:
  float _alpha = 1.0f;
  bool _interactable = true;
  bool _blocksRaycasts = true;
  bool _ignoreParentGroups = false;
};

}  // namespace engine
