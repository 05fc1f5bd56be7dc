#pragma once

#include "engine/json/Json.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace engine::detail {

/// What the clip and controller readers share: the first problem found
/// (the loader reports it once, naming the file) and strict number reads.
struct AnimFileReader {
  std::string problem;

  bool Fail(std::string text) {
    if (problem.empty()) problem = std::move(text);
    return false;
  }
  std::nullptr_t Null(std::string text) {
    Fail(std::move(text));
    return nullptr;
  }

  /// ", found <value>" for a message, the value cut short.
  static std::string Found(const json::Value& v) {
    std::string text = json::Dump(v);
    if (text.size() > 40) text = text.substr(0, 40) + "...";
    return ", found " + text;
  }

  /// A JSON integer that fits an int.
  static bool Int(const json::Value& v, int& out) {
    if (v.is_number_unsigned()) {
      if (v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max())) return false;
      out = static_cast<int>(v.get<uint64_t>());
      return true;
    }
    if (!v.is_number_integer()) return false;
    const int64_t i = v.get<int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(i);
    return true;
  }

  /// A finite JSON number.
  static bool Number(const json::Value& v, float& out) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    if (!std::isfinite(d)) return false;
    out = static_cast<float>(d);
    return true;
  }
};

}  // namespace engine::detail
