/*
 * Turns JSON values into compact text and text back into values, and supplies the helpers that the
 * codecs use for error paths, numeric text and scalar text. Dump walks a value recursively through
 * AppendValue, which appends to one shared output string. Parse checks the nesting depth before
 * nlohmann sees the text, and turns the parser's exceptions into FieldErrors.
 */
#include "engine/json/Json.h"

#include "engine/core/Log.h"

#include <array>
#include <charconv>
#include <cmath>

namespace engine::json {

namespace detail {

// The path becomes text here because each Scope pops its segment as the read unwinds.
bool ReadContext::Fail(std::string message) {
  _errors.push_back({Path(), std::move(message)});
  return false;
}

bool ReadContext::Mismatch(std::string_view expected, const Value& found) {
  std::string message = "expected ";
  message += expected;
  message += ", found ";
  message += found.type_name();
  return Fail(std::move(message));
}

// A dot is written only before a field that follows something: field Slots, key 7, field Id gives
// "Slots[7].Id".
std::string ReadContext::Path() const {
  std::string path;
  for (const auto& segment : _path) {
    switch (segment.Kind) {
      case SegmentKind::Field:
        if (!path.empty()) {
          path += '.';
        }
        path += segment.Text;
        break;
      case SegmentKind::Index:
        path += '[';
        path += std::to_string(segment.Index);
        path += ']';
        break;
      case SegmentKind::Key:
        path += '[';
        path += segment.Text;
        path += ']';
        break;
    }
  }
  return path;
}

std::optional<std::int64_t> ParseInteger(std::string_view text) {
  std::int64_t value = 0;
  const auto* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character it cannot use, so "12x" leaves ptr short of end.
  // Overflow sets ec, and a leading '+' is refused.
  if (text.empty() || ec != std::errc() || ptr != end) {
    return std::nullopt;
  }
  return value;
}

// A minus sign is not accepted for an unsigned type, so "-1" fails instead of wrapping round.
std::optional<std::uint64_t> ParseUnsigned(std::string_view text) {
  std::uint64_t value = 0;
  const auto* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) {
    return std::nullopt;
  }
  return value;
}

std::optional<double> ParseDouble(std::string_view text) {
  double value = 0;
  const auto* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars also accepts "inf" and "nan", which have no JSON number form, hence the finite
  // check.
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

double ShortestDouble(float value) {
  if (!std::isfinite(value)) {
    return static_cast<double>(value);
  }
  std::array<char, 64> buffer{};
  // The argument must stay a float: widened to double first, it would print the extra digits this
  // function removes.
  const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  double out = static_cast<double>(value);
  std::from_chars(buffer.data(), written.ptr, out);
  return out;
}

std::string ScalarText(const Value& value) {
  if (value.is_string()) {
    return value.get<std::string>();
  }
  return Dump(value);
}

void LogErrors(const FieldErrors& errors) {
  for (const auto& error : errors) {
    if (error.Field.empty()) {
      Log::Warning("JSON value not read: {}", error.Message);
    } else {
      Log::Warning("JSON field {} left at its default: {}", error.Field, error.Message);
    }
  }
}

}  // namespace detail

namespace {

// The replace handler writes U+FFFD for invalid UTF-8, where nlohmann's default would throw.
void AppendString(const std::string& text, std::string& out) {
  out += Value(text).dump(-1, ' ', false, Value::error_handler_t::replace);
}

void AppendFloat(double value, std::string& out) {
  // JSON has no infinity or NaN.
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  // nlohmann gives the shortest text that reads back exactly and already
  // writes 1.0 for one; only its exponent form can lack the fraction digit.
  std::string text = Value(value).dump();
  if (text.find_first_of(".") == std::string::npos) {
    const auto exponent = text.find_first_of("eE");
    if (exponent == std::string::npos) {
      text += ".0";
    } else {
      // "1e+20" becomes "1.0e+20", so a float still looks like a float and reads back as one.
      text.insert(exponent, ".0");
    }
  }
  out += text;
}

void AppendValue(const Value& value, std::string& out) {
  switch (value.type()) {
    case Value::value_t::object: {
      out += '{';
      bool first = true;
      for (auto it = value.begin(); it != value.end(); ++it) {
        if (!first) {
          out += ',';
        }
        first = false;
        AppendString(it.key(), out);
        out += ':';
        AppendValue(it.value(), out);
      }
      out += '}';
      break;
    }
    case Value::value_t::array: {
      out += '[';
      bool first = true;
      for (const auto& element : value) {
        if (!first) {
          out += ',';
        }
        first = false;
        AppendValue(element, out);
      }
      out += ']';
      break;
    }
    case Value::value_t::string:
      out += value.dump(-1, ' ', false, Value::error_handler_t::replace);
      break;
    case Value::value_t::number_float:
      AppendFloat(value.get<double>(), out);
      break;
    case Value::value_t::binary:
      // Binary values never come from records or parsed text; write them as
      // JSON can carry them, an array of byte values.
      AppendValue(
          Value(std::vector<std::uint8_t>(value.get_binary().begin(), value.get_binary().end())),
          out);
      break;
    case Value::value_t::discarded:
      out += "null";
      break;
    // Null, booleans and integers need no adjustment.
    default:
      out += value.dump();
      break;
  }
}

// Nesting depth of the text, counted outside strings. Parsing is only
// attempted when it is within bounds.
bool NestingWithin(std::string_view text, int limit) {
  // Arrays and objects count alike: "[{}]" reaches depth 2, which passes a limit of 2 and fails a
  // limit of 1.
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (const char c : text) {
    if (inString) {
      // A backslash covers just the next character, so \" stays inside the string while \\" ends
      // it.
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) {
        return false;
      }
    } else if (c == ']' || c == '}') {
      // Surplus closers can take the depth below zero; the parser rejects such text itself.
      --depth;
    }
  }
  return true;
}

}  // namespace

std::string Dump(const Value& value) {
  std::string out;
  AppendValue(value, out);
  return out;
}

std::optional<Value> Parse(std::string_view text, FieldErrors& errors) {
  // This scan uses a loop, so deep input is refused before any nested value is built.
  if (!NestingWithin(text, MAX_DEPTH)) {
    errors.push_back({"", "malformed JSON text: nested deeper than " + std::to_string(MAX_DEPTH)});
    return std::nullopt;
  }
  try {
    // No callback, exceptions on, and comments in the text treated as errors.
    return Value::parse(text.begin(), text.end(), nullptr, true, false);
  } catch (const Value::parse_error& error) {
    // The parser's own message quotes the text near the error, which may be
    // a secret; only its position is passed on.
    errors.push_back({"", "malformed JSON text at byte " + std::to_string(error.byte)});
  } catch (const Value::exception&) {
    // Covers failures other than syntax, such as 1e999, which is too large for a double.
    errors.push_back({"", "malformed JSON text"});
  }
  return std::nullopt;
}

// For callers that need no error list: the reason goes to the log and they see only an empty
// result.
std::optional<Value> Parse(std::string_view text) {
  FieldErrors errors;
  auto value = Parse(text, errors);
  detail::LogErrors(errors);
  return value;
}

}  // namespace engine::json
