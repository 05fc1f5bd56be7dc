/*
 * Runs a local HTTPS server that plays two JSON services and a status page for the game. Start
 * binds the port and listens on a thread of its own. Each POST handler reads the body under a byte
 * limit, has the answer built while _mutex is held, then waits in Delay and sends through Respond,
 * which can spoil the answer according to the current fault. Tokens, profiles, counters and
 * recorded requests are shared between the server's threads and the calling test, so the public
 * accessors take the same mutex. Stop wakes waiting answers and joins the thread.
 */
#include "ServiceStandIn.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <utility>

namespace grimsew::standin {
namespace {

// Codes for a reply's error member. The request methods leave the HTTP status at 200 when they
// report one, except for a refused Authorization header, which also gives 401.
constexpr int WRONG_BODY_DATA = 1002;
constexpr int REQUEST_TYPE_NOT_FOUND = 1003;
constexpr int DATABASE_ERROR = 1004;
constexpr int WRONG_HEADER_DATA = 1005;
constexpr int USER_NOT_EXIST = 2001;
constexpr int AUTH_ERROR = 3001;
constexpr int TOKEN_EXPIRED = 3002;
// 128 bits: far beyond guessing, however many tokens are live.
constexpr std::size_t TOKEN_BYTES = 16;

using Bytes = std::vector<unsigned char>;

// Decodes two digits at a time, in either case: "1f" gives 1 * 16 + 15 = 31. An odd length or a
// character that is not a hex digit fails. Empty text succeeds with no bytes, so RunCipher checks
// the key and IV lengths itself.
bool FromHex(const std::string& text, Bytes& out) {
  if (text.size() % 2 != 0) return false;
  out.clear();
  for (std::size_t i = 0; i < text.size(); i += 2) {
    auto digit = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    const int high = digit(text[i]);
    const int low = digit(text[i + 1]);
    if (high < 0 || low < 0) return false;
    out.push_back(static_cast<unsigned char>(high * 16 + low));
  }
  return true;
}

std::string ToHex(const Bytes& bytes) {
  static const char* DIGITS = "0123456789abcdef";
  std::string out;
  for (unsigned char b : bytes) {
    out += DIGITS[b >> 4];
    out += DIGITS[b & 0xF];
  }
  return out;
}

// The key's length picks the AES variant: 64 hex digits are 32 bytes, hence AES-256. Null for
// another length makes RunCipher fail.
const EVP_CIPHER* CipherFor(std::size_t keyBytes) {
  if (keyBytes == 16) return EVP_aes_128_cbc();
  if (keyBytes == 24) return EVP_aes_192_cbc();
  if (keyBytes == 32) return EVP_aes_256_cbc();
  return nullptr;
}

// Handles both directions of AES-CBC, whose IV is one 16-byte block. On failure the contents of
// out must not be used.
bool RunCipher(bool encrypt, const Bytes& key, const Bytes& iv, const Bytes& in, Bytes& out) {
  const EVP_CIPHER* cipher = CipherFor(key.size());
  if (!cipher || iv.size() != 16) return false;
  EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
  if (!context) return false;
  // Padding can make the output up to one block longer than the input, so the buffer starts larger
  // and is cut to the real size below. Enciphering 20 bytes gives 32.
  out.assign(in.size() + 32, 0);
  int written = 0;
  int last = 0;
  // The steps stop at the first failure, and the result is kept so that the context is freed
  // either way. When deciphering, the final step checks the padding, which is where a wrong key
  // usually shows.
  const bool ok =
      EVP_CipherInit_ex(context, cipher, nullptr, key.data(), iv.data(), encrypt ? 1 : 0) == 1 &&
      EVP_CipherUpdate(context, out.data(), &written, in.data(), static_cast<int>(in.size())) ==
          1 &&
      EVP_CipherFinal_ex(context, out.data() + written, &last) == 1;
  EVP_CIPHER_CTX_free(context);
  if (!ok) return false;
  out.resize(static_cast<std::size_t>(written + last));
  return true;
}

// Reads a request's body, counting every byte that arrives however it is
// framed: a length given up front, chunks, or none at all until the sender
// closes. Past `limit` the reading stops, so a sender cannot make the
// stand-in hold more than that. Decompressed bytes are what count. False
// when the body is too large (status 413) or does not read (400).
bool ReadBody(const httplib::Request& req, const httplib::Response& res,
              const httplib::ContentReader& reader, std::size_t limit, std::string& body,
              int& status) {
  bool tooLarge = false;
  auto receive = [&](const char* data, std::size_t length) {
    // The body never grows past the limit, so this subtraction cannot wrap, while adding the two
    // lengths might. With a limit of 100 and 90 bytes held, a piece of 11 is refused whole and
    // stops the reading.
    if (length > limit - body.size()) {
      tooLarge = true;
      return false;
    }
    body.append(data, length);
    return true;
  };
  // Neither service takes forms; a form's bytes are counted all the same
  // (its parts are read and dropped) rather than left to the library.
  const bool read = req.is_multipart_form_data()
                        ? reader([](const httplib::MultipartFormData&) { return true; }, receive)
                        : reader(receive);
  // The library refuses a declared length above its own limit (413) before
  // a byte of the body reaches the receiver.
  if (tooLarge || (!read && res.status == 413)) {
    status = 413;
    return false;
  }
  if (!read) {
    status = 400;
    return false;
  }
  return true;
}

// Answers keep the services' member order: error, message, data.
std::string Reply(int error, const std::string& message, nlohmann::ordered_json data) {
  nlohmann::ordered_json reply = nlohmann::ordered_json::object();
  reply["error"] = error;
  reply["message"] = message;
  reply["data"] = std::move(data);
  return reply.dump();
}

// Whether the arrays and objects of a JSON text nest no deeper than the
// limit, found without parsing: a deep text would exhaust the stack of any
// recursive walk over the parsed value.
bool NestsWithin(const std::string& text, int limit) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (char c : text) {
    // Brackets inside a string are text and do not count. The escaped flag skips one character
    // after a backslash, so an escaped quote does not end the string.
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // Depth is checked as each bracket opens: a limit of 2 accepts [[1]] and refuses [[[1]]] at
      // its third bracket. Unbalanced text may pass here and is left for the parser to refuse.
      if (++depth > limit) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

// A JSON object parsed from text within the nesting limit; null otherwise.
nlohmann::json ParseObject(const std::string& text) {
  if (!NestsWithin(text, ServiceStandIn::MAX_NESTING)) return nullptr;
  // The last argument turns exceptions off: malformed text gives a discarded value, which is not
  // an object and so becomes null below.
  nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
  return value.is_object() ? value : nlohmann::json();
}

// The members that must be text when present.
bool TextMembers(const nlohmann::json& object, std::initializer_list<const char*> names) {
  // Callers check this before reading members with value(), which throws when a member is present
  // with another type. An absent member passes, since value() then gives the default.
  for (const char* name : names) {
    const auto it = object.find(name);
    if (it != object.end() && !it->is_string()) return false;
  }
  return true;
}

// Formats in UTC, as the trailing Z says, with fractions of a second dropped.
std::string IsoTime(std::chrono::system_clock::time_point now) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text;
}

// What a broken proxy or a crashed back end sends instead of an answer.
constexpr std::string_view GARBAGE =
    "\x1f\x8b\x08<html><body>502 Bad Gateway</body></html>\xff\xfe";
constexpr std::string_view SERVER_ERROR_TEXT = "Internal Server Error";

// A key of the same length that is not the game's: every bit flipped.
std::string OtherKey(const std::string& hexKey) {
  // Without a key this still gives a usable one: 64 digits decode to 32 bytes, a length CipherFor
  // accepts.
  if (hexKey.empty()) return std::string(64, 'f');
  static const char* DIGITS = "0123456789abcdef";
  std::string other = hexKey;
  for (char& c : other) {
    // A digit of value v becomes 15 - v, so 'a' (10) turns into '5'. The length stays the same, so
    // the same AES variant is chosen and just the key differs.
    const int value = (c >= '0' && c <= '9')   ? c - '0'
                      : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                      : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                               : 0;
    c = DIGITS[15 - value];
  }
  return other;
}

struct FaultEntry {
  Fault Value;
  std::string_view Name;
};
// FaultName, ParseFault and AllFaults all read this table. A new fault needs a row here, and a
// larger array size, or it is labelled "none" and cannot be chosen by name.
constexpr std::array<FaultEntry, 8> FAULTS = {{
    {Fault::None, "none"},
    {Fault::Slow, "slow"},
    {Fault::Truncated, "truncated"},
    {Fault::Garbage, "garbage"},
    {Fault::WrongCipher, "wrong-cipher"},
    {Fault::ServerError, "http-500"},
    {Fault::TokenAlwaysExpired, "expired-token"},
    {Fault::DropMidAnswer, "drop"},
}};

}  // namespace

std::string_view FaultName(Fault fault) {
  for (const auto& entry : FAULTS)
    if (entry.Value == fault) return entry.Name;
  return "none";
}

// Matches the exact spelling, case included. An unknown name gives nullopt, which a caller can
// tell apart from the valid name "none".
std::optional<Fault> ParseFault(std::string_view name) {
  for (const auto& entry : FAULTS)
    if (entry.Name == name) return entry.Value;
  return std::nullopt;
}

// Built once, on the first call, in table order and without None, so a test can loop over real
// faults.
const std::vector<Fault>& AllFaults() {
  static const std::vector<Fault> faults = [] {
    std::vector<Fault> out;
    for (const auto& entry : FAULTS)
      if (entry.Value != Fault::None) out.push_back(entry.Value);
    return out;
  }();
  return faults;
}

// The envelope is the IV and the ciphertext in hex, joined by a colon; 20 bytes of text give 32 +
// 1 + 64 = 97 characters. The IV is drawn afresh on each call, so equal texts give different
// envelopes. An empty result means failure.
std::string EncipherEnvelope(const std::string& plain, const std::string& hexKey) {
  Bytes key;
  Bytes iv(16);
  Bytes out;
  if (!FromHex(hexKey, key) || RAND_bytes(iv.data(), static_cast<int>(iv.size())) != 1) return {};
  if (!RunCipher(true, key, iv, Bytes(plain.begin(), plain.end()), out)) return {};
  return ToHex(iv) + ":" + ToHex(out);
}

// Splits at the first colon; a second one is no hex digit and fails the decoding. Failure and an
// empty plain text both come back empty, and ParseObject refuses either one.
std::string DecipherEnvelope(const std::string& cipher, const std::string& hexKey) {
  const auto colon = cipher.find(':');
  Bytes key;
  Bytes iv;
  Bytes in;
  Bytes out;
  if (colon == std::string::npos || !FromHex(hexKey, key) ||
      !FromHex(cipher.substr(0, colon), iv) || !FromHex(cipher.substr(colon + 1), in) ||
      !RunCipher(false, key, iv, in, out))
    return {};
  return std::string(out.begin(), out.end());
}

std::string BasicAuthorization(const std::string& user, const std::string& password) {
  const std::string credentials = user + ":" + password;
  // Base64 makes 4 characters of every 3 bytes or part of them, and EVP_EncodeBlock adds a
  // terminating zero, hence the + 1. For "user:pass", 9 bytes, that is 4 * 3 + 1 = 13, which the
  // resize cuts to 12.
  std::string encoded(4 * ((credentials.size() + 2) / 3) + 1, '\0');
  const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()),
                                     reinterpret_cast<const unsigned char*>(credentials.data()),
                                     static_cast<int>(credentials.size()));
  encoded.resize(static_cast<std::size_t>(length));
  return "Basic " + encoded;
}

