#pragma once

#include "engine/json/Record.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine::json {

/// The JSON value type of the game: objects keep their members in insertion
/// order, so records come out in declaration order.
using Value = nlohmann::ordered_json;

/// One value that could not be read. Field is the path to it from the value
/// being read ("Parts[2].Name", "Counts[7]"; empty for the whole value) and
/// Message says what was wrong. Neither ever holds the value itself, so both
/// are safe to log.
struct FieldError {
  std::string Field;
  std::string Message;
};
using FieldErrors = std::vector<FieldError>;

struct WriteOptions {
  /// Leave out record members whose value is null (empty optionals, unset
  /// pointers, null Values) instead of writing them as null.
  bool OmitNulls = false;
};

/// How strictly a JSON value must match the field it is read into.
enum class Conversion {
  /// The JSON type must be the field's: numbers for numbers (an integer field
  /// also takes a float with no fraction), strings for strings, true/false
  /// for bools.
  Strict,
  /// Also converts between scalars the way a loosely typed store would:
  /// numeric text to numbers, floats rounded (half to even) to integers,
  /// numbers and true/false to text, numbers and "true"/"false" (any case)
  /// to bools.
  Lenient,
};

namespace detail {

/// Carries the path and the error list through one read.
class ReadContext {
 public:
  ReadContext(FieldErrors& errors, Conversion mode) : _errors(errors), _mode(mode) {}
  ReadContext(const ReadContext&) = delete;
  ReadContext& operator=(const ReadContext&) = delete;

  Conversion Mode() const { return _mode; }
  bool Lenient() const { return _mode == Conversion::Lenient; }

  /// Records a failure at the current path; always returns false so a codec
  /// can `return context.Fail(...)`.
  bool Fail(std::string message);
  /// Records a type mismatch: "expected <expected>, found <JSON type>".
  bool Mismatch(std::string_view expected, const Value& found);

  /// Scoped path segments: a record field, an array index, a map key. The
  /// name and key views must outlive the scope (they point into the record's
  /// field table or the JSON being read).
  class [[nodiscard]] Scope {
   public:
    Scope(ReadContext& context, std::string_view name) : _context(context) {
      _context._path.push_back({name, 0, SegmentKind::Field});
    }
    Scope(ReadContext& context, std::size_t index) : _context(context) {
      _context._path.push_back({{}, index, SegmentKind::Index});
    }
    Scope(ReadContext& context, std::string_view key, bool) : _context(context) {
      _context._path.push_back({key, 0, SegmentKind::Key});
    }
    ~Scope() { _context._path.pop_back(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    ReadContext& _context;
  };

 private:
  enum class SegmentKind { Field, Index, Key };
  struct Segment {
    std::string_view Text;
    std::size_t Index;
    SegmentKind Kind;
  };
  std::string Path() const;

  FieldErrors& _errors;
  Conversion _mode;
  std::vector<Segment> _path;
};

template <class>
inline constexpr bool ALWAYS_FALSE = false;

/// Numeric text read whole (no spaces, no trailing characters).
std::optional<std::int64_t> ParseInteger(std::string_view text);
std::optional<std::uint64_t> ParseUnsigned(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
/// The double that prints as the shortest text that reads back as `value`,
/// so a float 0.1f is written as 0.1, not 0.10000000149011612.
double ShortestDouble(float value);
std::string ScalarText(const Value& value);

template <class T>
inline constexpr bool IS_INTEGER =
    std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
    !std::is_same_v<T, wchar_t> && !std::is_same_v<T, char8_t> && !std::is_same_v<T, char16_t> &&
    !std::is_same_v<T, char32_t>;

template <class T>
constexpr const char* IntegerName() {
  constexpr const char* SIGNED[] = {"an 8-bit integer", "a 16-bit integer", "a 32-bit integer",
                                    "a 64-bit integer"};
  constexpr const char* UNSIGNED[] = {"an unsigned 8-bit integer", "an unsigned 16-bit integer",
                                      "an unsigned 32-bit integer", "an unsigned 64-bit integer"};
  constexpr int index = sizeof(T) == 1 ? 0 : sizeof(T) == 2 ? 1 : sizeof(T) == 4 ? 2 : 3;
  return std::is_signed_v<T> ? SIGNED[index] : UNSIGNED[index];
}

template <class T>
bool IntegerFromDouble(double d, T& out) {
  // Limits as doubles: min is a power of two (exact), and max + 1 rounds to
  // the power of two just above max, so `d < upper` is exact.
  constexpr double lower = static_cast<double>(std::numeric_limits<T>::min());
  constexpr double upper = static_cast<double>(std::numeric_limits<T>::max()) + 1.0;
  if (!std::isfinite(d) || d != std::trunc(d) || d < lower || d >= upper) {
    return false;
  }
  out = static_cast<T>(d);
  return true;
}

}  // namespace detail

/// How one C++ type maps to JSON. Specialised below for bools, integers,
/// enums (as their integer value), float and double, std::string, Value,
/// std::optional, std::shared_ptr and std::unique_ptr (null when empty),
/// std::vector, std::map and std::unordered_map with text, integer or enum
/// keys (integers written as decimal text), and records. A game type with its
/// own JSON form can add a specialisation with the same two functions:
///
///     static Value Write(const T&, const WriteOptions&);
///     static bool Read(const Value&, T& out, detail::ReadContext&);
///
/// Read returns whether `out` was set; when the value does not fit it reports
/// through the context and leaves `out` untouched.
template <class T>
struct Codec {
  static_assert(detail::ALWAYS_FALSE<T>,
                "this type has no JSON mapping: declare it with GRIMSEW_RECORD in the type's own "
                "namespace, or specialise engine::json::Codec for it");
};

template <>
struct Codec<bool> {
  static Value Write(bool value, const WriteOptions&) { return value; }
  static bool Read(const Value& json, bool& out, detail::ReadContext& context) {
    if (json.is_boolean()) {
      out = json.get<bool>();
      return true;
    }
    if (context.Lenient()) {
      if (json.is_number()) {
        out = json.get<double>() != 0.0;
        return true;
      }
      if (json.is_string()) {
        std::string text = json.get<std::string>();
        for (auto& c : text) {
          c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        if (text == "true" || text == "false") {
          out = text == "true";
          return true;
        }
      }
    }
    return context.Mismatch("a boolean", json);
  }
};

template <class T>
requires detail::IS_INTEGER<T>
struct Codec<T> {
  static Value Write(T value, const WriteOptions&) {
    if constexpr (std::is_signed_v<T>) {
      return static_cast<std::int64_t>(value);
    } else {
      return static_cast<std::uint64_t>(value);
    }
  }

