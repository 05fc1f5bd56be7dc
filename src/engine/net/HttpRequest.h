#pragma once

#include <string>
#include <vector>

namespace engine::net {

enum class HttpMethod { Get, Post };

struct HttpHeader {
  std::string Name;
  std::string Value;
};

/// One exchange for `HttpClient::Send`. Never retried.
struct HttpRequest {
  HttpMethod Method = HttpMethod::Get;
  /// An http:// or https:// address; any other scheme is refused.
  std::string Url;
  /// Sent as given. A POST without a Content-Type header gets the client's default one.
  /// A name or value holding a line break is refused.
  std::vector<HttpHeader> Headers;
  /// The raw bytes of a POST body (may hold any byte, may be empty). Ignored for GET.
  std::string Body;
  /// Limit on the whole exchange, from connecting to the last byte. Zero or less: the client's
  /// default.
  double TimeoutSeconds = 0.0;
};

}  // namespace engine::net
