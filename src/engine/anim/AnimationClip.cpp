/*
 * Holds keyed curves and timed events, samples a curve at a given time, and builds clips from JSON
 * text. A load runs from LoadAnimationClip through ParseAnimationClip to ClipReader, which checks
 * the fields in turn and hands good ones to AddCurve and AddEvent, the same calls that code
 * building a clip by hand uses. The PROPERTIES table ties a property to its file name and to the
 * number of values a key may give. Sampling is a binary search, so it relies on the time order
 * that the curve constructor sets up. Sprite curves store list indices as key values, which
 * SpriteAt turns into sprites loaded on first use.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/anim/AnimFileReader.h"
#include "engine/anim/AnimationTargets.h"
#include "engine/core/Log.h"
#include "engine/io/AssetFile.h"
#include "engine/json/Json.h"

#include <algorithm>
#include <filesystem>
#include <limits>

namespace engine {
namespace {

// One row per property. The component limits are what ReadKeyValue checks a key's "v" against, and
// they must stay within the four floats of AnimationKey::value, since the reader writes one float
// per array element.
struct PropertyInfo {
  AnimatedProperty property;
  std::string_view name;
  int minComponents;
  int maxComponents;
};

// Searched by property in InfoOf and by name in ParseAnimatedProperty, so the row order matters
// only for the first row, which is InfoOf's fallback. A new AnimatedProperty needs a row here:
// without one, clip files cannot name it and AnimatedPropertyName gives "position" for it.
constexpr PropertyInfo PROPERTIES[] = {
    {AnimatedProperty::Position, "position", 2, 3},
    {AnimatedProperty::Scale, "scale", 2, 3},
    {AnimatedProperty::Rotation, "rotation", 1, 1},
    {AnimatedProperty::AnchoredPosition, "anchoredPosition", 2, 2},
    {AnimatedProperty::SizeDelta, "sizeDelta", 2, 2},
    {AnimatedProperty::Alpha, "alpha", 1, 1},
    {AnimatedProperty::Color, "color", 3, 4},
    {AnimatedProperty::Active, "active", 1, 1},
    {AnimatedProperty::Sprite, "sprite", 1, 1},
};

const PropertyInfo& InfoOf(AnimatedProperty property) {
  for (const auto& info : PROPERTIES)
    if (info.property == property) return info;
  return PROPERTIES[0];
}

// These values are a flag or a list index, not quantities. Halfway between sprite keys holding 0
// and 2 a blend would give 1, the index of a different sprite.
bool IsStepped(AnimatedProperty property) {
  return property == AnimatedProperty::Active || property == AnimatedProperty::Sprite;
}

// The sort is stable, so keys with equal times stay in the order given. That order has meaning:
// two keys at one time make a jump from the first value to the second.
void SortKeys(std::vector<AnimationKey>& keys) {
  std::stable_sort(keys.begin(), keys.end(),
                   [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; });
}

}  // namespace

std::string_view AnimatedPropertyName(AnimatedProperty property) {
  return InfoOf(property).name;
}

// On failure `out` is left as it was, so callers must test the result before using it. The match
// is exact, including case.
bool ParseAnimatedProperty(std::string_view name, AnimatedProperty& out) {
  for (const auto& info : PROPERTIES) {
    if (info.name == name) {
      out = info.property;
      return true;
    }
  }
  return false;
}

// --- AnimationCurve ----------------------------------------------------------

AnimationCurve::AnimationCurve(std::string path, AnimatedProperty property, int componentCount,
                               std::vector<AnimationKey> keys)
    : _path(std::move(path)),
      _property(property),
      _componentCount(std::clamp(componentCount, 1, 4)),
      _keys(std::move(keys)) {
  // Evaluate's early returns and its binary search both need this order, so the keys are sorted
  // here, whatever order the caller or file gave.
  SortKeys(_keys);
  // Flags and pictures cannot be blended, whatever the file says.
  if (IsStepped(_property))
    for (auto& key : _keys) key.tangent = KeyTangent::Stepped;
}

// Finds the two keys around `time` and blends them by the shape set on the earlier one. All four
// components are returned; those beyond componentCount() carry no meaning. A colour read with
// three values, for instance, has 0 in its fourth place, which must not be applied as alpha.
std::array<float, 4> AnimationCurve::Evaluate(float time) const {
  // A curve without keys gives four zeros; the front() and back() calls below need at least one
  // key.
  if (_keys.empty()) return {};
  if (time <= _keys.front().time) return _keys.front().value;
  if (time >= _keys.back().time) return _keys.back().value;
  // First key strictly after `time`; the segment starts one before it.
  auto next = std::upper_bound(_keys.begin(), _keys.end(), time,
                               [](float t, const AnimationKey& k) { return t < k.time; });
  const AnimationKey& b = *next;
  // For a time strictly between the first and last key, both neighbours exist. With keys at 0, 1,
  // 1 and 2, time 1 finds the key at 2 as `next`, so the segment starts at the second of the two
  // keys at 1.
  const AnimationKey& a = *(next - 1);
  if (a.tangent == KeyTangent::Stepped) return a.value;
  const float span = b.time - a.time;
  float u = span > 0 ? (time - a.time) / span : 1.0f;
  // Smoothstep has zero slope at both ends and keeps 0, 0.5 and 1 in place. A quarter of the way
  // in, u = 0.25 becomes 0.0625 * 2.5 = 0.15625, so the value lags at first and catches up by the
  // middle.
  if (a.tangent == KeyTangent::EaseInOut) u = u * u * (3.0f - 2.0f * u);
  std::array<float, 4> out{};
  for (int i = 0; i < 4; ++i) out[i] = math::Lerp(a.value[i], b.value[i], u);
  return out;
}

// The first call with a sprite curve loads the whole path list, not just the requested entry, so
// later key changes cost a lookup. The cache is mutable state behind a const method, shared by
// everyone who holds the clip.
std::shared_ptr<engine::Sprite> AnimationCurve::SpriteAt(int index) const {
  if (_property != AnimatedProperty::Sprite) return nullptr;
  if (!_spritesLoaded) {
    // A separate flag marks the attempt as made, so a path that gave null keeps its null entry and
    // is not tried again. It also means SetSpritePaths has to come before the first call here, as
    // later paths are not loaded.
    _spritesLoaded = true;
    _sprites.reserve(_spritePaths.size());
    // One entry is pushed per path, null or not, so positions in _sprites match the indices held
    // by the keys.
    for (const auto& path : _spritePaths) _sprites.push_back(animation_targets::LoadSprite(path));
  }
  if (index < 0 || index >= static_cast<int>(_sprites.size())) return nullptr;
  return _sprites[static_cast<size_t>(index)];
}

// --- AnimationClip -----------------------------------------------------------

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : _name(std::move(name)), _length(length > 0 ? length : 0), _loop(loop) {}

AnimationCurve& AnimationClip::AddCurve(std::string path, AnimatedProperty property,
                                        int componentCount, std::vector<AnimationKey> keys) {
  return _curves.emplace_back(std::move(path), property, componentCount, std::move(keys));
}

AnimationCurve& AnimationClip::AddSpriteCurve(std::string path,
                                              std::vector<std::pair<float, std::string>> keys) {
  // Sorting comes before numbering, so indices rise with time. Pairs (2, "b") and (0, "a") become
  // key 0 for "a" at time 0 and key 1 for "b" at time 2.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<AnimationKey> values;
  std::vector<std::string> paths;
  for (auto& [time, spritePath] : keys) {
    // The index is the number of paths stored so far, so it must be taken before this key's own
    // path is pushed.
    values.push_back(
        AnimationKey::Scalar(time, static_cast<float>(paths.size()), KeyTangent::Stepped));
    paths.push_back(std::move(spritePath));
  }
  AnimationCurve& curve = AddCurve(std::move(path), AnimatedProperty::Sprite, 1, std::move(values));
  curve.SetSpritePaths(std::move(paths));
  return curve;
}

void AnimationClip::AddEvent(float time, std::string function, CallArg argument) {
  // The clamp needs an upper bound of at least 0, which the constructor ensures by turning a
  // length that is not above 0 into 0. In a clip of length 2, an event at 3 is stored at 2.
  AnimationEvent event{std::clamp(time, 0.0f, _length), std::move(function), std::move(argument)};
  // Searching for the first strictly later event puts a new one behind those at the same time,
  // which keeps them in the order added without sorting the list again.
  auto at = std::upper_bound(_events.begin(), _events.end(), event.time,
                             [](float t, const AnimationEvent& e) { return t < e.time; });
  _events.insert(at, std::move(event));
}

// --- Clip files --------------------------------------------------------------

namespace {

using json::Value;

// The Read methods stop at the first problem: Fail records it and returns false, and the callers
// pass that failure up without adding to it. `where` strings such as "curve 0 key 2" build up on
// the way down, so a message says which entry is wrong.
struct ClipReader : detail::AnimFileReader {
  // Fills key.value and reports in `count` how many components "v" gave, so that ReadCurve can
  // compare keys. For sprites it also appends the path to `spritePaths`, which must be the same
  // list for the whole curve.
  bool ReadKeyValue(const Value& v, AnimatedProperty property, AnimationKey& key, int& count,
                    std::vector<std::string>& spritePaths, const std::string& where) {
    const PropertyInfo& info = InfoOf(property);
    switch (property) {
      case AnimatedProperty::Active:
        if (!v.is_boolean()) return Fail(where + ": \"v\" must be true or false" + Found(v));
        key.value[0] = v.get<bool>() ? 1.0f : 0.0f;
        count = 1;
        return true;
      case AnimatedProperty::Sprite:
        if (!v.is_string())
          return Fail(where + ": \"v\" must be a sprite resource path" + Found(v));
        // Indices follow file order, not time order. The index travels with its key when the curve
        // sorts, so keys written as t 2 "b", t 0 "a" give paths {b, a}, and the earlier key holds
        // 1, still "a".
        key.value[0] = static_cast<float>(spritePaths.size());
        spritePaths.push_back(v.get<std::string>());
        count = 1;
        return true;
      default:
        break;
    }
    // Rotation and alpha arrive here, as the other single-value properties returned above. They
    // take a bare number; an array such as [90] is rejected.
    if (info.maxComponents == 1) {
      if (!Number(v, key.value[0])) return Fail(where + ": \"v\" must be a number" + Found(v));
      count = 1;
      return true;
    }
    // The size is checked before the loop writes into key.value. Position takes 2 or 3 numbers,
    // anchoredPosition exactly 2.
    if (!v.is_array() || static_cast<int>(v.size()) < info.minComponents ||
        static_cast<int>(v.size()) > info.maxComponents)
      return Fail(where + ": \"v\" must be an array of " + std::to_string(info.minComponents) +
                  (info.minComponents != info.maxComponents
                       ? " or " + std::to_string(info.maxComponents)
                       : std::string()) +
                  " numbers" + Found(v));
    for (size_t i = 0; i < v.size(); ++i)
      if (!Number(v[i], key.value[i]))
        return Fail(where + ": \"v\" must hold numbers only" + Found(v));
    count = static_cast<int>(v.size());
    return true;
  }

  // Collects all keys in local lists and touches the clip only once the whole curve has passed its
  // checks.
  bool ReadCurve(const Value& c, size_t index, AnimationClip& clip) {
    const std::string where = "curve " + std::to_string(index);
    if (!c.is_object()) return Fail(where + " is not an object");
    std::string path;
    if (c.contains("path")) {
      if (!c["path"].is_string()) return Fail(where + ": \"path\" must be text");
      path = c["path"].get<std::string>();
    }
    if (!c.contains("property") || !c["property"].is_string())
      return Fail(where + ": \"property\" is missing");
    // Left unset on purpose of the next check: it gets a value only when ParseAnimatedProperty
    // succeeds, and a failure returns before it is read.
    AnimatedProperty property;
    const std::string propertyName = c["property"].get<std::string>();
    if (!ParseAnimatedProperty(propertyName, property))
      return Fail(where + ": unknown property \"" + propertyName + "\"");
    if (!c.contains("keys") || !c["keys"].is_array() || c["keys"].empty())
      return Fail(where + ": \"keys\" must be a non-empty array");

    std::vector<AnimationKey> keys;
    std::vector<std::string> spritePaths;
    // -1 means no key has been read yet, so the first key sets the count. After [1, 2], a key of
    // [1, 2, 3] fails, because a curve has a single componentCount for all its keys.
    int components = -1;
    for (size_t k = 0; k < c["keys"].size(); ++k) {
      const Value& kv = c["keys"][k];
      const std::string keyWhere = where + " key " + std::to_string(k);
      if (!kv.is_object()) return Fail(keyWhere + " is not an object");
      AnimationKey key;
      if (!kv.contains("t") || !Number(kv["t"], key.time) || key.time < 0)
        return Fail(keyWhere + ": \"t\" must be a time of 0 or more" +
                    (kv.contains("t") ? Found(kv["t"]) : std::string()));
      if (!kv.contains("v")) return Fail(keyWhere + ": \"v\" is missing");
      int count = 0;
      if (!ReadKeyValue(kv["v"], property, key, count, spritePaths, keyWhere)) return false;
      if (components >= 0 && count != components)
        return Fail(keyWhere + ": every key of a curve must give the same number of values");
      components = count;
      // A key without "tangent" keeps the Linear default. A tangent that is not text ends in the
      // same failure as an unknown word. For active and sprite curves the word is still checked
      // here, though the curve constructor then replaces it with Stepped.
      if (kv.contains("tangent")) {
        const Value& tv = kv["tangent"];
        const std::string tangent = tv.is_string() ? tv.get<std::string>() : std::string();
        if (tangent == "linear")
          key.tangent = KeyTangent::Linear;
        else if (tangent == "stepped")
          key.tangent = KeyTangent::Stepped;
        else if (tangent == "easeInOut")
          key.tangent = KeyTangent::EaseInOut;
        else
          return Fail(keyWhere + ": \"tangent\" must be linear, stepped or easeInOut" + Found(tv));
      }
      keys.push_back(key);
    }
    AnimationCurve& curve = clip.AddCurve(std::move(path), property, components, std::move(keys));
    if (property == AnimatedProperty::Sprite) curve.SetSpritePaths(std::move(spritePaths));
    return true;
  }

  // Needs a clip that already has its length, since the event's time is checked against it.
  bool ReadEvent(const Value& e, size_t index, AnimationClip& clip) {
    const std::string where = "event " + std::to_string(index);
    if (!e.is_object()) return Fail(where + " is not an object");
    float time = 0;
    if (!e.contains("time") || !Number(e["time"], time) || time < 0)
      return Fail(where + ": \"time\" must be a time of 0 or more" +
                  (e.contains("time") ? Found(e["time"]) : std::string()));
    if (!e.contains("function") || !e["function"].is_string() ||
        e["function"].get<std::string>().empty())
      return Fail(where + ": \"function\" must name a handler" +
                  (e.contains("function") ? Found(e["function"]) : std::string()));
    // Stays default-constructed when the event gives none of the three argument fields.
    CallArg argument;
    int given = 0;
    if (e.contains("int")) {
      int i = 0;
      if (!Int(e["int"], i))
        return Fail(where + ": \"int\" must be a whole number" + Found(e["int"]));
      argument = i;
      ++given;
    }
    if (e.contains("float")) {
      float f = 0;
      if (!Number(e["float"], f)) return Fail(where + ": \"float\" must be a number");
      argument = f;
      ++given;
    }
    if (e.contains("text")) {
      if (!e["text"].is_string()) return Fail(where + ": \"text\" must be text");
      argument = e["text"].get<std::string>();
      ++given;
    }
    // A second field has overwritten the first by now, but the count exposes it, and the event is
    // refused before the argument is used.
    if (given > 1) return Fail(where + ": give at most one of \"int\", \"float\" and \"text\"");
    // The small margin accepts a time that rounding has pushed just past the end, and AddEvent
    // then clamps it. With length 1, a time of 1.0000005 is stored as 1, while 1.1 is an error.
    if (time > clip.length() + 1e-6f)
      return Fail(where + ": \"time\" lies after the clip's end" + Found(e["time"]));
    clip.AddEvent(time, e["function"].get<std::string>(), std::move(argument));
    return true;
  }

  // Gives the finished clip, or null with `problem` set. The version is checked before the other
  // fields, so a file of another format is refused for its version and not for some field that
  // differs.
  std::shared_ptr<AnimationClip> Read(const Value& root, const std::string& sourceName) {
    if (!root.is_object()) return Null("the file is not a JSON object");
    int version = 0;
    if (!root.contains("version") || !Int(root["version"], version))
      return Null("\"version\" is missing");
    if (version != AnimationClip::FORMAT_VERSION)
      return Null("unsupported version " + std::to_string(version));

    // The default name is the file name without folders or last extension: "anim/walk.json" gives
    // "walk".
    std::string name = std::filesystem::path(sourceName).stem().string();
    if (root.contains("name")) {
      if (!root["name"].is_string()) return Null("\"name\" must be text");
      name = root["name"].get<std::string>();
    }
    float length = 0;
    if (!root.contains("length") || !Number(root["length"], length) || length < 0)
      return Null("\"length\" must be a duration of 0 or more seconds" +
                  (root.contains("length") ? Found(root["length"]) : std::string()));
    bool loop = false;
    if (root.contains("loop")) {
      if (!root["loop"].is_boolean()) return Null("\"loop\" must be true or false");
      loop = root["loop"].get<bool>();
    }

    // Created before curves and events because both are added to it, and events need its length.
    // If one of them fails, the half-built clip is dropped with this pointer and the caller gets
    // null.
    auto clip = std::make_shared<AnimationClip>(std::move(name), length, loop);
    if (root.contains("curves")) {
      const Value& curves = root["curves"];
      if (!curves.is_array()) return Null("\"curves\" must be an array");
      for (size_t i = 0; i < curves.size(); ++i)
        if (!ReadCurve(curves[i], i, *clip)) return nullptr;
    }
    if (root.contains("events")) {
      const Value& events = root["events"];
      if (!events.is_array()) return Null("\"events\" must be an array");
      for (size_t i = 0; i < events.size(); ++i)
        if (!ReadEvent(events[i], i, *clip)) return nullptr;
    }
    return clip;
  }
};

}  // namespace

// `problem` is written only on failure and left alone on success, so the returned pointer is what
// tells the two apart. Both failure paths log their own warning, which spares callers from logging
// again.
std::shared_ptr<AnimationClip> ParseAnimationClip(std::string_view text,
                                                  const std::string& sourceName,
                                                  std::string& problem) {
  json::FieldErrors errors;
  auto root = json::Parse(text, errors);
  if (!root) {
    Log::Warning("Animation clip '{}' is not well-formed JSON", sourceName);
    // The parser's list may be empty even on failure, so front() is reached only after that check.
    problem = errors.empty() ? "not JSON" : "not JSON: " + errors.front().Message;
    return nullptr;
  }
  ClipReader reader;
  auto clip = reader.Read(*root, sourceName);
  if (!clip) {
    Log::Warning("Animation clip '{}' is malformed: {}", sourceName, reader.problem);
    problem = reader.problem;
  }
  return clip;
}

// Drops the problem text, which the call below has already logged.
std::shared_ptr<AnimationClip> ParseAnimationClip(std::string_view text,
                                                  const std::string& sourceName) {
  std::string problem;
  return ParseAnimationClip(text, sourceName, problem);
}

// Logs just the failure to read the file; problems in the content are logged by
// ParseAnimationClip. The path is passed on as the source name, so it appears in those warnings
// and supplies the default clip name.
std::shared_ptr<AnimationClip> LoadAnimationClip(const std::string& filePath,
                                                 std::string& problem) {
  std::string error;
  const auto text = AssetFile::Read(filePath, error);
  if (!text) {
    Log::Warning("Animation clip '{}' could not be opened: {}", filePath, error);
    problem = "could not be opened: " + error;
    return nullptr;
  }
  return ParseAnimationClip(*text, filePath, problem);
}

std::shared_ptr<AnimationClip> LoadAnimationClip(const std::string& filePath) {
  std::string problem;
  return LoadAnimationClip(filePath, problem);
}

}  // namespace engine