  static bool Read(const Value& json, T& out, detail::ReadContext& context) {
    if (json.is_number_unsigned()) {
      const auto v = json.get<std::uint64_t>();
      if (!std::in_range<T>(v)) {
        return context.Fail(std::string("number out of range for ") + detail::IntegerName<T>());
      }
      out = static_cast<T>(v);
      return true;
    }
    if (json.is_number_integer()) {
      const auto v = json.get<std::int64_t>();
      if (!std::in_range<T>(v)) {
        return context.Fail(std::string("number out of range for ") + detail::IntegerName<T>());
      }
      out = static_cast<T>(v);
      return true;
    }
    if (json.is_number_float()) {
      double d = json.get<double>();
      if (context.Lenient()) {
        d = std::nearbyint(d);
      }
      if (detail::IntegerFromDouble(d, out)) {
        return true;
      }
      return context.Fail(std::string("expected ") + detail::IntegerName<T>() +
                          ", found a number with a fraction or out of range");
    }
    if (context.Lenient()) {
      if (json.is_boolean()) {
        out = static_cast<T>(json.get<bool>() ? 1 : 0);
        return true;
      }
      if (json.is_string()) {
        const auto& text = json.get_ref<const std::string&>();
        if constexpr (std::is_signed_v<T>) {
          if (auto v = detail::ParseInteger(text); v && std::in_range<T>(*v)) {
            out = static_cast<T>(*v);
            return true;
          }
        } else {
          if (auto v = detail::ParseUnsigned(text); v && std::in_range<T>(*v)) {
            out = static_cast<T>(*v);
            return true;
          }
        }
        if (auto d = detail::ParseDouble(text);
            d && detail::IntegerFromDouble(std::nearbyint(*d), out)) {
          return true;
        }
      }
    }
    return context.Mismatch(detail::IntegerName<T>(), json);
  }
};

template <class T>
requires std::is_enum_v<T>
struct Codec<T> {
  using Underlying = std::underlying_type_t<T>;
  static Value Write(T value, const WriteOptions& options) {
    return Codec<Underlying>::Write(static_cast<Underlying>(value), options);
  }
  static bool Read(const Value& json, T& out, detail::ReadContext& context) {
    Underlying raw{};
    if (!Codec<Underlying>::Read(json, raw, context)) {
      return false;
    }
    out = static_cast<T>(raw);
    return true;
  }
};

template <class T>
requires std::is_floating_point_v<T>
struct Codec<T> {
  static Value Write(T value, const WriteOptions&) {
    if constexpr (std::is_same_v<T, float>) {
      return detail::ShortestDouble(value);
    } else {
      return static_cast<double>(value);
    }
  }

