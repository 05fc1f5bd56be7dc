#pragma once

#include "engine/anim/AnimationClip.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class Component;
class GameObject;
class Sprite;
}  // namespace engine

/// The animator's reach into the render module: which component of an
/// object takes an alpha, colour or sprite curve, and how it is read and
/// written. Kept apart so the rest of the animator deals only in transforms.
namespace engine::animation_targets {

enum Kind : uint8_t { KindNone, KindCanvasGroup, KindGraphic, KindSpriteRenderer, KindImage };

/// The component of `object` that `property` (alpha, colour or sprite)
/// writes to, and its kind; null when the object has none.
Component* Find(const GameObject& object, AnimatedProperty property, uint8_t& kind);

std::array<float, 4> ReadValue(const Component& target, uint8_t kind, AnimatedProperty property);
/// Writes the first `components` values; the rest keep their current value.
void WriteValue(Component& target, uint8_t kind, AnimatedProperty property,
                const std::array<float, 4>& value, int components);

std::shared_ptr<Sprite> ReadSprite(const Component& target, uint8_t kind);
void WriteSprite(Component& target, uint8_t kind, const std::shared_ptr<Sprite>& sprite);

/// Through the installed sprite loader (see SetAnimationSpriteLoader).
std::shared_ptr<Sprite> LoadSprite(const std::string& resourcePath);

}  // namespace engine::animation_targets