// The starting fault is read from _config, because the parameter has been moved from by then.
ServiceStandIn::ServiceStandIn(ServiceConfig config)
    : _config(std::move(config)), _fault(_config.StartFault) {}

// The thread uses this object's members, and destroying a std::thread that is still joinable would
// end the program, so it is joined first.
ServiceStandIn::~ServiceStandIn() {
  Stop();
}

// On false no thread has been started and LastError tells why. On true the port is already bound,
// so a client may connect at once.
bool ServiceStandIn::Start() {
  _server = std::make_unique<httplib::SSLServer>(_config.CertFile.c_str(), _config.KeyFile.c_str());
  if (!_server->is_valid()) {
    std::lock_guard<std::mutex> lock(_mutex);
    _lastError = "the certificate or key does not load";
    return false;
  }
  // An idle kept-alive connection holds its worker for about a second, not for the library's
  // longer default.
  _server->set_keep_alive_timeout(1);
  // The library checks a declared length only; the readers below count the
  // bytes themselves, so a chunked body meets the same limit.
  _server->set_payload_max_length(MAX_BODY_BYTES);
  // Each request is read and counted at once; only then does the answer
  // wait, so a slow answer is already counted.
  _server->Post("/api/v2/request", [this](const httplib::Request& req, httplib::Response& res,
                                          const httplib::ContentReader& reader) {
    std::string body;
    int status = 0;
    if (!ReadBody(req, res, reader, MAX_BODY_BYTES, body, status)) {
      Refuse(res, status);
      return;
    }
    std::string reply;
    status = 200;
    // This call takes and releases _mutex itself, and Delay and Respond lock it again. The handler
    // must not hold it here: std::mutex is not recursive.
    GameManagerRequest(req.get_header_value("Authorization"), body, reply, status);
    Delay();
    Respond(res, status, std::move(reply));
  });
  _server->Post("/api/v1/request", [this](const httplib::Request& req, httplib::Response& res,
                                          const httplib::ContentReader& reader) {
    std::string body;
    int status = 0;
    if (!ReadBody(req, res, reader, MAX_BODY_BYTES, body, status)) {
      Refuse(res, status);
      return;
    }
    std::string reply;
    status = 200;
    // The same steps as for the other service, with this one's own credentials and request types.
    ContentRequest(req.get_header_value("Authorization"), body, reply, status);
    Delay();
    Respond(res, status, std::move(reply));
  });
  // Asks for no authorization and adds to the total alone: it has no request type to count and
  // nothing is recorded.
  _server->Get("/app-status", [this](const httplib::Request&, httplib::Response& res) {
    {
      std::lock_guard<std::mutex> lock(_mutex);
      ++_total;
    }
    Delay();
    Respond(res, 200, R"({"error":0,"message":"running"})");
  });
  // A positive port is used as given; zero or less lets the system pick a free one, whose number
  // the bind call returns. Either way a failure leaves _port at -1.
  if (_config.Port > 0)
    _port = _server->bind_to_port(_config.Host, _config.Port) ? _config.Port : -1;
  else
    _port = _server->bind_to_any_port(_config.Host);
  if (_port <= 0) {
    std::lock_guard<std::mutex> lock(_mutex);
    _lastError = "the port cannot be bound";
    return false;
  }
  _thread = std::thread([this] { _server->listen_after_bind(); });
  return true;
}

