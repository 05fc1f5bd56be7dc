#pragma once

#include "engine/json/Codec.h"
#include "engine/json/Record.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Records to JSON and back.
///
/// A record is a plain struct whose public fields are declared once with
/// GRIMSEW_RECORD (engine/json/Record.h). Writing gives a compact object with
/// the fields in declaration order; reading takes members by name, ignores
/// unknown keys, leaves missing ones at the record's default-constructed
/// values, and leaves a field whose value has the wrong type at its default
/// too, reporting it. Field types: bool, integers of every width, enums (as
/// integers), float and double (always written with a fraction digit:
/// 1.0, never 1), std::string (UTF-8), Value (any JSON), std::optional,
/// std::shared_ptr and std::unique_ptr (null when empty), std::vector,
/// std::map / std::unordered_map with text, integer or enum keys (integer
/// keys as decimal text), and other records.
///
/// Every function here is pure and safe to call from any thread. None throws
/// on bad input: malformed text and values that do not fit come back as
/// nullopt, defaults and FieldErrors. The functions without a FieldErrors
/// argument log each problem as a warning instead; a warning names the field
/// and the kind of problem, never the value, so secrets stay out of the log.
namespace engine::json {

/// Deepest nesting of arrays and objects Parse accepts; deeper text is
/// treated as malformed so hostile input cannot exhaust the stack.
inline constexpr int MAX_DEPTH = 256;

/// Compact text (no spaces or line breaks), members in their stored order,
/// non-ASCII characters as UTF-8 (not escaped). Floats keep a fraction
/// digit, also in exponent form (1.0e+20); NaN and infinities, which JSON
/// cannot hold, are written as null. Invalid UTF-8 in strings is replaced
/// by U+FFFD.
std::string Dump(const Value& value);

/// The parsed text; nullopt when the text is not one well-formed JSON value
/// (trailing text, comments and nesting deeper than MAX_DEPTH included).
std::optional<Value> Parse(std::string_view text, FieldErrors& errors);
std::optional<Value> Parse(std::string_view text);

namespace detail {
void LogErrors(const FieldErrors& errors);
}

template <class T>
Value ToJson(const T& value, const WriteOptions& options = {}) {
  return Codec<T>::Write(value, options);
}

/// value written as compact JSON text (see Dump).
template <class T>
std::string Write(const T& value, const WriteOptions& options = {}) {
  return Dump(ToJson(value, options));
}

/// A T read from json, starting from T's default construction. Problems are
/// appended to errors; when json as a whole does not fit T (an array for a
/// record, say) the result is the default-constructed T.
template <class T>
T FromJson(const Value& json, FieldErrors& errors) {
  detail::ReadContext context(errors, Conversion::Strict);
  T out{};
  Codec<T>::Read(json, out, context);
  return out;
}

template <class T>
T FromJson(const Value& json) {
  FieldErrors errors;
  T out = FromJson<T>(json, errors);
  detail::LogErrors(errors);
  return out;
}

/// A T read from text; nullopt when the text is malformed or its value as a
/// whole does not fit T. Fields that do not fit are left at their defaults
/// and reported, the rest is still read.
template <class T>
std::optional<T> Read(std::string_view text, FieldErrors& errors) {
  auto json = Parse(text, errors);
  if (!json) {
    return std::nullopt;
  }
  detail::ReadContext context(errors, Conversion::Strict);
  T out{};
  if (!Codec<T>::Read(*json, out, context)) {
    return std::nullopt;
  }
  return out;
}

template <class T>
std::optional<T> Read(std::string_view text) {
  FieldErrors errors;
  auto out = Read<T>(text, errors);
  detail::LogErrors(errors);
  return out;
}

/// A deep copy made through JSON, as writing then reading would give.
template <class T>
T Clone(const T& source) {
  return FromJson<T>(ToJson(source));
}

/// A new U from the like-named fields of source (written as JSON, read as
/// U): fields of U that source lacks keep their default values.
template <class U, class T>
U Convert(const T& source) {
  return FromJson<U>(ToJson(source));
}

/// Field-by-field access, for callers that recover what they can from a
/// stored object that no longer reads as a whole.

/// The record's JSON keys in declaration order, base fields first.
template <Record T>
std::vector<std::string_view> FieldNames() {
  std::vector<std::string_view> names;
  std::apply([&](const auto&... field) { (names.push_back(field.Name), ...); },
             detail::FieldsOf<T>());
  return names;
}

enum class SetFieldResult {
  Set,           ///< the field now holds the value
  UnknownField,  ///< the record has no field of that name; nothing changed
  Failed,        ///< the value did not fit the field (reported); nothing changed
};

/// Reads value into record's field called name, by the given conversion
/// rules. The field keeps its old value unless the result is Set.
template <Record T>
SetFieldResult SetField(T& record, std::string_view name, const Value& value, Conversion conversion,
                        FieldErrors& errors) {
  detail::ReadContext context(errors, conversion);
  SetFieldResult result = SetFieldResult::UnknownField;
  auto visit = [&](const auto& field) {
    if (result != SetFieldResult::UnknownField || field.Name != name) {
      return;
    }
    using Member = std::remove_reference_t<decltype(record.*field.Pointer)>;
    detail::ReadContext::Scope scope(context, field.Name);
    Member converted{};
    if (Codec<Member>::Read(value, converted, context)) {
      record.*field.Pointer = std::move(converted);
      result = SetFieldResult::Set;
    } else {
      result = SetFieldResult::Failed;
    }
  };
  std::apply([&](const auto&... field) { (visit(field), ...); }, detail::FieldsOf<T>());
  return result;
}

template <Record T>
SetFieldResult SetField(T& record, std::string_view name, const Value& value,
                        Conversion conversion = Conversion::Strict) {
  FieldErrors errors;
  const auto result = SetField(record, name, value, conversion, errors);
  detail::LogErrors(errors);
  return result;
}

}  // namespace engine::json
