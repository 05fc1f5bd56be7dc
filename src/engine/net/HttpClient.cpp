/*
 * Sends HTTP GET and POST requests through one libcurl multi handle, advancing them only when Poll
 * is called. Send stores a Transfer under a new id and Prepare configures its easy handle; Poll
 * steps libcurl, lets Finish turn each completed transfer into an HttpResult, and hands the ids to
 * Deliver, which runs the callbacks. Refused requests go the same way through _ready, so Send
 * itself never runs a callback. CancelAll also reports through Deliver, while Cancel drops a
 * request without a report. No member is guarded by a lock, so calls on one client must not
 * overlap between threads.
 */
#include "engine/net/HttpClient.h"

#include "engine/core/Log.h"

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <utility>

namespace engine::net {
namespace {

bool CurlReady() {
  // libcurl's global set-up must happen once, before any other call; it is never undone because
  // clients may live until the process ends.
  static const bool READY = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  // The outcome is remembered for the whole process, so a failed set-up is not tried again by
  // later clients.
  return READY;
}

// A CR or LF inside a header would end its line early and turn the rest into a header of its own;
// Prepare refuses such names and values.
bool HasLineBreak(const std::string& text) {
  return text.find_first_of("\r\n") != std::string::npos;
}

bool IsHttpUrl(const std::string& url) {
  auto startsWith = [&](std::string_view prefix) {
    if (url.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    return true;
  };
  return startsWith("http://") || startsWith("https://");
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Returns a view into the caller's text, empty when the text is all blanks. Line ends are cut only
// at the back, where OnHeader's lines carry them.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() &&
         (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
    text.remove_suffix(1);
  return text;
}

// The address without its query, which may carry parameters that do not belong in a log.
std::string_view LoggableUrl(const std::string& url) {
  // "host/a?id=1" gives "host/a"; with neither mark present find_first_of returns npos and substr
  // keeps everything. The view points into url, which must outlive it.
  return std::string_view(url).substr(0, url.find_first_of("?#"));
}

const char* MethodName(HttpMethod method) {
  return method == HttpMethod::Post ? "POST" : "GET";
}

// None here means "not a network problem"; Finish turns it into HttpErrorKind::Other, so a libcurl
// code missing from this list is still reported as a failure.
NetworkFailure ClassifyNetwork(CURLcode code) {
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
      return NetworkFailure::Timeout;
    case CURLE_COULDNT_CONNECT:
      return NetworkFailure::Connect;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return NetworkFailure::Resolve;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
      return NetworkFailure::Tls;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_HTTP3:
    case CURLE_QUIC_CONNECT_ERROR:
      return NetworkFailure::Transfer;
    default:
      return NetworkFailure::None;
  }
}

}  // namespace

class HttpClient::Impl {
 public:
  // One request from Send until its callback starts. libcurl keeps raw pointers to this object and
  // its buffers, so it is neither copied nor moved; the map holds it by unique_ptr, which can
  // change hands without changing the address.
  struct Transfer {
    RequestId id = 0;
    HttpMethod method = HttpMethod::Get;
    std::string url;
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    // True only between a successful curl_multi_add_handle and the matching removal, so the
    // destructor never removes a handle that was not added.
    bool inMulti = false;
    curl_slist* headers = nullptr;
    // libcurl reads the POST body from here without copying it, so it must stay unchanged while
    // the transfer runs.
    std::string requestBody;
    std::string responseBody;
    std::vector<HttpHeader> responseHeaders;
    std::size_t limit = 0;
    // Set by OnBody, because libcurl itself reports only a write error when the callback stops a
    // transfer.
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    HttpCallback callback;
    HttpResult result;
    std::chrono::steady_clock::time_point started;

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() {
      // The order matters: the easy handle leaves the multi handle before it is destroyed, and the
      // header list, which libcurl does not copy, is freed only once no handle uses it.
      if (inMulti) curl_multi_remove_handle(multi, easy);
      if (easy) curl_easy_cleanup(easy);
      if (headers) curl_slist_free_all(headers);
    }
  };

  explicit Impl(HttpClientConfig config) : _config(std::move(config)) {
    if (!CurlReady()) {
      Log::Error("http: libcurl could not be initialised; every request will fail");
      // _multi stays null here, and Prepare then refuses each request with a message instead of
      // touching libcurl.
      return;
    }
    _multi = curl_multi_init();
    if (!_multi)
      Log::Error("http: libcurl multi handle could not be created; every request will fail");
    if (!_config.ExtraCaFile.empty()) LoadExtraCas();
    _noProxy = "localhost,127.0.0.1,::1";
    for (const char* name : {"no_proxy", "NO_PROXY"}) {
      const char* value = std::getenv(name);
      if (value && *value) {
        _noProxy = std::string(value) + "," + _noProxy;
        break;
      }
    }
  }