  static bool Read(const Value& json, T& out, detail::ReadContext& context) {
    std::optional<double> d;
    if (json.is_number()) {
      d = json.get<double>();
    } else if (context.Lenient()) {
      if (json.is_string()) {
        d = detail::ParseDouble(json.get_ref<const std::string&>());
      } else if (json.is_boolean()) {
        d = json.get<bool>() ? 1.0 : 0.0;
      }
    }
    if (!d) {
      return context.Mismatch(std::is_same_v<T, float> ? "a single-precision number" : "a number",
                              json);
    }
    if (std::isfinite(*d) && std::fabs(*d) > static_cast<double>(std::numeric_limits<T>::max())) {
      return context.Fail("number out of range for a single-precision number");
    }
    out = static_cast<T>(*d);
    return true;
  }
};

template <>
struct Codec<std::string> {
  static Value Write(const std::string& value, const WriteOptions&) { return value; }
  static bool Read(const Value& json, std::string& out, detail::ReadContext& context) {
    if (json.is_string()) {
      out = json.get<std::string>();
      return true;
    }
    if (context.Lenient() && (json.is_number() || json.is_boolean())) {
      out = detail::ScalarText(json);
      return true;
    }
    return context.Mismatch("a string", json);
  }
};

/// Any JSON value, kept as it is (a reply's free-form "data", for example).
template <>
struct Codec<Value> {
  static Value Write(const Value& value, const WriteOptions&) { return value; }
  static bool Read(const Value& json, Value& out, detail::ReadContext&) {
    out = json;
    return true;
  }
};

template <class T>
struct Codec<std::optional<T>> {
  static Value Write(const std::optional<T>& value, const WriteOptions& options) {
    return value ? Codec<T>::Write(*value, options) : Value(nullptr);
  }
  static bool Read(const Value& json, std::optional<T>& out, detail::ReadContext& context) {
    if (json.is_null()) {
      out.reset();
      return true;
    }
    T value{};
    if (!Codec<T>::Read(json, value, context)) {
      return false;
    }
    out = std::move(value);
    return true;
  }
};

template <class T>
struct Codec<std::shared_ptr<T>> {
  static Value Write(const std::shared_ptr<T>& value, const WriteOptions& options) {
    return value ? Codec<T>::Write(*value, options) : Value(nullptr);
  }
  static bool Read(const Value& json, std::shared_ptr<T>& out, detail::ReadContext& context) {
    if (json.is_null()) {
      out.reset();
      return true;
    }
    auto value = std::make_shared<T>();
    if (!Codec<T>::Read(json, *value, context)) {
      return false;
    }
    out = std::move(value);
    return true;
  }
};

template <class T>
struct Codec<std::unique_ptr<T>> {
  static Value Write(const std::unique_ptr<T>& value, const WriteOptions& options) {
    return value ? Codec<T>::Write(*value, options) : Value(nullptr);
  }
  static bool Read(const Value& json, std::unique_ptr<T>& out, detail::ReadContext& context) {
    if (json.is_null()) {
      out.reset();
      return true;
    }
    auto value = std::make_unique<T>();
    if (!Codec<T>::Read(json, *value, context)) {
      return false;
    }
    out = std::move(value);
    return true;
  }
};

/// Lists are read whole: one element that does not fit fails the list, so a
/// field never ends up holding part of what was stored.
template <class T, class Allocator>
struct Codec<std::vector<T, Allocator>> {
  static Value Write(const std::vector<T, Allocator>& values, const WriteOptions& options) {
    Value out = Value::array();
    for (const auto& value : values) {
      out.push_back(Codec<T>::Write(value, options));
    }
    return out;
  }
  static bool Read(const Value& json, std::vector<T, Allocator>& out,
                   detail::ReadContext& context) {
    if (!json.is_array()) {
      return context.Mismatch("an array", json);
    }
    std::vector<T, Allocator> values;
    values.reserve(json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
      detail::ReadContext::Scope scope(context, i);
      T value{};
      if (!Codec<T>::Read(json[i], value, context)) {
        return false;
      }
      values.push_back(std::move(value));
    }
    out = std::move(values);
    return true;
  }
};

namespace detail {

template <class Key>
struct MapKey;

template <>
struct MapKey<std::string> {
  static std::string Write(const std::string& key) { return key; }
  static std::optional<std::string> Read(const std::string& text) { return text; }
};

template <class Key>
requires IS_INTEGER<Key>
struct MapKey<Key> {
  static std::string Write(Key key) { return std::to_string(key); }
  static std::optional<Key> Read(const std::string& text) {
    if constexpr (std::is_signed_v<Key>) {
      if (auto v = ParseInteger(text); v && std::in_range<Key>(*v)) return static_cast<Key>(*v);
    } else {
      if (auto v = ParseUnsigned(text); v && std::in_range<Key>(*v)) return static_cast<Key>(*v);
    }
    return std::nullopt;
  }
};

template <class Key>
requires std::is_enum_v<Key>
struct MapKey<Key> {
  using Underlying = std::underlying_type_t<Key>;
  static std::string Write(Key key) {
    return MapKey<Underlying>::Write(static_cast<Underlying>(key));
  }
  static std::optional<Key> Read(const std::string& text) {
    auto raw = MapKey<Underlying>::Read(text);
    if (!raw) return std::nullopt;
    return static_cast<Key>(*raw);
  }
};

/// Maps are JSON objects; like lists they are read whole.
template <class Map>
struct MapCodec {
  using Key = typename Map::key_type;
  using Mapped = typename Map::mapped_type;

