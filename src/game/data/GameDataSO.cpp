/*
 * Turns the game's JSON configuration into a GameDataSO and answers which channel a sound plays
 * on. Load fetches the resource and hands its document to FromJson, which first settles the format
 * version and then walks the arrays through ObjectReader. Each nested reader carries its own path
 * but shares the caller's error list, so problems collect in reading order while the walk goes on.
 * Only a missing resource, a document that is not an object or an unusable version ends the
 * reading without a result.
 */
#include "game/data/GameDataSO.h"

#include "engine/core/Log.h"
#include "engine/io/JsonAsset.h"
#include "engine/io/Resources.h"
#include "engine/json/Json.h"

#include <algorithm>
#include <string_view>

namespace Velmo {
namespace {

using engine::json::Value;

// Values in messages are cut short: an error should point at the value, not
// repeat a whole misplaced table.
constexpr std::size_t QUOTE_LIMIT = 40;

std::string Quote(const Value& value) {
  std::string text = engine::json::Dump(value);
  // A text of exactly 40 bytes stays whole; a longer one becomes its first 40 bytes and three
  // dots.
  if (text.size() > QUOTE_LIMIT) text = text.substr(0, QUOTE_LIMIT) + "...";
  return text;
}

/// Reads the members of one object, reporting with paths rooted at `path`.
class ObjectReader {
 public:
  // The object and the error list are held by reference, so both must outlive the reader; only the
  // path is its own copy.
  ObjectReader(const Value& object, std::string path, std::vector<std::string>& errors)
      : _object(object), _path(std::move(path)), _errors(errors) {}

  // At the root the path is empty and no dot is put in front: "SceneData". Inside an entry it
  // gives "SceneData[0].Scene".
  std::string PathOf(std::string_view member) const {
    return _path.empty() ? std::string(member) : _path + "." + std::string(member);
  }
  void Error(const std::string& path, const std::string& message) {
    _errors.push_back(path + ": " + message);
  }
  /// The member, or null when absent (then `required` reports it).
  const Value* Find(std::string_view member, bool required) {
    const auto it = _object.find(std::string(member));
    // Points into the JSON document itself, so it is valid only while that document lives
    // unchanged.
    if (it != _object.end()) return &*it;
    if (required) Error(PathOf(member), "missing");
    return nullptr;
  }

  // An absent member gives the fallback silently; one of the wrong type gives it too, but is
  // reported.
  bool Bool(std::string_view member, bool fallback) {
    const Value* v = Find(member, false);
    if (!v) return fallback;
    if (v->is_boolean()) return v->get<bool>();
    Error(PathOf(member), "expected true or false, found " + Quote(*v));
    return fallback;
  }

  std::vector<int32_t> Integers(std::string_view member) {
    std::vector<int32_t> out;
    const Value* v = Find(member, false);
    if (!v) return out;
    if (!v->is_array()) {
      Error(PathOf(member), "expected an array of integers, found " + Quote(*v));
      return out;
    }
    for (std::size_t i = 0; i < v->size(); ++i) {
      const Value& element = (*v)[i];
      // The range is tested on the 64-bit value, before narrowing: 3000000000 is reported rather
      // than turned into another number. A skipped element leaves no gap, so [13, "x", 7] gives 13
      // and 7.
      if (element.is_number_integer() && std::in_range<int32_t>(element.get<int64_t>())) {
        out.push_back(static_cast<int32_t>(element.get<int64_t>()));
      } else {
        Error(PathOf(member) + "[" + std::to_string(i) + "]",
              "expected a 32-bit integer, found " + Quote(element));
      }
    }
    return out;
  }

  /// Each element of the array member that is an object, with its path.
  template <class Fn>
  void Objects(std::string_view member, Fn&& fn) {
    const Value* v = Find(member, false);
    if (!v) return;
    if (!v->is_array()) {
      Error(PathOf(member), "expected an array, found " + Quote(*v));
      return;
    }
    for (std::size_t i = 0; i < v->size(); ++i) {
      const std::string path = PathOf(member) + "[" + std::to_string(i) + "]";
      if (!(*v)[i].is_object()) {
        Error(path, "expected an object, found " + Quote((*v)[i]));
        continue;
      }
      // The callback gets a reader of its own for this element; a return inside it skips that
      // element only, and the loop goes on.
      fn(ObjectReader((*v)[i], path, _errors));
    }
  }

  const Value& object() const { return _object; }
  std::vector<std::string>& errors() { return _errors; }