  ~Impl() {
    *_alive = false;
    // Transfers go first, since their destructors still need the multi handle; the certificates go
    // last, since OnSslContext reads them. Callbacks of unfinished requests are dropped without
    // being run.
    _transfers.clear();
    if (_multi) curl_multi_cleanup(_multi);
    for (X509* cert : _extraCas) X509_free(cert);
  }

  RequestId Send(HttpRequest request, HttpCallback callback) {
    auto transfer = std::make_unique<Transfer>();
    // Ids rise with each Send, refused requests included, so the order of the map is the order of
    // sending.
    transfer->id = _nextId++;
    transfer->method = request.Method;
    // Copied rather than moved: Prepare takes the request over, and the log lines there and in
    // Finish still need the address.
    transfer->url = request.Url;
    transfer->multi = _multi;
    transfer->limit = _config.MaxResponseBytes;
    transfer->callback = std::move(callback);
    transfer->started = std::chrono::steady_clock::now();
    const RequestId id = transfer->id;

    std::string refusal = Prepare(*transfer, std::move(request));
    if (!refusal.empty()) {
      Log::Warning("http: {} {} refused: {}", MethodName(transfer->method),
                   LoggableUrl(transfer->url), refusal);
      transfer->result.Error = HttpErrorKind::Other;
      transfer->result.Message = std::move(refusal);
      // The refusal waits for the next Poll, so the caller has the returned id before its callback
      // can run.
      _ready.push_back(id);
    }
    _transfers.emplace(id, std::move(transfer));
    return id;
  }

  // Returns false for an unknown id or one whose callback has already started. An id left behind
  // in _ready or in a running delivery does no harm, as Deliver skips ids it cannot find.
  bool Cancel(RequestId id) {
    // The transfer's destructor takes it out of the multi handle.
    return _transfers.erase(id) > 0;
  }

  void CancelAll() {
    std::map<RequestId, std::unique_ptr<Transfer>> cancelled;
    // Emptying the map first fixes the set to cancel: a request sent by one of the callbacks gets
    // a new id, is not in ids, and keeps running.
    cancelled.swap(_transfers);
    _ready.clear();
    std::vector<RequestId> ids;
    for (auto& [id, transfer] : cancelled) {
      // Detached now rather than at delivery, so that a request whose report is postponed by a
      // throwing callback does not keep transferring.
      if (transfer->inMulti) curl_multi_remove_handle(_multi, transfer->easy);
      transfer->inMulti = false;
      // Discards any earlier outcome, so a refused request still waiting in _ready is reported as
      // cancelled too, and only once.
      transfer->result = HttpResult{};
      transfer->result.Error = HttpErrorKind::Cancelled;
      transfer->result.Message = "cancelled";
      ids.push_back(id);
      _transfers.emplace(id, std::move(transfer));
    }
    // The cancelled requests are now finished ones, reported like those of Poll.
    Deliver(std::move(ids));
  }

