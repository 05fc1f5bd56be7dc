/*
 * Turns a JSON file into checked values. ContentFile::Read maps a resource path to a .json file
 * and parses it; ContentObject::Root wraps the parsed value, and the typed reads look members up
 * through Find, check their kind and range, and convert them. Objects of one file share a
 * ContentFile, where the first problem is kept and makes later lookups answer null, so the reads
 * after it yield defaults. Values read are therefore usable only if Failed() is still false after
 * the last read.
 */
#include "game/data/ContentReader.h"

#include "engine/core/Log.h"
#include "engine/io/JsonAsset.h"
#include "engine/io/Resources.h"
#include "engine/json/Json.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <utility>

namespace Velmo {
namespace {

using engine::json::Value;

// Values in messages are cut short: an error should point at the value, not
// repeat a whole misplaced table.
constexpr std::size_t QUOTE_LIMIT = 40;

// A static, because ContentObject keeps a pointer to its value: an object made after a failure
// must still point at something that exists.
const Value& NullValue() {
  static const Value NULL_VALUE;
  return NULL_VALUE;
}

std::string Range(int64_t min, int64_t max) {
  return "from " + std::to_string(min) + " to " + std::to_string(max);
}

// Shortest text that reads back as the same float: 0.05, not 0.0500000007.
std::string RangeOfNumbers(float min, float max) {
  return fmt::format("from {} to {}", min, max);
}

/// The integer value, when it is one that fits 64 bits.
std::optional<int64_t> IntegerOf(const Value& v) {
  // Tested before the signed case so that a value above the 64-bit signed maximum, such as
  // 9223372036854775808, is refused instead of turning negative in the cast.
  if (v.is_number_unsigned()) {
    const auto u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
    return static_cast<int64_t>(u);
  }
  if (v.is_number_integer()) return v.get<int64_t>();
  // Numbers stored as floating point end here too, so 3.0 is refused as an integer, not converted.
  return std::nullopt;
}

}  // namespace

std::string ContentFile::LabelOf(const std::filesystem::path& file) {
  std::error_code ec;
  const std::filesystem::path relative =
      std::filesystem::relative(file, engine::Resources::AssetsRoot(), ec);
  // A relative path that climbs out of the root, such as "../other/a.json", marks a file outside
  // the assets; it keeps its whole path.
  return ec || relative.empty() || relative.native().starts_with("..")
             ? file.generic_string()
             : "assets/" + relative.generic_string();
}

// Only builds the text. Nothing is recorded in a ContentFile, so the caller has to pass the
// refusal on itself.
std::string ContentFile::Refusal(const std::filesystem::path& file, std::string_view problem) {
  return LabelOf(file) + ": " + std::string(problem);
}

std::string ContentFile::EventRefusal(const std::filesystem::path& file, std::string_view event) {
  return Refusal(file, "events: no \"" + std::string(event) + "\", which the game waits for");
}

std::optional<Value> ContentFile::Read(const std::string& resourcePath, ContentFile& file) {
  const auto mapped = engine::Resources::MapPath(resourcePath);
  if (!mapped) {
    // The label has to be set before Fail, which writes it into the message at once; a label set
    // later would not reach the error.
    file._label = resourcePath;
    file.Fail("", "not a resource path this game maps to a file");
    return std::nullopt;
  }
  std::filesystem::path path = *mapped;
  path += ".json";
  file._label = LabelOf(path);
  std::string error;
  auto asset = engine::JsonAsset::LoadFile(path.string(), error);
  if (!asset) {
    file.Fail("", error.empty() ? "missing or not JSON" : error);
    return std::nullopt;
  }
  return asset->data();
}

void ContentFile::Fail(std::string_view field, std::string_view problem) {
  if (Failed()) return;
  // The label and colon go in even when the problem text is empty, so the error is never empty and
  // Failed() turns true.
  _error = _label + ": ";
  if (!field.empty()) _error += std::string(field) + ": ";
  _error += problem;
}

void ContentFile::Fail(std::string_view field, std::string_view problem, const Value& found) {
  Fail(field, std::string(problem) + ", found " + Quote(found));
}

std::string ContentFile::Quote(const Value& value) {
  std::string text = engine::json::Dump(value);
  if (text.size() > QUOTE_LIMIT) text = text.substr(0, QUOTE_LIMIT) + "...";
  return text;
}

// Holds pointers, not copies: the ContentFile and the JSON value must outlive this object and the
// child objects taken from it.
ContentObject::ContentObject(ContentFile& file, const Value& object, std::string path)
    : _file(&file), _object(&object), _path(std::move(path)) {}

ContentObject ContentObject::Root(ContentFile& file, const Value& root) {
  if (!root.is_object()) {
    file.Fail("", "expected a JSON object at the top", root);
    return ContentObject(file, NullValue(), "");
  }
  return ContentObject(file, root, "");
}

// Builds the dotted path: "DollId" under "Dolls[2]" gives "Dolls[2].DollId", while a member of the
// root stays "DollId".
std::string ContentObject::PathOf(std::string_view member) const {
  return _path.empty() ? std::string(member) : _path + "." + std::string(member);
}

// A member written as null counts as present, so the overloads with a fallback report it as a
// wrong value and do not use the fallback.
bool ContentObject::Has(std::string_view member) const {
  return _object->is_object() && _object->contains(std::string(member));
}

const Value* ContentObject::Find(std::string_view member, bool required) const {
  // Comes first so that reads after a failure stop here, even when the member exists. The null
  // returned then does not mean that it is absent.
  if (_file->Failed()) return nullptr;
  if (_object->is_object()) {
    const auto it = _object->find(std::string(member));
    if (it != _object->end()) return &*it;
  }
  if (required) _file->Fail(PathOf(member), "missing");
  return nullptr;
}

void ContentObject::Fail(std::string_view member, std::string_view problem) const {
  _file->Fail(PathOf(member), problem);
}

void ContentObject::Fail(std::string_view member, std::string_view problem,
                         const Value& found) const {
  _file->Fail(PathOf(member), problem, found);
}

int ContentObject::Version(int newest) const {
  const Value* v = Find("FormatVersion", true);
  if (!v) return 0;
  const auto n = IntegerOf(*v);
  if (!n || *n < 1 || *n > newest) {
    Fail("FormatVersion", "expected a format version " + Range(1, newest) + " (this build reads)",
         *v);
    // Zero cannot be a valid version, since the range starts at 1. With newest 2, versions 1 and 2
    // pass and 3 is refused.
    return 0;
  }
  return static_cast<int>(*n);
}

// Answers min on failure, so the caller gets a number within its own limits even from a bad file.
int ContentObject::Int(std::string_view member, int min, int max) const {
  const Value* v = Find(member, true);
  if (!v) return min;
  const auto n = IntegerOf(*v);
  if (!n) {
    Fail(member, "expected an integer " + Range(min, max), *v);
    return min;
  }
  // Compared in 64 bits before the cast: 4294967297 narrowed to int first would commonly become 1
  // and pass a range of 1 to 6.
  if (*n < min || *n > max) {
    Fail(member, "out of range: expected an integer " + Range(min, max), *v);
    return min;
  }
  return static_cast<int>(*n);
}

int ContentObject::Int(std::string_view member, int min, int max, int fallback) const {
  // The fallback stands for an absent member only and is not checked against min and max. A
  // present but wrong value is a problem and answers min.
  return Has(member) ? Int(member, min, max) : fallback;
}

float ContentObject::Float(std::string_view member, float min, float max) const {
  const Value* v = Find(member, true);
  if (!v) return min;
  if (!v->is_number()) {
    Fail(member, "expected a number " + RangeOfNumbers(min, max), *v);
    return min;
  }
  const double d = v->get<double>();
  // Both comparisons are false for NaN, so the isfinite test is what keeps one out.
  if (!std::isfinite(d) || d < min || d > max) {
    Fail(member, "out of range: expected a number " + RangeOfNumbers(min, max), *v);
    return min;
  }
  return static_cast<float>(d);
}

float ContentObject::Float(std::string_view member, float min, float max, float fallback) const {
  return Has(member) ? Float(member, min, max) : fallback;
}

bool ContentObject::Bool(std::string_view member, bool fallback) const {
  const Value* v = Find(member, false);
  if (!v) return fallback;
  // No conversion takes place: 1 and "true" are refused like other kinds.
  if (!v->is_boolean()) {
    Fail(member, "expected true or false", *v);
    return fallback;
  }
  return v->get<bool>();
}

std::string ContentObject::String(std::string_view member) const {
  const Value* v = Find(member, true);
  if (!v) return {};
  // The kind is tested first because get_ref needs a value that really is a string.
  if (!v->is_string() || v->get_ref<const std::string&>().empty()) {
    Fail(member, "expected a non-empty text", *v);
    return {};
  }
  return v->get<std::string>();
}

std::string ContentObject::String(std::string_view member, std::string fallback) const {
  return Has(member) ? String(member) : std::move(fallback);
}

namespace {
// Numbers of a short array member ([x, y] or [x, y, z]).
bool Coordinates(const ContentObject& object, std::string_view member, std::size_t minCount,
                 std::size_t maxCount, float* out) {
  // The out array needs room for maxCount floats. Entries beyond the array's length are left as
  // the caller set them, and after a failure some may already be written, so callers drop the
  // whole result on false.
  const Value* v = object.Find(member, true);
  if (!v) return false;
  const std::string shape = minCount == maxCount ? "[x, y]" : "[x, y] or [x, y, z]";
  if (!v->is_array() || v->size() < minCount || v->size() > maxCount) {
    object.Fail(member, "expected " + shape, *v);
    return false;
  }
  for (std::size_t i = 0; i < v->size(); ++i) {
    const Value& n = (*v)[i];
    // A number beyond the float range (1e300) would become an infinite
    // coordinate.
    if (!n.is_number() || !(std::abs(n.get<double>()) <= std::numeric_limits<float>::max())) {
      object.File().Fail(object.PathOf(member) + "[" + std::to_string(i) + "]", "expected a number",
                         n);
      return false;
    }
    out[i] = static_cast<float>(n.get<double>());
  }
  return true;
}
}  // namespace

engine::Vec2 ContentObject::Vec2(std::string_view member) const {
  float xy[2] = {0, 0};
  if (!Coordinates(*this, member, 2, 2, xy)) return {};
  return {xy[0], xy[1]};
}

engine::Vec3 ContentObject::Vec3(std::string_view member) const {
  // The zeros matter for a two-number array: [4, 5] leaves the third untouched and gives (4, 5,
  // 0).
  float xyz[3] = {0, 0, 0};
  if (!Coordinates(*this, member, 2, 3, xyz)) return {};
  return {xyz[0], xyz[1], xyz[2]};
}

// Common check behind Ints, Strings and Objects. A non-null answer is an array with at least
// minCount entries, so they index it without testing again; the entries themselves are still
// unchecked.
const Value* ContentObject::ArrayOf(std::string_view member, int minCount) const {
  const Value* v = Find(member, true);
  if (!v) return nullptr;
  if (!v->is_array()) {
    Fail(member, "expected an array", *v);
    return nullptr;
  }
  // Compared as int, since against an unsigned size a negative minCount would become huge and
  // refuse the array.
  if (static_cast<int>(v->size()) < minCount) {
    Fail(member, "expected at least " + std::to_string(minCount) + " entries, found " +
                     std::to_string(v->size()));
    return nullptr;
  }
  return v;
}

std::vector<int32_t> ContentObject::Ints(std::string_view member, int min, int max,
                                         int count) const {
  std::vector<int32_t> out;
  const Value* v = ArrayOf(member, 0);
  if (!v) return out;
  // A negative count skips this test, while 0 accepts only an empty array.
  if (count >= 0 && static_cast<int>(v->size()) != count) {
    Fail(member, "expected exactly " + std::to_string(count) + " entries, found " +
                     std::to_string(v->size()));
    return out;
  }
  for (std::size_t i = 0; i < v->size(); ++i) {
    const auto n = IntegerOf((*v)[i]);
    if (!n || *n < min || *n > max) {
      // The message tells the two cases apart: with limits 0 to 6, an entry of 9 is "out of
      // range", while 7.5 or a text only gets "expected an integer".
      _file->Fail(PathOf(member) + "[" + std::to_string(i) + "]",
                  std::string(n ? "out of range: " : "") + "expected an integer " + Range(min, max),
                  (*v)[i]);
      // Drops the entries gathered so far, so a bad array yields nothing instead of its first
      // part.
      return {};
    }
    out.push_back(static_cast<int32_t>(*n));
  }
  return out;
}

std::vector<std::string> ContentObject::Strings(std::string_view member, int minCount) const {
  std::vector<std::string> out;
  const Value* v = ArrayOf(member, minCount);
  if (!v) return out;
  for (std::size_t i = 0; i < v->size(); ++i) {
    const Value& s = (*v)[i];
    if (!s.is_string() || s.get_ref<const std::string&>().empty()) {
      _file->Fail(PathOf(member) + "[" + std::to_string(i) + "]", "expected a non-empty text", s);
      return {};
    }
    out.push_back(s.get<std::string>());
  }
  return out;
}

// On failure the child wraps the null value but keeps its path. The caller can go on reading from
// it without a check: the file has failed, so those reads answer defaults and add no message.
ContentObject ContentObject::Object(std::string_view member) const {
  const Value* v = Find(member, true);
  if (!v) return ContentObject(*_file, NullValue(), PathOf(member));
  if (!v->is_object()) {
    Fail(member, "expected an object", *v);
    return ContentObject(*_file, NullValue(), PathOf(member));
  }
  return ContentObject(*_file, *v, PathOf(member));
}

}  // namespace Velmo