// The flag is set under the mutex, so a handler in Delay cannot miss it between testing it and
// going to sleep. Without the wake-up, the join would last as long as the longest delay. A second
// call, such as the destructor's after an explicit Stop, finds no thread to join.
void ServiceStandIn::Stop() {
  {
    std::lock_guard<std::mutex> lock(_mutex);
    _stopped = true;
  }
  _stopping.notify_all();
  if (_server) _server->stop();
  if (_thread.joinable()) _thread.join();
}

std::string ServiceStandIn::LastError() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _lastError;
}

// Marks the tokens held now; ones issued later are not affected. A marked token can still be
// exchanged through auth.refresh_token, which does not look at the mark.
void ServiceStandIn::ExpireIssuedTokens() {
  std::lock_guard<std::mutex> lock(_mutex);
  for (auto& [token, entry] : _tokens) entry.Expired = true;
}

// Unlike ExpireIssuedTokens this also covers tokens issued later, until switched off. Profile
// requests are refused but refreshing still works, whereas the TokenAlwaysExpired fault refuses
// both.
void ServiceStandIn::SetTokensAlwaysExpired(bool expired) {
  std::lock_guard<std::mutex> lock(_mutex);
  _alwaysExpired = expired;
}

// The body answers the next request of this type and is then used up; setting another before that
// replaces it. It goes out without enciphering, but Delay and Respond still apply to it.
void ServiceStandIn::SetRawReply(const std::string& type, std::string body) {
  std::lock_guard<std::mutex> lock(_mutex);
  _rawReplies[type] = std::move(body);
}

