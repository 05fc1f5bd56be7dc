/*
 * Maps alpha, colour and sprite curves onto the render component that takes them, and reads and
 * writes its value. Find picks the component and reports its kind; the caller keeps both and
 * passes them back to the read and write functions, where the kind alone decides the static_cast,
 * so the pair must never be mixed up. Numbers travel as four floats whatever the property. Sprites
 * travel as shared pointers and load through one replaceable loader shared by the whole process.
 */
#include "engine/anim/AnimationTargets.h"

#include "engine/core/GameObject.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Graphic.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
namespace {

// A local static is built on first use, so a loader can be installed even while other files'
// statics are still being set up.
AnimationSpriteLoader& InstalledLoader() {
  static AnimationSpriteLoader loader;
  return loader;
}

std::array<float, 4> FromColor(Color c) {
  return {c.r, c.g, c.b, c.a};
}

// Components past the count keep the current colour: with 3 components, v = {1, 0, 0, 0} gives red
// and leaves alpha as it was.
Color Merge(Color current, const std::array<float, 4>& v, int components) {
  if (components >= 1) current.r = v[0];
  if (components >= 2) current.g = v[1];
  if (components >= 3) current.b = v[2];
  if (components >= 4) current.a = v[3];
  return current;
}

}  // namespace

void SetAnimationSpriteLoader(AnimationSpriteLoader loader) {
  InstalledLoader() = std::move(loader);
}

namespace animation_targets {

namespace {
// Sets kind only on a hit, so a failed pick leaves the KindNone that Find started with.
template <class T>
Component* Pick(const GameObject& object, uint8_t& kind, uint8_t as) {
  T* c = object.GetComponent<T>();
  if (c) kind = as;
  return c;
}
}  // namespace

Component* Find(const GameObject& object, AnimatedProperty property, uint8_t& kind) {
  kind = KindNone;
  switch (property) {
    case AnimatedProperty::Alpha:
      // A group fades everything below it, so it wins over the object's own graphic.
      if (Component* c = Pick<CanvasGroup>(object, kind, KindCanvasGroup)) return c;
      [[fallthrough]];
    case AnimatedProperty::Color:
      if (Component* c = Pick<Graphic>(object, kind, KindGraphic)) return c;
      return Pick<SpriteRenderer>(object, kind, KindSpriteRenderer);
    case AnimatedProperty::Sprite:
      if (Component* c = Pick<Image>(object, kind, KindImage)) return c;
      return Pick<SpriteRenderer>(object, kind, KindSpriteRenderer);
    default:
      return nullptr;
  }
}

// Alpha comes back in slot 0, not slot 3, because WriteValue takes it from value[0]. An unknown
// kind reads as four zeros.
std::array<float, 4> ReadValue(const Component& target, uint8_t kind, AnimatedProperty property) {
  Color c;
  switch (kind) {
    case KindCanvasGroup:
      return {static_cast<const CanvasGroup&>(target).alpha(), 0, 0, 0};
    case KindGraphic:
      c = static_cast<const Graphic&>(target).color();
      break;
    case KindSpriteRenderer:
      c = static_cast<const SpriteRenderer&>(target).color();
      break;
    default:
      return {};
  }
  if (property == AnimatedProperty::Alpha) return {c.a, 0, 0, 0};
  return FromColor(c);
}

void WriteValue(Component& target, uint8_t kind, AnimatedProperty property,
                const std::array<float, 4>& value, int components) {
  if (kind == KindCanvasGroup) {
    static_cast<CanvasGroup&>(target).SetAlpha(value[0]);
    return;
  }
  if (kind == KindGraphic) {
    auto& g = static_cast<Graphic&>(target);
    if (property == AnimatedProperty::Alpha)
      g.SetAlpha(value[0]);
    else
      g.SetColor(Merge(g.color(), value, components));
    return;
  }
  if (kind == KindSpriteRenderer) {
    auto& r = static_cast<SpriteRenderer&>(target);
    if (property == AnimatedProperty::Alpha)
      r.SetAlpha(value[0]);
    else
      r.SetColor(Merge(r.color(), value, components));
  }
}

std::shared_ptr<Sprite> ReadSprite(const Component& target, uint8_t kind) {
  if (kind == KindImage) return static_cast<const Image&>(target).sprite();
  if (kind == KindSpriteRenderer) return static_cast<const SpriteRenderer&>(target).sprite();
  return nullptr;
}

void WriteSprite(Component& target, uint8_t kind, const std::shared_ptr<Sprite>& sprite) {
  if (kind == KindImage) {
    // The setter is skipped while the sprite stays the same, so holding one picture over many
    // frames costs only a pointer comparison.
    auto& image = static_cast<Image&>(target);
    if (image.sprite() != sprite) image.SetSprite(sprite);
  } else if (kind == KindSpriteRenderer) {
    auto& renderer = static_cast<SpriteRenderer&>(target);
    if (renderer.sprite() != sprite) renderer.SetSprite(sprite);
  }
}

std::shared_ptr<Sprite> LoadSprite(const std::string& resourcePath) {
  if (const auto& loader = InstalledLoader()) return loader(resourcePath);
  // The engine:: prefix is needed: the bare name would find this function again and recurse
  // without end.
  return engine::LoadSprite(resourcePath);
}

}  // namespace animation_targets
}  // namespace engine