  void Poll() {
    // A callback that calls Poll gets no nested step; this also holds for callbacks run by
    // CancelAll, since Deliver sets the flag.
    if (_polling) return;
    if (_transfers.empty()) return;

    std::vector<RequestId> finished;
    // Refused requests lead the list, so they are reported before the transfers that complete in
    // this step.
    finished.swap(_ready);
    if (_multi) {
      int running = 0;
      // Does whatever can be done without waiting and returns, so transfers progress only as often
      // as Poll is called.
      const CURLMcode code = curl_multi_perform(_multi, &running);
      if (code != CURLM_OK)
        Log::Warning("http: transfer step failed: {}", curl_multi_strerror(code));
      int left = 0;
      while (CURLMsg* message = curl_multi_info_read(_multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        char* owner = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
        if (!owner) continue;
        auto* transfer = reinterpret_cast<Transfer*>(owner);
        // Finish takes the handle out of the multi handle, which invalidates message; its result
        // is therefore passed by value and message is not used afterwards.
        Finish(*transfer, message->data.result);
        finished.push_back(transfer->id);
      }
    }
    Deliver(std::move(finished));
  }

  // Already false inside the request's own callback, because Deliver erases the entry first.
  bool IsPending(RequestId id) const { return _transfers.count(id) > 0; }
  std::size_t PendingCount() const { return _transfers.size(); }

 private:
  // Keeps what is still to be reported if a callback throws: the client then stays usable and the
  // rest are reported by the next Poll.
  struct Delivery {
    Impl* impl;
    std::shared_ptr<bool> alive;
    std::vector<RequestId> ids;
    // Index of the first id whose callback has not been started; one that throws is already behind
    // it and is not run again.
    std::size_t next = 0;
    // True when CancelAll was called from a callback: the inner delivery must leave _polling set
    // for the outer one.
    bool wasPolling = false;
    ~Delivery() {
      // The client was destroyed by a callback, so impl dangles and nothing may be put back.
      if (!*alive) return;
      impl->_polling = wasPolling;
      // Unreported ids go in front of newer refusals to keep their order. After a complete run
      // next equals the size and nothing is inserted.
      impl->_ready.insert(impl->_ready.begin(), ids.begin() + static_cast<std::ptrdiff_t>(next),
                          ids.end());
    }
  };

  // Runs the callbacks of finished requests, in order. Callbacks may send, cancel or even destroy
  // the client, so each request is looked up again just before its callback runs.
  void Deliver(std::vector<RequestId> ids) {
    Delivery delivery{this, _alive, std::move(ids), 0, _polling};
    _polling = true;
    // A local copy of the shared flag, because _alive itself is gone if a callback destroys the
    // client.
    const auto alive = _alive;
    while (delivery.next < delivery.ids.size()) {
      const RequestId id = delivery.ids[delivery.next++];
      auto it = _transfers.find(id);
      if (it == _transfers.end()) continue;
      std::unique_ptr<Transfer> transfer = std::move(it->second);
      _transfers.erase(it);
      HttpCallback callback = std::move(transfer->callback);
      HttpResult result = std::move(transfer->result);
      // The handle is released before the callback runs, so a callback that destroys the client
      // leaves no transfer pointing at a dead multi handle.
      transfer.reset();
      if (callback) callback(std::move(result));
      if (!*alive) return;
    }
  }

  static size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // The right side is the room left, and min keeps the unsigned subtraction from wrapping. With
    // a limit of 10 and 8 bytes stored, a 2-byte chunk is kept and a 3-byte chunk stops the
    // transfer.
    if (bytes > transfer->limit - std::min(transfer->limit, transfer->responseBody.size())) {
      // Returning short makes libcurl abort the transfer at once.
      transfer->tooLarge = true;
      return 0;
    }
    transfer->responseBody.append(data, bytes);
    return bytes;
  }

  static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    const std::string_view line(data, bytes);
    if (line.rfind("HTTP/", 0) == 0) {
      // A new status line starts a new response (after "100 Continue", say).
      transfer->responseHeaders.clear();
      return bytes;
    }
    // The blank line that ends the headers has no colon and is dropped. "Content-Type: text/html"
    // is stored as name and value without the blanks or the line end.
    const auto colon = line.find(':');
    if (colon != std::string_view::npos && colon > 0)
      transfer->responseHeaders.push_back(
          {std::string(Trim(line.substr(0, colon))), std::string(Trim(line.substr(colon + 1)))});
    return bytes;
  }

  static CURLcode OnSslContext(CURL*, void* sslContext, void* user) {
    auto* impl = static_cast<Impl*>(user);
    X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
    // The store takes its own reference to each certificate, so _extraCas stays the owner of the
    // ones freed in the destructor.
    for (X509* cert : impl->_extraCas) {
      // libcurl may share one store among connections; a certificate already in it is fine.
      if (X509_STORE_add_cert(store, cert) != 1) ERR_clear_error();
    }
    return CURLE_OK;
  }

  void LoadExtraCas() {
    BIO* bio = BIO_new_file(_config.ExtraCaFile.c_str(), "r");
    if (!bio) {
      ERR_clear_error();
      Log::Error(
          "http: cannot read the extra CA file {}; only the system's authorities are trusted",
          _config.ExtraCaFile);
      return;
    }
    // Stops at the end of the file or at the first entry that cannot be read, keeping the
    // certificates before it. Either way OpenSSL queues an error, which is cleared below so that a
    // later TLS call does not mistake it for its own.
    while (X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr))
      _extraCas.push_back(cert);
    ERR_clear_error();
    BIO_free(bio);
    if (_extraCas.empty())
      Log::Error(
          "http: the extra CA file {} holds no certificate; only the system's authorities are "
          "trusted",
          _config.ExtraCaFile);
  }