void ServiceStandIn::SetReplyDelay(double seconds) {
  std::lock_guard<std::mutex> lock(_mutex);
  _delaySeconds = seconds;
}

// Delay and Respond read the fault when they run, so a switch made while an answer is waiting can
// still change how that answer is sent.
void ServiceStandIn::SetFault(Fault fault) {
  std::lock_guard<std::mutex> lock(_mutex);
  _fault = fault;
}

Fault ServiceStandIn::CurrentFault() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _fault;
}

// Counts status checks, refused bodies and refused authorizations too, so it can exceed the sum of
// the counts by type.
int ServiceStandIn::TotalRequests() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _total;
}

// Looks the type up without adding it; a type never recorded gives 0.
int ServiceStandIn::RequestCount(const std::string& type) const {
  std::lock_guard<std::mutex> lock(_mutex);
  auto it = _counts.find(type);
  return it == _counts.end() ? 0 : it->second;
}

// Counts wrong Authorization headers on both services. A bad or expired token inside a request
// does not add to it.
int ServiceStandIn::RejectedAuthorizations() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _rejected;
}

// Returns a copy made under the lock, oldest first, so the caller can walk it while the server
// goes on recording.
std::vector<nlohmann::json> ServiceStandIn::ReceivedRequests() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return {_received.begin(), _received.end()};
}

