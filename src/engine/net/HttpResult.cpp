/*
 * Gives the outcome enums short lower-case names and finds response headers by a linear scan that
 * ignores case.
 */
#include "engine/net/HttpResult.h"

#include <cctype>

namespace engine::net {
namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // tolower is undefined for negative values other than EOF, and a plain char holding a byte
    // above 127 may be negative, so both sides pass through unsigned char.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

}  // namespace

const char* ToString(HttpErrorKind kind) {
  switch (kind) {
    case HttpErrorKind::None:
      return "none";
    case HttpErrorKind::Http:
      return "http";
    case HttpErrorKind::Network:
      return "network";
    case HttpErrorKind::TooLarge:
      return "too large";
    case HttpErrorKind::Cancelled:
      return "cancelled";
    case HttpErrorKind::Other:
      return "other";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "other";
}

const char* ToString(NetworkFailure failure) {
  switch (failure) {
    case NetworkFailure::None:
      return "none";
    case NetworkFailure::Timeout:
      return "timeout";
    case NetworkFailure::Connect:
      return "connect";
    case NetworkFailure::Resolve:
      return "resolve";
    case NetworkFailure::Tls:
      return "tls";
    case NetworkFailure::Transfer:
      return "transfer";
  }
  return "none";
}

std::optional<std::string> HttpResult::Header(std::string_view name) const {
  // A header received twice yields its first value; read Headers itself to see the rest.
  for (const auto& header : Headers)
    if (EqualsIgnoringCase(header.Name, name)) return header.Value;
  return std::nullopt;
}

}  // namespace engine::net