  // Configures the easy handle; returns why the request cannot be sent, or empty.
  std::string Prepare(Transfer& transfer, HttpRequest request) {
    if (!_multi) return "the HTTP client is not available";
    if (!IsHttpUrl(request.Url)) return "only http and https addresses are allowed";
    for (const auto& header : request.Headers) {
      if (header.Name.empty() || HasLineBreak(header.Name) || HasLineBreak(header.Value) ||
          header.Name.find(':') != std::string::npos)
        return "malformed header";
    }

    transfer.easy = curl_easy_init();
    if (!transfer.easy) return "cannot create a transfer";
    CURL* easy = transfer.easy;
    bool ok = true;
    // After one failure the remaining options are skipped, and ok is checked once per group. value
    // reaches a variadic function with its exact type, hence the 0L and 1L literals and the
    // curl_off_t casts.
    auto set = [&](CURLoption option, auto value) {
      ok = ok && curl_easy_setopt(easy, option, value) == CURLE_OK;
    };

    set(CURLOPT_URL, request.Url.c_str());
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_FOLLOWLOCATION, 0L);
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_NOPROXY, _noProxy.c_str());
    set(CURLOPT_USERAGENT, _config.UserAgent.c_str());
    set(CURLOPT_ERRORBUFFER, transfer.errorBuffer);
    set(CURLOPT_PRIVATE, static_cast<void*>(&transfer));
    set(CURLOPT_WRITEFUNCTION, &Impl::OnBody);
    set(CURLOPT_WRITEDATA, static_cast<void*>(&transfer));
    set(CURLOPT_HEADERFUNCTION, &Impl::OnHeader);
    set(CURLOPT_HEADERDATA, static_cast<void*>(&transfer));
    // libcurl reads 0 as "no limit"; the body callback enforces the limit in every case.
    if (_config.MaxResponseBytes > 0)
      set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(_config.MaxResponseBytes));

    // Verification is never relaxed; an extra authority can only add trust, not remove checks.
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ok) return "cannot configure the transfer";
    if (!_extraCas.empty()) {
      // Called directly instead of through set, because a refusal is expected with some TLS
      // libraries and must lead to the fallback, not mark the transfer as failed.
      if (curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &Impl::OnSslContext) == CURLE_OK) {
        set(CURLOPT_SSL_CTX_DATA, static_cast<void*>(this));
      } else {
        // A TLS library without context access: trust the given file in place of the system's.
        set(CURLOPT_CAINFO, _config.ExtraCaFile.c_str());
      }
    }

    double timeout =
        request.TimeoutSeconds > 0.0 ? request.TimeoutSeconds : _config.DefaultTimeoutSeconds;
    // The negated test also catches NaN. The value is then capped at one day, 86,400,000 ms, which
    // fits a 32-bit long, and rounded up, so 0.0001 s becomes 1 ms rather than 0, which libcurl
    // reads as no limit.
    if (!(timeout > 0.0) || !std::isfinite(timeout)) timeout = 10.0;
    set(CURLOPT_TIMEOUT_MS, static_cast<long>(std::ceil(std::min(timeout, 86400.0) * 1000.0)));

    bool hasContentType = false;
    for (const auto& header : request.Headers) {
      if (EqualsIgnoringCase(header.Name, "Content-Type")) hasContentType = true;
      // libcurl takes "Name:" as an order to leave the header out; "Name;" is its form for sending
      // one with an empty value.
      const std::string line =
          header.Value.empty() ? header.Name + ";" : header.Name + ": " + header.Value;
      // A failed append returns null and leaves the old list intact, so the result is checked
      // before it replaces transfer.headers and the destructor can still free the list.
      curl_slist* grown = curl_slist_append(transfer.headers, line.c_str());
      if (!grown) return "cannot build the headers";
      transfer.headers = grown;
    }
    if (request.Method == HttpMethod::Post) {
      std::vector<std::string> extra = {"Expect:"};  // no wait for "100 Continue"
      // Without this line libcurl would label the body as form data.
      if (!hasContentType) extra.push_back("Content-Type: " + _config.DefaultContentType);
      for (const auto& line : extra) {
        curl_slist* grown = curl_slist_append(transfer.headers, line.c_str());
        if (!grown) return "cannot build the headers";
        transfer.headers = grown;
      }
      // Moved into the transfer before its address is handed to libcurl. The explicit size lets
      // the body contain zero bytes.
      transfer.requestBody = std::move(request.Body);
      set(CURLOPT_POST, 1L);
      set(CURLOPT_POSTFIELDS, transfer.requestBody.data());
      set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer.requestBody.size()));
    } else {
      set(CURLOPT_HTTPGET, 1L);
    }
    if (transfer.headers) set(CURLOPT_HTTPHEADER, transfer.headers);
    if (!ok) return "cannot configure the transfer";

    // Comes last, so every refusal above leaves a transfer that libcurl has not started and that
    // the destructor can simply clean up.
    if (curl_multi_add_handle(_multi, easy) != CURLM_OK) return "cannot start the transfer";
    transfer.inMulti = true;
    return {};
  }

  void Finish(Transfer& transfer, CURLcode code) {
    HttpResult& result = transfer.result;
    // Stays 0 when no response arrived; a failure after the status line still records the status.
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    result.Status = status;
    const std::string curlMessage =
        transfer.errorBuffer[0] ? transfer.errorBuffer : curl_easy_strerror(code);

    // Checked first, since stopping in OnBody shows up as a write error. CURLE_FILESIZE_EXCEEDED
    // covers a response whose announced length is already over the limit.
    if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
      result.Error = HttpErrorKind::TooLarge;
      result.Message = "response larger than " + std::to_string(transfer.limit) + " bytes";
    } else if (code == CURLE_OK) {
      // Redirects are not followed, so a 302 counts as success and reaches the callback as it is.
      // A status of 400 or more is an error but keeps its body and headers.
      result.Error = status >= 400 ? HttpErrorKind::Http : HttpErrorKind::None;
      if (status >= 400) result.Message = "HTTP status " + std::to_string(status);
      result.Body = std::move(transfer.responseBody);
      result.Headers = std::move(transfer.responseHeaders);
    } else {
      const NetworkFailure failure = ClassifyNetwork(code);
      result.Error =
          failure == NetworkFailure::None ? HttpErrorKind::Other : HttpErrorKind::Network;
      result.Network = failure;
      result.Message = curlMessage;
    }

    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - transfer.started);
    if (result.Ok()) {
      Log::Debug("http: {} {} -> {} ({} bytes, {} ms)", MethodName(transfer.method),
                 LoggableUrl(transfer.url), status, result.Body.size(), elapsed.count());
    } else {
      Log::Debug("http: {} {} failed ({}): {} ({} ms)", MethodName(transfer.method),
                 LoggableUrl(transfer.url), ToString(result.Error), result.Message,
                 elapsed.count());
    }

    curl_multi_remove_handle(_multi, transfer.easy);
    transfer.inMulti = false;
  }

  HttpClientConfig _config;
  CURLM* _multi = nullptr;
  std::vector<X509*> _extraCas;
  std::string _noProxy;
  // Ordered by id, so CancelAll reports the oldest first.
  std::map<RequestId, std::unique_ptr<Transfer>> _transfers;
  // Ids that have an outcome but no report yet: refusals from Send and what a throwing callback
  // left over.
  std::vector<RequestId> _ready;
  RequestId _nextId = 1;
  bool _polling = false;
  // Shared with running deliveries, which outlive the client when a callback destroys it.
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