// Entries line up with ReceivedRequests when nothing arrives between the two calls. For an
// enciphered request this is the deciphered text, not the envelope.
std::vector<std::string> ServiceStandIn::ReceivedTexts() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return {_receivedTexts.begin(), _receivedTexts.end()};
}

std::string ServiceStandIn::LastIssuedToken() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _lastToken;
}

// Waits on the condition variable instead of sleeping: Stop can cut the wait short, and the mutex
// is released meanwhile, so other requests are handled.
void ServiceStandIn::Delay() {
  std::unique_lock<std::mutex> lock(_mutex);
  // Slow can lengthen the set delay but not shorten it: with a delay of 0.5 and SlowSeconds of 3
  // the wait is 3 seconds, with a delay of 5 it stays 5.
  const double seconds =
      _fault == Fault::Slow ? std::max(_delaySeconds, _config.SlowSeconds) : _delaySeconds;
  if (seconds <= 0) return;
  _stopping.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return _stopped; });
}

// Applies the faults that concern the finished answer; the others act in Delay or while the answer
// is built. The request has been handled by now, so a profile change or a new token stands even if
// the client gets nothing usable.
void ServiceStandIn::Respond(httplib::Response& res, int status, std::string reply) {
  switch (CurrentFault()) {
    case Fault::Truncated:
      // The length header matches the shortened text, so the transfer itself completes and the
      // client meets JSON that breaks off: 41 bytes become 20.
      reply.resize(reply.size() / 2);
      break;
    case Fault::Garbage:
      reply = std::string(GARBAGE);
      break;
    case Fault::ServerError:
      res.status = 500;
      res.set_content(std::string(SERVER_ERROR_TEXT), "text/plain");
      return;
    case Fault::DropMidAnswer: {
      // The length header promises every byte; the provider sends half and
      // then fails, which makes the server close the connection.
      auto text = std::make_shared<std::string>(std::move(reply));
      res.status = status;
      // The library calls the provider after this method has returned, so the lambda shares
      // ownership of the text to keep it alive.
      res.set_content_provider(text->size(), "application/json",
                               [text](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                 if (offset == 0) sink.write(text->data(), text->size() / 2);
                                 return false;
                               });
      return;
    }
    default:
      break;
  }
  res.status = status;
  res.set_content(reply, "application/json");
}

// Answers directly, without Delay or Respond, so neither a set delay nor a fault changes a
// refusal.
void ServiceStandIn::Refuse(httplib::Response& res, int status) {
  {
    std::lock_guard<std::mutex> lock(_mutex);
    ++_total;
    ++_refusedBodies;
  }
  res.status = status;
  // What is left of the body is never read: the connection ends here.
  res.set_header("Connection", "close");
  res.set_content(status == 413 ? "request body too large" : "request body does not read",
                  "text/plain");
}

// The caller holds _mutex. The entry is removed as it is taken, so the next request of this type
// gets a normal answer; without an entry, reply is left alone.
bool ServiceStandIn::TakeRawReply(const std::string& type, std::string& reply) {
  auto it = _rawReplies.find(type);
  if (it == _rawReplies.end()) return false;
  reply = std::move(it->second);
  _rawReplies.erase(it);
  return true;
}

