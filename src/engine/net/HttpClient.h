#pragma once

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResult.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine::net {

/// Identifies a request issued by an `HttpClient`; never 0.
using RequestId = std::uint64_t;

/// Runs once, on the main thread, inside `HttpClient::Poll()` (or `CancelAll()`).
using HttpCallback = std::function<void(HttpResult)>;

struct HttpClientConfig {
  /// A PEM file of certificate authorities trusted in addition to the system's (for a local
  /// stand-in of the game's services). Empty: the system's authorities only. Verification of the
  /// peer's certificate and host name is always on.
  std::string ExtraCaFile;
  /// A response body larger than this ends the request with `HttpErrorKind::TooLarge`.
  std::size_t MaxResponseBytes = 4u * 1024u * 1024u;
  /// Used by requests that give no time-out of their own.
  double DefaultTimeoutSeconds = 10.0;
  /// Content-Type of a POST whose headers name none.
  std::string DefaultContentType = "application/json";
  std::string UserAgent = "Grimsew";
};

/// HTTP(S) client on libcurl's multi interface. It starts no thread of its own: the frame loop
/// calls `Poll()` once per frame on the main thread, which moves every transfer along without
/// blocking and runs the callbacks of those that finished. A callback may send or cancel
/// requests, and may even destroy the client (the callbacks still due are then dropped). An
/// exception thrown by a callback leaves `Poll()`; the requests still to be reported are reported
/// by the next `Poll()`. Requests are never retried and redirects are not followed.
///
/// Main thread only. Destroying the client aborts every pending request without running its
/// callback. (libcurl may resolve host names on a helper thread of its own; no callback ever runs
/// there.)
class HttpClient {
 public:
  explicit HttpClient(HttpClientConfig config = {});
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  /// Starts `request`. Returns at once; `callback` (may be empty) runs exactly once in a later
  /// `Poll()`, unless the request is cancelled. A request that cannot be started still completes
  /// that way, with `HttpErrorKind::Other`.
  RequestId Send(HttpRequest request, HttpCallback callback);
  RequestId Get(std::string url, HttpCallback callback, double timeoutSeconds = 0.0);
  RequestId Post(std::string url, std::string body, std::vector<HttpHeader> headers,
                 HttpCallback callback, double timeoutSeconds = 0.0);

  /// Aborts a pending request; its callback never runs. Returns whether it was pending.
  bool Cancel(RequestId id);
  /// Aborts every pending request and runs each callback now with `HttpErrorKind::Cancelled`,
  /// oldest first. Requests sent from those callbacks stay pending.
  void CancelAll();

  /// Advances every transfer without blocking and runs the callbacks of the finished ones.
  /// A call from inside a callback does nothing.
  void Poll();

  bool IsPending(RequestId id) const;
  std::size_t PendingCount() const;

 private:
  class Impl;
  std::unique_ptr<Impl> _impl;
};

}  // namespace engine::net