  static Value Write(const Map& values, const WriteOptions& options) {
    Value out = Value::object();
    for (const auto& [key, value] : values) {
      out[MapKey<Key>::Write(key)] = Codec<Mapped>::Write(value, options);
    }
    return out;
  }
  static bool Read(const Value& json, Map& out, ReadContext& context) {
    if (!json.is_object()) {
      return context.Mismatch("an object", json);
    }
    Map values;
    for (auto it = json.begin(); it != json.end(); ++it) {
      const std::string& keyText = it.key();
      ReadContext::Scope scope(context, keyText, true);
      auto key = MapKey<Key>::Read(keyText);
      if (!key) {
        return context.Fail("map key is not a decimal integer in range");
      }
      Mapped value{};
      if (!Codec<Mapped>::Read(it.value(), value, context)) {
        return false;
      }
      values.insert_or_assign(std::move(*key), std::move(value));
    }
    out = std::move(values);
    return true;
  }
};

}  // namespace detail

template <class Key, class T, class Compare, class Allocator>
struct Codec<std::map<Key, T, Compare, Allocator>>
    : detail::MapCodec<std::map<Key, T, Compare, Allocator>> {};

template <class Key, class T, class Hash, class Equal, class Allocator>
struct Codec<std::unordered_map<Key, T, Hash, Equal, Allocator>>
    : detail::MapCodec<std::unordered_map<Key, T, Hash, Equal, Allocator>> {};

/// Records: an object with one member per declared field, in declaration
/// order. Reading takes members by exact key, ignores keys that name no field
/// and leaves a field at its default-constructed value when its key is
/// missing or its value does not fit (the latter is reported). A field that
/// is read replaces what was there; nothing is merged.
template <Record T>
struct Codec<T> {
  static Value Write(const T& record, const WriteOptions& options) {
    Value out = Value::object();
    std::apply([&](const auto&... field) { (WriteField(out, record, field, options), ...); },
               detail::FieldsOf<T>());
    return out;
  }

  static bool Read(const Value& json, T& out, detail::ReadContext& context) {
    if (!json.is_object()) {
      return context.Mismatch("an object", json);
    }
    std::apply([&](const auto&... field) { (ReadField(json, out, field, context), ...); },
               detail::FieldsOf<T>());
    return true;
  }

 private:
  template <class Class, class Member>
  static void WriteField(Value& out, const T& record, const detail::Field<Class, Member>& field,
                         const WriteOptions& options) {
    Value value = Codec<Member>::Write(record.*field.Pointer, options);
    if (options.OmitNulls && value.is_null()) {
      return;
    }
    out[std::string(field.Name)] = std::move(value);
  }

  template <class Class, class Member>
  static void ReadField(const Value& json, T& record, const detail::Field<Class, Member>& field,
                        detail::ReadContext& context) {
    const auto it = json.find(field.Name);
    if (it == json.end()) {
      return;
    }
    detail::ReadContext::Scope scope(context, field.Name);
    Member value{};
    if (Codec<Member>::Read(*it, value, context)) {
      record.*field.Pointer = std::move(value);
    }
  }
};

}  // namespace engine::json
