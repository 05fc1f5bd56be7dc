#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Sprite;

/// What a curve animates on its target object.
enum class AnimatedProperty : uint8_t {
  Position,          ///< transform local position: x, y[, z]
  Scale,             ///< transform local scale: x, y[, z]
  Rotation,          ///< transform local rotation about z, degrees
  AnchoredPosition,  ///< rectangle transform anchored position: x, y
  SizeDelta,         ///< rectangle transform size delta: x, y
  Alpha,             ///< canvas group alpha, else graphic alpha, else sprite renderer alpha
  Color,             ///< graphic colour, else sprite renderer colour: r, g, b[, a]
  Active,            ///< the object's own active flag (stepped)
  Sprite,            ///< image sprite, else sprite renderer sprite (stepped, by resource path)
};

/// The name used for a property in clip files ("position", "color", ...).
std::string_view AnimatedPropertyName(AnimatedProperty property);
/// False when `name` is not a property name.
bool ParseAnimatedProperty(std::string_view name, AnimatedProperty& out);

/// How the value travels from one key to the next.
enum class KeyTangent : uint8_t {
  Linear,     ///< straight interpolation
  Stepped,    ///< holds this key's value until the next key
  EaseInOut,  ///< slow out of this key, slow into the next (smoothstep)
};

/// One key of a curve. Up to four components (x, y, z or r, g, b, a); an
/// active flag is 0 or 1, a sprite key holds an index into the curve's
/// sprite paths.
struct AnimationKey {
  float time = 0;
  std::array<float, 4> value{};
  /// The shape of the segment that starts at this key.
  KeyTangent tangent = KeyTangent::Linear;

  static AnimationKey Scalar(float time, float v, KeyTangent tangent = KeyTangent::Linear) {
    return {time, {v, 0, 0, 0}, tangent};
  }
  static AnimationKey Vector(float time, Vec3 v, KeyTangent tangent = KeyTangent::Linear) {
    return {time, {v.x, v.y, v.z, 0}, tangent};
  }
  static AnimationKey Colour(float time, engine::Color c, KeyTangent tangent = KeyTangent::Linear) {
    return {time, {c.r, c.g, c.b, c.a}, tangent};
  }
};

/// The values of one property of one object over time. Keys are kept in time
/// order; before the first key the curve holds the first value, after the
/// last key the last value.
class AnimationCurve {
 public:
  AnimationCurve(std::string path, AnimatedProperty property, int componentCount,
                 std::vector<AnimationKey> keys);

  /// Slash-separated names from the animated object to the target ("Panel/Title");
  /// empty for the animated object itself.
  const std::string& path() const { return _path; }
  AnimatedProperty property() const { return _property; }
  /// How many components the keys give (the others are left untouched).
  int componentCount() const { return _componentCount; }
  const std::vector<AnimationKey>& keys() const { return _keys; }

  /// The value at `time` seconds. No allocation.
  std::array<float, 4> Evaluate(float time) const;

  /// Sprite curves: the resource path of each key (the key's value is its index).
  const std::vector<std::string>& spritePaths() const { return _spritePaths; }
  void SetSpritePaths(std::vector<std::string> paths) { _spritePaths = std::move(paths); }
  /// The sprite for a key index, loaded on first use and kept for every
  /// animator that plays the clip. Null when out of range or unloadable.
  std::shared_ptr<engine::Sprite> SpriteAt(int index) const;

 private:
  std::string _path;
  AnimatedProperty _property;
  int _componentCount;
  std::vector<AnimationKey> _keys;
  std::vector<std::string> _spritePaths;
  mutable std::vector<std::shared_ptr<engine::Sprite>> _sprites;
  mutable bool _spritesLoaded = false;
};

/// A call by name at a moment of a clip: `GameObject::SendMessage(function,
/// argument)` on the animated object.
struct AnimationEvent {
  float time = 0;
  std::string function;
  CallArg argument;
};

/// A named animation: a length, a loop flag, curves and events. Immutable
/// once shared with animators (they hold it through `shared_ptr<const>`);
/// build it completely first. Main thread only.
class AnimationClip {
 public:
  /// Supported format version of clip files.
  static constexpr int FORMAT_VERSION = 1;

  AnimationClip(std::string name, float length, bool loop = false);

  const std::string& name() const { return _name; }
  /// Seconds; never negative.
  float length() const { return _length; }
  bool isLooping() const { return _loop; }
  void SetLooping(bool loop) { _loop = loop; }

  /// Adds a curve of `componentCount` components (1 for scalars, active
  /// flags and sprites). Keys are sorted by time. The reference is valid
  /// until the next curve is added.
  AnimationCurve& AddCurve(std::string path, AnimatedProperty property, int componentCount,
                           std::vector<AnimationKey> keys);
  /// Adds a stepped sprite curve from (time, resource path) pairs.
  AnimationCurve& AddSpriteCurve(std::string path, std::vector<std::pair<float, std::string>> keys);
  /// Adds an event; its time is clamped into [0, length]. Events are kept in
  /// time order (events at the same time in the order added).
  void AddEvent(float time, std::string function, CallArg argument = {});

  const std::vector<AnimationCurve>& curves() const { return _curves; }
  const std::vector<AnimationEvent>& events() const { return _events; }

 private:
  std::string _name;
  float _length;
  bool _loop;
  std::vector<AnimationCurve> _curves;
  std::vector<AnimationEvent> _events;
};

/// Reads a clip file (format in assets/anim/README.md). A missing or
/// malformed file logs a warning naming the file and what is wrong, and
/// gives null. Main thread only.
std::shared_ptr<AnimationClip> LoadAnimationClip(const std::string& filePath);
/// The same from text already read; `sourceName` names it in warnings and is
/// the clip's name when the text gives none.
std::shared_ptr<AnimationClip> ParseAnimationClip(std::string_view text,
                                                  const std::string& sourceName);
/// The same, giving the first problem (a field and what is wrong with it,
/// without the file's name) in `problem` when the result is null.
std::shared_ptr<AnimationClip> LoadAnimationClip(const std::string& filePath, std::string& problem);
std::shared_ptr<AnimationClip> ParseAnimationClip(std::string_view text,
                                                  const std::string& sourceName,
                                                  std::string& problem);

/// Where sprite keys come from: a resource path to a sprite. The default
/// loads the path as a file through the render module's sprite loader; the
/// resources layer installs its own. Null keeps the default.
using AnimationSpriteLoader =
    std::function<std::shared_ptr<engine::Sprite>(const std::string& resourcePath)>;
void SetAnimationSpriteLoader(AnimationSpriteLoader loader);

}  // namespace engine