 private:
  const Value& _object;
  std::string _path;
  std::vector<std::string>& _errors;
};

/// An enumeration value by name, or by number when the number is a value.
template <class E, class FromName>
std::optional<E> EnumValue(const Value& v, int count, FromName fromName) {
  if (v.is_string()) return fromName(v.get_ref<const std::string&>());
  if (v.is_number_integer()) {
    const auto n = v.get<int64_t>();
    // Compared in 64 bits, before the cast, so an outsized number cannot wrap into range. With a
    // count of 3, 0 to 2 are accepted and 3 gives none.
    if (n >= 0 && n < count) return static_cast<E>(n);
  }
  return std::nullopt;
}

// Finds only the scenes in this list, so a new scene must be added here and to SCENE_COUNT to be
// readable both by name and by number.
std::optional<Enum::Scene> SceneFromName(std::string_view name) {
  for (auto scene : {Enum::Scene::Splash, Enum::Scene::Game}) {
    if (Enum::Name(scene) == name) return scene;
  }
  return std::nullopt;
}

// Exclusive upper bounds for the numeric form in EnumValue; they must keep step with the
// enumerations.
constexpr int SCENE_COUNT = 2;
constexpr int AUDIO_SOURCE_COUNT = 3;

// Collects the usable references of one array member. An element without a non-empty AssetPath is
// dropped, while a SubAssetName of the wrong type is reported and the reference is kept without
// it.
std::vector<engine::AssetReference> References(ObjectReader& entry, std::string_view member) {
  std::vector<engine::AssetReference> out;
  entry.Objects(member, [&](ObjectReader reference) {
    const Value* path = reference.Find("AssetPath", true);
    if (!path) return;
    if (!path->is_string() || path->get_ref<const std::string&>().empty()) {
      reference.Error(reference.PathOf("AssetPath"),
                      "expected a resource path, found " + Quote(*path));
      return;
    }
    engine::AssetReference ref{path->get<std::string>(), {}};
    if (const Value* sub = reference.Find("SubAssetName", false)) {
      if (sub->is_string()) {
        ref.SubAssetName = sub->get<std::string>();
      } else {
        reference.Error(reference.PathOf("SubAssetName"), "expected text, found " + Quote(*sub));
      }
    }
    out.push_back(std::move(ref));
  });
  return out;
}

}  // namespace

// Searches the entries in file order and stops at the first match, so a sound listed under two
// channels plays on the earlier one.
std::optional<Enum::AudioSource> GameDataSO::GetAudioType(Enum::Sound sound) const {
  for (const AudioStruct& entry : AudioTypeData) {
    if (std::find(entry.Sounds.begin(), entry.Sounds.end(), sound) != entry.Sounds.end()) {
      return entry.AudioSource;
    }
  }
  engine::Log::Warning("[GameDataSO] Sound {} has no channel in the audio table; it is not played",
                       Enum::Name(sound));
  return std::nullopt;
}

std::optional<GameDataSO> GameDataSO::FromJson(const Value& json,
                                               std::vector<std::string>& errors) {
  if (!json.is_object()) {
    errors.push_back("expected an object, found " + Quote(json));
    return std::nullopt;
  }
  ObjectReader root(json, "", errors);
  GameDataSO data;

  const Value* version = root.Find("FormatVersion", true);
  // The version is settled before any other member is read, because it decides how they are to be
  // understood. From here on, problems no longer stop the reading.
  if (!version) return std::nullopt;
  if (!version->is_number_integer()) {
    root.Error("FormatVersion", "expected an integer, found " + Quote(*version));
    return std::nullopt;
  }
  // Both bounds are checked before the cast to int below. With FORMAT_VERSION at 1, both 0 and 2
  // are refused.
  if (version->get<int64_t>() > FORMAT_VERSION || version->get<int64_t>() < 1) {
    root.Error("FormatVersion", "version " + Quote(*version) +
                                    " is not one this build reads (1 to " +
                                    std::to_string(FORMAT_VERSION) + ")");
    return std::nullopt;
  }
  data.FormatVersion = static_cast<int>(version->get<int64_t>());

  root.Objects("SceneData", [&](ObjectReader entry) {
    const Value* scene = entry.Find("Scene", true);
    if (!scene) return;
    auto value = EnumValue<Enum::Scene>(*scene, SCENE_COUNT, SceneFromName);
    if (!value) {
      entry.Error(entry.PathOf("Scene"), "unknown scene " + Quote(*scene));
      return;
    }
    // Qualified because plain SceneData would name the data member of GameDataSO here, not the
    // type.
    Velmo::SceneData out;
    out.Scene = *value;
    out.ShowLoading = entry.Bool("ShowLoading", false);
    out.Sprites = References(entry, "Sprites");
    out.SceneObjects = References(entry, "SceneObjects");
    data.SceneData.push_back(std::move(out));
  });

  root.Objects("AudioTypeData", [&](ObjectReader entry) {
    const Value* source = entry.Find("AudioSource", true);
    if (!source) return;
    auto channel =
        EnumValue<Enum::AudioSource>(*source, AUDIO_SOURCE_COUNT, Enum::AudioSourceFromName);
    if (!channel) {
      entry.Error(entry.PathOf("AudioSource"), "unknown audio channel " + Quote(*source));
      return;
    }
    AudioStruct out;
    out.AudioSource = *channel;
    // The entry is added even when Sounds is absent or not an array; it then has a channel but no
    // sounds, and GetAudioType passes over it.
    if (const Value* sounds = entry.Find("Sounds", false)) {
      if (!sounds->is_array()) {
        entry.Error(entry.PathOf("Sounds"), "expected an array of sounds, found " + Quote(*sounds));
      } else {
        for (std::size_t i = 0; i < sounds->size(); ++i) {
          auto sound = EnumValue<Enum::Sound>((*sounds)[i], Enum::SOUND_COUNT, Enum::SoundFromName);
          if (sound) {
            out.Sounds.push_back(*sound);
          } else {
            entry.Error(entry.PathOf("Sounds") + "[" + std::to_string(i) + "]",
                        "unknown sound " + Quote((*sounds)[i]));
          }
        }
      }
    }
    data.AudioTypeData.push_back(std::move(out));
  });

  data.TutorialSectionStep = root.Integers("TutorialSectionStep");
  data.TutorialExcludeStepArray = root.Integers("TutorialExcludeStepArray");
  return data;
}

std::optional<GameDataSO> GameDataSO::Load(const std::string& path,
                                           std::vector<std::string>& errors) {
  auto asset = engine::Resources::Load<engine::JsonAsset>(path);
  if (!asset) {
    errors.push_back("missing or not JSON");
    return std::nullopt;
  }
  // The asset stays held by `asset` during the call, which keeps the document alive for the
  // readers; the result has its own copies.
  return FromJson(asset->data(), errors);
}

}  // namespace Velmo