// The caller holds _mutex. An empty result means that no token was stored.
std::string ServiceStandIn::IssueToken(const std::string& user) {
  // A token is the key to a player's profile: drawn at random, so one player
  // cannot work out another's from their own.
  std::string token;
  // Draws again, up to four times in all, if the token is already in use. Each is "srv-" and 32
  // hex digits, 36 characters.
  for (int attempt = 0; attempt < 4 && (token.empty() || _tokens.contains(token)); ++attempt) {
    Bytes random(TOKEN_BYTES);
    if (RAND_bytes(random.data(), static_cast<int>(random.size())) != 1) return {};
    token = "srv-" + ToHex(random);
  }
  // True if even the last draw was a duplicate; storing it would hand another user's entry to this
  // one.
  if (_tokens.contains(token)) return {};
  _tokens[token] = Token{user, false};
  _tokenOrder.push_back(token);
  // The oldest tokens are forgotten first; a refreshed one is gone already.
  while (_tokenOrder.size() > MAX_TOKENS) {
    // A refreshed token has left _tokens but still has its place in _tokenOrder, so this may erase
    // nothing.
    _tokens.erase(_tokenOrder.front());
    _tokenOrder.pop_front();
  }
  _lastToken = token;
  return token;
}

// Turns IssueToken's empty result into an error reply, so that login and refresh report it alike.
nlohmann::ordered_json ServiceStandIn::IssuedOr(std::string token, int& error,
                                                std::string& message) {
  if (token.empty()) {
    error = DATABASE_ERROR;
    message = "no token could be drawn";
    return nullptr;
  }
  return {{"token", std::move(token)}};
}

// Adds or replaces the whole profile. MAX_USERS is applied in Answer, to profiles that requests
// create, and not here.
void ServiceStandIn::SetProfile(const std::string& user, UserProfile profile) {
  std::lock_guard<std::mutex> lock(_mutex);
  _profiles[user] = profile;
}

std::optional<ServiceStandIn::UserProfile> ServiceStandIn::FindProfile(
    const std::string& user) const {
  std::lock_guard<std::mutex> lock(_mutex);
  const auto it = _profiles.find(user);
  if (it == _profiles.end()) return std::nullopt;
  return it->second;
}

int ServiceStandIn::RefusedBodies() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _refusedBodies;
}

void ServiceStandIn::Record(const std::string& type, const nlohmann::json& request,
                            const std::string& text) {
  // Once the table is full, known types go on counting and new ones are left out, so a stream of
  // invented types cannot grow it.
  if (_counts.contains(type) || _counts.size() < MAX_COUNTED_TYPES) ++_counts[type];
  _received.push_back(request);
  _receivedTexts.push_back(text);
  // Both lists are trimmed together, which keeps the same position in each for the same request.
  while (_received.size() > MAX_KEPT_REQUESTS) {
    _received.pop_front();
    _receivedTexts.pop_front();
  }
}

