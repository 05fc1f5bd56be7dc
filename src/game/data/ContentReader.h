#pragma once

#include "engine/core/Math.h"
#include "engine/json/Codec.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Velmo {

/// The outcome of reading one content file: the data, or the one error that
/// stopped the read. A scene must not start on half a table, so there is no
/// partial result.
template <class T>
struct ContentLoad {
  std::optional<T> Data;
  /// "assets/data/Dolls.json: Dolls[2].DollId: expected an integer from 0 to
  /// 6, found 9"; empty on success.
  std::string Error;

  explicit operator bool() const { return Data.has_value(); }
};

/// One content file being read. Keeps the first problem only: after it every
/// read answers a harmless default, so a reader can be written straight
/// through without checking each step, and its caller asks `Failed()` once.
class ContentFile {
 public:
  /// `label` names the file in messages ("assets/data/Dolls.json").
  explicit ContentFile(std::string label) : _label(std::move(label)) {}

  /// The JSON at a resource path ("Data/Dolls" -> assets/data/Dolls.json);
  /// none, with the problem recorded, when the file is missing or is not
  /// JSON. The label becomes the file's path under the assets root.
  static std::optional<engine::json::Value> Read(const std::string& resourcePath,
                                                 ContentFile& file);

  const std::string& Label() const { return _label; }
  /// How a file is named in messages: its path under the assets root
  /// ("assets/anim/game/JumpscareStage.json"), or its whole path when it
  /// lies elsewhere.
  static std::string LabelOf(const std::filesystem::path& file);
  /// A refusal of `file`: its label, then `problem`.
  static std::string Refusal(const std::filesystem::path& file, std::string_view problem);
  /// The refusal of an animation that does not raise `event`.
  static std::string EventRefusal(const std::filesystem::path& file, std::string_view event);
  bool Failed() const { return !_error.empty(); }
  /// Empty until something failed.
  const std::string& Error() const { return _error; }

  /// Records `problem` at `field` unless an earlier problem was recorded.
  void Fail(std::string_view field, std::string_view problem);
  /// The same, quoting the offending value (cut short when long).
  void Fail(std::string_view field, std::string_view problem, const engine::json::Value& found);

  /// The JSON text of a value for a message, at most about 40 characters.
  static std::string Quote(const engine::json::Value& value);

 private:
  std::string _label;
  std::string _error;
};

/// The members of one JSON object of a content file, each read with its
/// path ("Dolls[2].Clues[0].ClueTexts[1]") so a problem names where it is.
/// Required members report "missing"; ranges are inclusive.
class ContentObject {
 public:
  ContentObject(ContentFile& file, const engine::json::Value& object, std::string path);

  /// The object at the root of a file; a root that is not an object is a
  /// problem of the file itself.
  static ContentObject Root(ContentFile& file, const engine::json::Value& root);

  std::string PathOf(std::string_view member) const;
  ContentFile& File() const { return *_file; }
  const std::string& Path() const { return _path; }
  bool Has(std::string_view member) const;
  /// The member, or null (reported as missing when `required`).
  const engine::json::Value* Find(std::string_view member, bool required) const;

  /// `FormatVersion`, required, from 1 to `newest`.
  int Version(int newest) const;

  int Int(std::string_view member, int min, int max) const;
  int Int(std::string_view member, int min, int max, int fallback) const;
  float Float(std::string_view member, float min, float max) const;
  float Float(std::string_view member, float min, float max, float fallback) const;
  bool Bool(std::string_view member, bool fallback) const;
  /// Non-empty text.
  std::string String(std::string_view member) const;
  std::string String(std::string_view member, std::string fallback) const;
  /// [x, y].
  engine::Vec2 Vec2(std::string_view member) const;
  /// [x, y, z] or [x, y] (z 0).
  engine::Vec3 Vec3(std::string_view member) const;
  /// An array of integers within [min, max]; `count` >= 0 demands that many.
  std::vector<int32_t> Ints(std::string_view member, int min, int max, int count = -1) const;
  /// An array of non-empty texts, at least `minCount` of them.
  std::vector<std::string> Strings(std::string_view member, int minCount = 0) const;
  /// The object member.
  ContentObject Object(std::string_view member) const;
  /// Each element of an array of objects, at least `minCount` of them; `fn`
  /// gets (ContentObject element, index). Stops at the first problem.
  template <class Fn>
  void Objects(std::string_view member, int minCount, Fn&& fn) const {
    const engine::json::Value* array = ArrayOf(member, minCount);
    if (!array) return;
    for (std::size_t i = 0; i < array->size() && !_file->Failed(); ++i) {
      const std::string path = PathOf(member) + "[" + std::to_string(i) + "]";
      const engine::json::Value& element = (*array)[i];
      if (!element.is_object()) {
        _file->Fail(path, "expected an object", element);
        return;
      }
      fn(ContentObject(*_file, element, path), static_cast<int>(i));
    }
  }

  /// Records a problem of this object's member (checks that span members).
  void Fail(std::string_view member, std::string_view problem) const;
  void Fail(std::string_view member, std::string_view problem,
            const engine::json::Value& found) const;

 private:
  const engine::json::Value* ArrayOf(std::string_view member, int minCount) const;

  ContentFile* _file;
  const engine::json::Value* _object;
  std::string _path;
};

}  // namespace Velmo
