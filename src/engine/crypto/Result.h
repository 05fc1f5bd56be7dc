#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace engine::crypto {

/// Owned bytes produced by the crypto functions.
using Bytes = std::vector<std::uint8_t>;
/// Borrowed input bytes; only read for the duration of the call.
using ByteView = std::span<const std::uint8_t>;

/// The failure half of a `Result`. The message names what was wrong with the
/// input (a length, the padding, ...) and never contains key or text bytes, so
/// it is safe to log.
struct Failure {
  std::string Message;
};

/// Either a value or a failure message. Every fallible crypto function returns
/// one; none of them throws on bad input.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : _value(std::move(value)) {}
  Result(Failure failure) : _error(std::move(failure.Message)) {}

  bool Ok() const noexcept { return _value.has_value(); }
  explicit operator bool() const noexcept { return Ok(); }

  /// The value. Only call on a successful result (throws
  /// std::bad_optional_access otherwise).
  const T& Value() const& { return _value.value(); }
  T& Value() & { return _value.value(); }
  T&& Value() && { return std::move(_value.value()); }

  /// Empty on success.
  const std::string& Error() const noexcept { return _error; }

 private:
  std::optional<T> _value;
  std::string _error;
};

/// The bytes of a text, for passing UTF-8 strings to the byte functions.
inline ByteView AsBytes(std::string_view text) noexcept {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

/// The bytes as text (no validation: the caller knows they hold UTF-8).
inline std::string AsText(ByteView bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace engine::crypto