// Holds _mutex from start to end, so the helpers it calls (Record, TakeRawReply, Answer) rely on
// that lock and must not take it themselves. The checks run from the outside in: authorization,
// envelope, cipher, member types, then the request itself.
void ServiceStandIn::GameManagerRequest(const std::string& authorization, const std::string& body,
                                        std::string& reply, int& status) {
  std::lock_guard<std::mutex> lock(_mutex);
  ++_total;
  if (authorization != BasicAuthorization(_config.AuthUsername, _config.AuthPassword)) {
    ++_rejected;
    status = 401;
    reply = Reply(AUTH_ERROR, "authorization refused", "");
    return;
  }
  const nlohmann::json envelope = ParseObject(body);
  if (!envelope.is_object()) {
    reply = Reply(WRONG_BODY_DATA, "the body is not a JSON object within the nesting limit", "");
    return;
  }
  // The game enciphers its request; a plain one (no "data" text) is
  // answered in plain form too.
  const bool enciphered =
      envelope.contains("data") && envelope["data"].is_string() && !envelope.contains("req_type");
  // In plain form the body is itself the request; for an enciphered one both variables are
  // replaced below by what the envelope held.
  nlohmann::json request = envelope;
  std::string text = body;
  if (enciphered) {
    if (!TextMembers(envelope, {"game_id"})) {
      reply = Reply(WRONG_BODY_DATA, "the envelope's members have the wrong types", "");
      return;
    }
    if (envelope.value("game_id", std::string()) != _config.GameId) {
      reply = Reply(WRONG_HEADER_DATA, "unknown game", "");
      return;
    }
    // A failed deciphering gives empty text, which ParseObject turns into null, so a wrong key and
    // a text that is not an object get the same answer.
    text = DecipherEnvelope(envelope["data"].get<std::string>(), _config.GameSecret);
    request = ParseObject(text);
    if (!request.is_object()) {
      reply = Reply(WRONG_BODY_DATA, "the envelope does not decipher", "");
      return;
    }
  }
  // The request's own data may be absent, null or an object; other types are refused before Answer
  // looks inside.
  const auto requestData = request.find("data");
  if (!TextMembers(request, {"req_type", "user_id", "token", "game_id"}) ||
      (requestData != request.end() && !requestData->is_object() && !requestData->is_null())) {
    reply = Reply(WRONG_BODY_DATA, "the request's members have the wrong types", "");
    return;
  }
  const std::string type = request.value("req_type", std::string());
  // Recorded before it is judged, so requests with an unknown type, a wrong game or a bad token
  // are kept too. Those refused above are not.
  Record(type, request, text);
  if (TakeRawReply(type, reply)) return;

  int error = 0;
  std::string message;
  nlohmann::ordered_json data;
  if (request.value("game_id", std::string()) == _config.GameId)
    data = Answer(request, error, message);
  else
    error = WRONG_HEADER_DATA;
  if (!enciphered) {
    reply = Reply(error, message, std::move(data));
    return;
  }
  const std::string key =
      _fault == Fault::WrongCipher ? OtherKey(_config.GameSecret) : _config.GameSecret;
  // Error and message stay readable and data alone is enciphered. Null data is sent as empty text,
  // so on an error there is nothing to decipher.
  reply =
      Reply(error, message, data.is_null() ? std::string() : EncipherEnvelope(data.dump(), key));
}

// Returns the data member, with error left at the caller's 0 on success; on failure it sets error
// and message and returns null. The caller holds _mutex, and has checked the types of the members
// read here.
nlohmann::ordered_json ServiceStandIn::Answer(const nlohmann::json& request, int& error,
                                              std::string& message) {
  const std::string type = request.value("req_type", std::string());
  const std::string user = request.value("user_id", std::string());
  // The default object stands in for absent data, but an explicit null stays null, hence the
  // is_object tests that follow.
  const nlohmann::json data = request.value("data", nlohmann::json::object());
  const auto givenToken = data.is_object() ? data.find("token") : data.end();
  const std::string given = data.is_object() && givenToken != data.end() && givenToken->is_string()
                                ? givenToken->get<std::string>()
                                : std::string();

  if (type == "utility.get_time") {
    const auto now = std::chrono::system_clock::now();
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    // Both members come from the same clock reading: the timestamp in milliseconds since the
    // epoch, the text in whole seconds.
    return {{"timestamp", ms}, {"date_time", IsoTime(now)}};
  }
  if (type == "auth.login") {
    // The platform's ID token is taken on trust; an empty one is no sign-in.
    if (given.empty() || user.empty()) {
      error = AUTH_ERROR;
      message = "no platform sign-in";
      return nullptr;
    }
    // Signing in makes no profile: the game's first read of a new player is
    // answered "UserNotExist", and the game then gives it the local one.
    return IssuedOr(IssueToken(user), error, message);
  }
  if (type == "auth.refresh_token") {
    if (_fault == Fault::TokenAlwaysExpired) {
      error = TOKEN_EXPIRED;
      message = "token expired";
      return nullptr;
    }
    // The token to exchange comes from data, while profile requests carry theirs at the top level
    // of the request.
    auto it = _tokens.find(given);
    if (it == _tokens.end()) {
      error = AUTH_ERROR;
      message = "unknown token";
      return nullptr;
    }
    // Copied out first, since the erase destroys the entry. With the old token gone, it cannot be
    // exchanged a second time.
    const std::string owner = it->second.User;
    _tokens.erase(it);
    return IssuedOr(IssueToken(owner), error, message);
  }
  if (type != "user.get_user_profile" && type != "user.set_user_profile") {
    error = REQUEST_TYPE_NOT_FOUND;
    message = "unknown request type";
    return nullptr;
  }

  auto token = _tokens.find(request.value("token", std::string()));
  // A token is good for its own user alone; someone else's gets the same answer as an unknown one.
  if (token == _tokens.end() || token->second.User != user) {
    error = AUTH_ERROR;
    message = "not signed in";
    return nullptr;
  }
  // Tested after ownership, so the expired answer, unlike "not signed in", tells the client that
  // its token was recognised.
  if (token->second.Expired || _alwaysExpired || _fault == Fault::TokenAlwaysExpired) {
    error = TOKEN_EXPIRED;
    message = "token expired";
    return nullptr;
  }
  auto found = _profiles.find(user);
  if (type == "user.get_user_profile") {
    if (found == _profiles.end()) {
      error = USER_NOT_EXIST;
      message = "no profile for this user yet";
      return nullptr;
    }
  } else if (found == _profiles.end()) {
    // The limit stops new users only; those already held can still be read and updated.
    if (_profiles.size() >= MAX_USERS) {
      error = DATABASE_ERROR;
      message = "the stand-in holds as many users as it keeps";
      return nullptr;
    }
    found = _profiles.emplace(user, UserProfile{}).first;
  }
  UserProfile& profile = found->second;
  // Each member is updated by itself: one that is absent or not an integer leaves the stored value
  // as it was. Reading and writing both answer with the resulting profile.
  if (type == "user.set_user_profile" && data.is_object()) {
    if (data.contains("TutorialStatus") && data["TutorialStatus"].is_number_integer())
      profile.TutorialStatus = data["TutorialStatus"].get<int>();
    if (data.contains("LastPlaySeconds") && data["LastPlaySeconds"].is_number_integer())
      profile.LastPlaySeconds = data["LastPlaySeconds"].get<long long>();
  }
  return {{"UserId", user},
          {"TutorialStatus", profile.TutorialStatus},
          {"LastPlaySeconds", profile.LastPlaySeconds}};
}

