#pragma once

#include <string_view>
#include <tuple>
#include <type_traits>

namespace engine::json::detail {

/// Names a record type for argument-dependent lookup of its field list.
template <class T>
struct RecordTag {};

/// One public field of a record: its JSON key and where it lives.
template <class Class, class Member>
struct Field {
  std::string_view Name;
  Member Class::*Pointer;
};

template <class Class, class Member>
constexpr Field<Class, Member> MakeField(std::string_view name, Member Class::*pointer) {
  static_assert(!std::is_reference_v<Member>, "record fields cannot be references");
  return {name, pointer};
}

}  // namespace engine::json::detail

namespace engine::json {

/// A type declared with GRIMSEW_RECORD or GRIMSEW_RECORD_DERIVED.
template <class T>
concept Record = requires {
  GrimsewRecordFields(detail::RecordTag<T>{});
};

namespace detail {

/// The record's fields in declaration order, base fields first.
template <Record T>
const auto& FieldsOf() {
  static const auto FIELDS = GrimsewRecordFields(RecordTag<T>{});
  return FIELDS;
}

}  // namespace detail

}  // namespace engine::json

// Expands a macro once per field; the nested EXPAND levels give 256 rescans,
// which bounds a record at 256 fields.
#define GRIMSEW_JSON_PARENS ()
#define GRIMSEW_JSON_EXPAND(...) \
  GRIMSEW_JSON_EXPAND3(          \
      GRIMSEW_JSON_EXPAND3(GRIMSEW_JSON_EXPAND3(GRIMSEW_JSON_EXPAND3(__VA_ARGS__))))
#define GRIMSEW_JSON_EXPAND3(...) \
  GRIMSEW_JSON_EXPAND2(           \
      GRIMSEW_JSON_EXPAND2(GRIMSEW_JSON_EXPAND2(GRIMSEW_JSON_EXPAND2(__VA_ARGS__))))
#define GRIMSEW_JSON_EXPAND2(...) \
  GRIMSEW_JSON_EXPAND1(           \
      GRIMSEW_JSON_EXPAND1(GRIMSEW_JSON_EXPAND1(GRIMSEW_JSON_EXPAND1(__VA_ARGS__))))
#define GRIMSEW_JSON_EXPAND1(...) __VA_ARGS__
#define GRIMSEW_JSON_FIELDS(Type, ...) \
  __VA_OPT__(GRIMSEW_JSON_EXPAND(GRIMSEW_JSON_FIELDS_STEP(Type, __VA_ARGS__)))
#define GRIMSEW_JSON_FIELDS_STEP(Type, field, ...)        \
  ::engine::json::detail::MakeField(#field, &Type::field) \
      __VA_OPT__(, GRIMSEW_JSON_FIELDS_AGAIN GRIMSEW_JSON_PARENS(Type, __VA_ARGS__))
#define GRIMSEW_JSON_FIELDS_AGAIN() GRIMSEW_JSON_FIELDS_STEP

/// Declares the JSON mapping of a plain struct: its public fields, in the
/// order they are written, each keyed by its own name. Place it after the
/// struct, in the struct's namespace, and end it with a semicolon:
///
///     struct DeviceData { float BGM = 0; float SFX = 0; int Language = 0; };
///     GRIMSEW_RECORD(DeviceData, BGM, SFX, Language);
///
/// A record with no fields is declared as GRIMSEW_RECORD(Type);. Every field
/// type must have a mapping (see engine/json/Json.h) and the record must be
/// default-constructible.
#define GRIMSEW_RECORD(Type, ...)                                                   \
  inline auto GrimsewRecordFields(::engine::json::detail::RecordTag<Type>) {        \
    return ::std::make_tuple(GRIMSEW_JSON_FIELDS(Type __VA_OPT__(, ) __VA_ARGS__)); \
  }                                                                                 \
  static_assert(::std::is_class_v<Type>, #Type " must be a struct or class")

/// As GRIMSEW_RECORD for a struct that derives from another record: the base
/// record's fields come first, then the ones listed here.
///
///     struct ReturnData { int Error = 0; };
///     GRIMSEW_RECORD(ReturnData, Error);
///     struct TokenReturnData : ReturnData { std::string token; };
///     GRIMSEW_RECORD_DERIVED(TokenReturnData, ReturnData, token);
#define GRIMSEW_RECORD_DERIVED(Type, Base, ...)                                   \
  inline auto GrimsewRecordFields(::engine::json::detail::RecordTag<Type>) {      \
    return ::std::tuple_cat(                                                      \
        GrimsewRecordFields(::engine::json::detail::RecordTag<Base>{}),           \
        ::std::make_tuple(GRIMSEW_JSON_FIELDS(Type __VA_OPT__(, ) __VA_ARGS__))); \
  }                                                                               \
  static_assert(::std::is_base_of_v<Base, Type>, #Type " must derive from " #Base)
