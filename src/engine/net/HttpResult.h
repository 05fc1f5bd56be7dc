#pragma once

#include "engine/net/HttpRequest.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::net {

/// How an exchange ended. For the game's classification: `Http` and `Network` mean the service
/// could not be reached or refused the exchange ("connection"); the body of a successful answer
/// carries the service's own verdict ("server"); `TooLarge` and `Other` are "unexpected".
enum class HttpErrorKind {
  /// A response arrived with a status below 400.
  None,
  /// The server answered with a status of 400 or more; `Status`, `Body` and `Headers` are set.
  Http,
  /// No usable answer: time-out, connection refused, name resolution, TLS (including a
  /// certificate that fails verification), or a transfer broken off. `Network` says which.
  Network,
  /// The response body was larger than the client's limit; the transfer was aborted early.
  TooLarge,
  /// `HttpClient::CancelAll` ended the request before it completed.
  Cancelled,
  /// Anything else: a refused request (bad address or header), an internal failure.
  Other,
};

/// The finer cause of a `HttpErrorKind::Network` result.
enum class NetworkFailure { None, Timeout, Connect, Resolve, Tls, Transfer };

const char* ToString(HttpErrorKind kind);
const char* ToString(NetworkFailure failure);

/// The outcome of one request, handed to its completion callback.
struct HttpResult {
  HttpErrorKind Error = HttpErrorKind::None;
  NetworkFailure Network = NetworkFailure::None;
  /// The HTTP status of the response, 0 when none arrived.
  long Status = 0;
  /// The response body (for `None` and `Http`; empty otherwise).
  std::string Body;
  /// The response headers in the order received (for `None` and `Http`).
  std::vector<HttpHeader> Headers;
  /// Empty on success; otherwise a readable reason (libcurl's message for network failures).
  std::string Message;

  bool Ok() const { return Error == HttpErrorKind::None; }
  /// The first header called `name` (compared without regard to case), if any.
  std::optional<std::string> Header(std::string_view name) const;
};

}  // namespace engine::net