HttpClient::HttpClient(HttpClientConfig config)
    : _impl(std::make_unique<Impl>(std::move(config))) {}

// Defaulted here because deleting Impl needs its full definition.
HttpClient::~HttpClient() = default;

RequestId HttpClient::Send(HttpRequest request, HttpCallback callback) {
  return _impl->Send(std::move(request), std::move(callback));
}

RequestId HttpClient::Get(std::string url, HttpCallback callback, double timeoutSeconds) {
  HttpRequest request;
  request.Method = HttpMethod::Get;
  request.Url = std::move(url);
  request.TimeoutSeconds = timeoutSeconds;
  return Send(std::move(request), std::move(callback));
}

RequestId HttpClient::Post(std::string url, std::string body, std::vector<HttpHeader> headers,
                           HttpCallback callback, double timeoutSeconds) {
  HttpRequest request;
  request.Method = HttpMethod::Post;
  request.Url = std::move(url);
  request.Body = std::move(body);
  request.Headers = std::move(headers);
  request.TimeoutSeconds = timeoutSeconds;
  return Send(std::move(request), std::move(callback));
}

bool HttpClient::Cancel(RequestId id) {
  return _impl->Cancel(id);
}

// A callback may destroy the client during this call, as it may in Poll below, so no member may be
// used after it returns.
void HttpClient::CancelAll() {
  _impl->CancelAll();
}

void HttpClient::Poll() {
  _impl->Poll();
}

bool HttpClient::IsPending(RequestId id) const {
  return _impl->IsPending(id);
}

std::size_t HttpClient::PendingCount() const {
  return _impl->PendingCount();
}

}  // namespace engine::net