// Works under _mutex like GameManagerRequest, but takes plain JSON with no envelope, and its error
// replies carry null data where the other method has empty text.
void ServiceStandIn::ContentRequest(const std::string& authorization, const std::string& body,
                                    std::string& reply, int& status) {
  std::lock_guard<std::mutex> lock(_mutex);
  ++_total;
  if (authorization != BasicAuthorization(_config.ContentUsername, _config.ContentPassword)) {
    ++_rejected;
    status = 401;
    reply = Reply(AUTH_ERROR, "authorization refused", nullptr);
    return;
  }
  const nlohmann::json form = ParseObject(body);
  if (!form.is_object()) {
    reply =
        Reply(WRONG_BODY_DATA, "the body is not a JSON object within the nesting limit", nullptr);
    return;
  }
  if (!TextMembers(form, {"req_type", "name", "app_id"})) {
    reply = Reply(WRONG_BODY_DATA, "the request's members have the wrong types", nullptr);
    return;
  }
  const std::string type = form.value("req_type", std::string());
  // As in the other service, a request is recorded before its type is judged, and a raw reply
  // takes precedence over every check below.
  Record(type, form, body);
  if (TakeRawReply(type, reply)) return;
  if (type != "get_privacy") {
    reply = Reply(REQUEST_TYPE_NOT_FOUND, "unknown request type", nullptr);
    return;
  }
  // An absent name or app_id reads as empty and is refused here, so both are required.
  if (form.value("name", std::string()) != "Apk" || form.value("app_id", std::string()).empty()) {
    reply = Reply(WRONG_BODY_DATA, "unknown application", nullptr);
    return;
  }
  nlohmann::ordered_json policy = nlohmann::ordered_json::object();
  policy["name"] = _config.PolicyName;
  policy["content"] = _config.PolicyContent;
  if (_fault == Fault::WrongCipher) {
    // The plain service answering in the other service's enciphered form.
    reply = Reply(0, "", EncipherEnvelope(policy.dump(), OtherKey(_config.GameSecret)));
    return;
  }
  reply = Reply(0, "", std::move(policy));
}

}  // namespace grimsew::standin
