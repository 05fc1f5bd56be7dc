/*
 * Checks an address from left to right in stages and builds a WebAddress only when every stage
 * passes. The stage helpers return null to accept or a fixed reason to refuse, which Parse copies
 * into whyNot. The character check comes first, so the later stages deal with printable ASCII
 * only. Scheme, host and port are cut as views into the caller's text, and the finished object
 * holds its own copies.
 */
#include "engine/services/WebAddress.h"

#include <algorithm>

namespace engine::services {
namespace {

// The DNS limits: 253 characters for a whole name and 63 for one label between dots.
constexpr std::size_t MAX_HOST_LENGTH = 253;
constexpr std::size_t MAX_LABEL_LENGTH = 63;
constexpr int MAX_PORT = 65535;

// Plain ASCII ranges keep the answer independent of the locale, and a negative char is simply not
// a letter.
bool IsAlpha(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsHex(char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string Lowered(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), Lower);
  return out;
}

// Characters of a path, query or fragment besides percent escapes (RFC 3986 pchar, "/", "?").
bool IsPathChar(char c) {
  if (IsAlpha(c) || IsDigit(c)) return true;
  return std::string_view("-._~!$&'()*+,;=:@/?").find(c) != std::string_view::npos;
}

// Checks the labels between dots one at a time. An empty label is refused, so "a..b", ".a" and
// "a." all fail.
bool ValidHostName(std::string_view host) {
  if (host.empty() || host.size() > MAX_HOST_LENGTH) return false;
  std::size_t start = 0;
  for (;;) {
    const std::size_t dot = host.find('.', start);
    const std::string_view label =
        host.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    if (label.empty() || label.size() > MAX_LABEL_LENGTH) return false;
    if (label.front() == '-' || label.back() == '-') return false;
    for (char c : label)
      if (!IsAlpha(c) && !IsDigit(c) && c != '-') return false;
    if (dot == std::string_view::npos) return true;
    start = dot + 1;
  }
}

bool ValidIpv6Literal(std::string_view inside) {
  if (inside.empty() || inside.find(':') == std::string_view::npos) return false;
  return std::all_of(inside.begin(), inside.end(),
                     [](char c) { return IsHex(c) || c == ':' || c == '.'; });
}

bool ValidPort(std::string_view port) {
  // Five digits give at most 99999, so the sum below cannot overflow an int. Leading zeros are
  // accepted: "00080" counts as 80.
  if (port.empty() || port.size() > 5) return false;
  int value = 0;
  for (char c : port) {
    if (!IsDigit(c)) return false;
    value = value * 10 + (c - '0');
  }
  return value >= 1 && value <= MAX_PORT;
}

// Each stage below gives the reason an address is refused, or null.

// Printable ASCII only, so nothing can hide in the address.
const char* CharactersProblem(std::string_view text) {
  for (char c : text) {
    // Where char is signed, a byte such as 0xC3 is negative and would be reported as a control
    // character without this cast.
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x80) return "the address has non-ASCII characters";
    if (u <= 0x20 || u == 0x7F) return "the address has whitespace or control characters";
  }
  return nullptr;
}

const char* SchemeProblem(std::string_view scheme) {
  // front() needs a non-empty scheme; Parse has already refused a colon at position 0.
  if (!IsAlpha(scheme.front())) return "the address has a malformed scheme";
  for (char c : scheme)
    if (!IsAlpha(c) && !IsDigit(c) && c != '+' && c != '-' && c != '.')
      return "the address has a malformed scheme";
  return nullptr;
}

// Host and optional port; user names are refused outright.
const char* SplitAuthority(std::string_view authority, std::string_view& host,
                           std::string_view& port) {
  // Must precede the search for a colon: in "user:pw@host" the first colon belongs to the user
  // part, not to a port.
  if (authority.find('@') != std::string_view::npos)
    return "the address has a user name before the host";
  std::string_view afterHost;
  // An IPv6 literal has colons of its own, so the closing bracket ends the host. "[::1]:8080"
  // gives host "[::1]" and afterHost ":8080".
  if (!authority.empty() && authority.front() == '[') {
    const std::size_t close = authority.find(']');
    if (close == std::string_view::npos || !ValidIpv6Literal(authority.substr(1, close - 1)))
      return "the address has a malformed host";
    host = authority.substr(0, close + 1);
    afterHost = authority.substr(close + 1);
  } else {
    const std::size_t portColon = authority.find(':');
    host = authority.substr(0, portColon);
    afterHost =
        portColon == std::string_view::npos ? std::string_view() : authority.substr(portColon);
    if (!ValidHostName(host)) return "the address has a malformed host";
  }
  // A colon with nothing after it is refused, because ValidPort rejects empty text. So is anything
  // but a colon after a closing bracket.
  if (!afterHost.empty()) {
    if (afterHost.front() != ':' || !ValidPort(afterHost.substr(1)))
      return "the address has a malformed port";
    port = afterHost.substr(1);
  }
  return nullptr;
}

// Path, query and fragment: address characters and complete percent escapes, one "#" at most.
const char* PathProblem(std::string_view text, std::size_t from) {
  bool inFragment = false;
  for (std::size_t i = from; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '%') {
      // Both digits must lie inside the text: in "/%4" the percent sign is at 1 and the size is 3,
      // so 1 + 2 >= 3 refuses it.
      if (i + 2 >= text.size() || !IsHex(text[i + 1]) || !IsHex(text[i + 2]))
        return "the address has a malformed percent escape";
      i += 2;
    } else if (c == '#') {
      if (inFragment) return "the address has a character an address may not hold";
      inFragment = true;
    } else if (!IsPathChar(c)) {
      return "the address has a character an address may not hold";
    }
  }
  return nullptr;
}

}  // namespace

std::optional<WebAddress> WebAddress::Parse(std::string_view text, std::string& whyNot) {
  auto refuse = [&](const char* reason) -> std::optional<WebAddress> {
    whyNot = reason;
    return std::nullopt;
  };

  // 1. Characters.
  if (text.empty()) return refuse("the address is empty");
  if (text.size() > MAX_LENGTH) return refuse("the address is too long");
  if (const char* why = CharactersProblem(text)) return refuse(why);

  // 2. Scheme, then the "//" that introduces the host.
  const std::size_t colon = text.find(':');
  // "example.com:80" passes this test with "example.com" as its scheme and is refused by the
  // http/https comparison below.
  if (colon == std::string_view::npos || colon == 0) return refuse("the address has no scheme");
  const std::string_view schemeText = text.substr(0, colon);
  if (const char* why = SchemeProblem(schemeText)) return refuse(why);
  WebAddress address;
  address._scheme = Lowered(schemeText);
  if (address._scheme != "http" && address._scheme != "https")
    return refuse("only http and https addresses are opened");
  if (text.substr(colon + 1, 2) != "//") return refuse("the address has no host");

  // 3. Authority.
  const std::size_t authorityStart = colon + 3;
  const std::size_t authorityEnd = std::min(text.find_first_of("/?#", authorityStart), text.size());
  std::string_view host;
  std::string_view port;
  if (const char* why =
          SplitAuthority(text.substr(authorityStart, authorityEnd - authorityStart), host, port))
    return refuse(why);
  address._port = std::string(port);
  address._host = Lowered(host);

  // 4. Path, query and fragment.
  if (const char* why = PathProblem(text, authorityEnd)) return refuse(why);

  address._text = std::string(text);
  return address;
}

std::string WebAddress::Origin() const {
  return _scheme + "://" + _host + (_port.empty() ? std::string() : ":" + _port);
}

}  // namespace engine::services
