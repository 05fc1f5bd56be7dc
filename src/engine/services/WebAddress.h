#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine::services {

/// An address the system browser may be asked to open: http or https only,
/// checked strictly so that nothing but a plain web address reaches the
/// platform.
///
/// Accepted: "http://" or "https://" (scheme in any case), a host name of
/// letters, digits, hyphens and dots (or a bracketed IPv6 literal), an
/// optional port from 1 to 65535, then a path, query and fragment made of
/// the characters an address may hold, with well-formed percent escapes.
/// Refused: any other scheme, whitespace, control and non-ASCII characters
/// (internationalized names must come punycoded), user names before the
/// host ("http://trusted@elsewhere"), empty or malformed hosts and ports,
/// and addresses longer than MAX_LENGTH.
class WebAddress {
 public:
  static constexpr std::size_t MAX_LENGTH = 2048;

  /// The parsed address, or none with the reason (safe to log: it never
  /// repeats the address) in `whyNot`.
  static std::optional<WebAddress> Parse(std::string_view text, std::string& whyNot);

  /// The address exactly as given.
  const std::string& text() const { return _text; }
  /// "http" or "https".
  const std::string& scheme() const { return _scheme; }
  /// In lower case; an IPv6 literal keeps its brackets.
  const std::string& host() const { return _host; }
  /// Empty when the address gives none.
  const std::string& port() const { return _port; }
  /// scheme://host[:port]: what may be logged of an address whose path or
  /// query could carry a personal token.
  std::string Origin() const;

 private:
  std::string _text;
  std::string _scheme;
  std::string _host;
  std::string _port;
};

}  // namespace engine::services
