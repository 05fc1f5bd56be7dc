#pragma once

#include <nlohmann/json.hpp>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace httplib {
class SSLServer;
struct Response;
}  // namespace httplib

namespace grimsew::standin {

/// A way of being a bad server, for checking that the game survives one.
/// Each applies to every answer of all three paths (the request is still
/// read and counted first), except where it says otherwise.
enum class Fault {
  None,
  /// Every answer waits `ServiceConfig::SlowSeconds` first, past the game's
  /// time-out (cut short by `Stop`).
  Slow,
  /// The answer's text is cut in half; the HTTP framing stays correct.
  Truncated,
  /// The answer is bytes that are not JSON (an HTML error page, say).
  Garbage,
  /// Enciphered data is enciphered under another key; a plain answer's data
  /// comes enciphered where the game expects an object.
  WrongCipher,
  /// HTTP 500 with a plain-text body.
  ServerError,
  /// Every request that shows a token (profile reads and writes, token
  /// refreshes) answers "TokenExpired" (3002), however new the token.
  TokenAlwaysExpired,
  /// The headers promise the whole answer, half of it is sent, and the
  /// connection is closed.
  DropMidAnswer,
};

/// The command-line name of each fault ("slow", "truncated", "garbage",
/// "wrong-cipher", "http-500", "expired-token", "drop", and "none").
std::string_view FaultName(Fault fault);
std::optional<Fault> ParseFault(std::string_view name);
/// Every fault but `None`, in declaration order.
const std::vector<Fault>& AllFaults();

/// How the stand-in is reached and what it expects of the game.
struct ServiceConfig {
  /// PEM files of the server's certificate and private key.
  std::string CertFile;
  std::string KeyFile;
  std::string Host = "127.0.0.1";
  /// 0: a free port, read back with `Port()`.
  int Port = 0;
  /// Basic authorization of the game-manager service ("/api/v2/request").
  std::string AuthUsername = "GameManager";
  std::string AuthPassword;
  /// Basic authorization of the content service ("/api/v1/request").
  std::string ContentUsername = "Velmogames";
  std::string ContentPassword;
  /// The game id every game-manager request must carry.
  std::string GameId;
  /// Hexadecimal AES key of the envelope (32, 48 or 64 digits).
  std::string GameSecret;
  std::string PolicyName = "Privacy Policy";
  std::string PolicyContent = "This stand-in keeps nothing about you.";
  /// The fault it starts with (see `SetFault`).
  Fault StartFault = Fault::None;
  /// How long a `Fault::Slow` answer waits.
  double SlowSeconds = 30.0;
};

/// A local stand-in for the game's two web services, speaking their wire
/// format over HTTPS: the game-manager service's "/api/v2/request" (login,
/// token refresh, server time, profile read and write) and "/app-status",
/// and the content service's "/api/v1/request" ("get_privacy"). One server
/// answers all three paths, so it can play either service or both.
///
/// It keeps its users and tokens in memory and offers a few switches that
/// tests use to provoke the failures the game must handle. The server runs
/// on its own thread; every public function is thread-safe.
///
/// Whatever arrives, its memory stays bounded: bodies above
/// `MAX_BODY_BYTES` are refused (413) whether their length is declared or
/// they come in chunks, and reading stops at the limit; JSON nested deeper than
/// `MAX_NESTING` and requests whose members have the wrong types are
/// answered "WrongBodyData" (1002), and only the latest requests, tokens and
/// users are kept.
class ServiceStandIn {
 public:
  static constexpr std::size_t MAX_BODY_BYTES = 64 * 1024;
  static constexpr int MAX_NESTING = 32;
  /// The requests `ReceivedRequests` and `ReceivedTexts` remember.
  static constexpr std::size_t MAX_KEPT_REQUESTS = 64;
  static constexpr std::size_t MAX_TOKENS = 4096;
  static constexpr std::size_t MAX_USERS = 4096;
  static constexpr std::size_t MAX_COUNTED_TYPES = 64;

  explicit ServiceStandIn(ServiceConfig config);
  ~ServiceStandIn();
  ServiceStandIn(const ServiceStandIn&) = delete;
  ServiceStandIn& operator=(const ServiceStandIn&) = delete;

  /// Binds and starts serving; false (with a reason in `LastError()`) when
  /// the certificate does not load or the port cannot be bound.
  bool Start();
  /// Stops serving and waits for the server thread; delayed answers are
  /// released first.
  void Stop();
  int Port() const { return _port; }
  std::string LastError() const;

  /// From now on every token issued so far answers "TokenExpired" (3002);
  /// tokens issued later are fresh.
  void ExpireIssuedTokens();
  /// While set, every token, even a new one, answers "TokenExpired".
  void SetTokensAlwaysExpired(bool expired);
  /// The next answer to a request of `type` is `body` as it stands.
  void SetRawReply(const std::string& type, std::string body);
  /// Every answer waits this long first (cut short by `Stop`).
  void SetReplyDelay(double seconds);
  /// From now on every answer has this fault (`Fault::None`: none).
  void SetFault(Fault fault);
  Fault CurrentFault() const;

  /// Requests of `type` that passed authorization.
  int RequestCount(const std::string& type) const;
  /// Requests refused for their authorization.
  int RejectedAuthorizations() const;
  /// Every request that arrived at any path, refused ones and status checks
  /// included.
  int TotalRequests() const;
  /// Every request that passed authorization, deciphered, oldest first.
  std::vector<nlohmann::json> ReceivedRequests() const;
  /// The same requests as the text that arrived (deciphered), in its own
  /// member order.
  std::vector<std::string> ReceivedTexts() const;
  /// The token issued last; empty before any.
  std::string LastIssuedToken() const;
  /// Requests refused for their body before anything in it was read: too
  /// large (413, however it was framed) or unreadable (400).
  int RefusedBodies() const;

  /// The profile the game-manager service keeps for a player. A player has
  /// none until the game first writes one ("user.set_user_profile"); until
  /// then a read answers "UserNotExist" (2001).
  struct UserProfile {
    int TutorialStatus = 0;
    long long LastPlaySeconds = 0;
  };
  /// Makes the service hold `profile` for `user`, as if written earlier
  /// (from another device, say).
  void SetProfile(const std::string& user, UserProfile profile);
  std::optional<UserProfile> FindProfile(const std::string& user) const;

 private:
  struct Token {
    std::string User;
    bool Expired = false;
  };

  void GameManagerRequest(const std::string& authorization, const std::string& body,
                          std::string& reply, int& status);
  void ContentRequest(const std::string& authorization, const std::string& body, std::string& reply,
                      int& status);
  nlohmann::ordered_json Answer(const nlohmann::json& request, int& error, std::string& message);
  /// A new random token for `user`; empty when none could be drawn.
  std::string IssueToken(const std::string& user);
  /// The answer that carries a new token, or a database error without one.
  static nlohmann::ordered_json IssuedOr(std::string token, int& error, std::string& message);
  /// Answers a request whose body was not read.
  void Refuse(httplib::Response& res, int status);
  /// Counts and remembers a request that passed authorization.
  void Record(const std::string& type, const nlohmann::json& request, const std::string& text);
  bool TakeRawReply(const std::string& type, std::string& reply);
  /// Waits out the configured delay (or a slow fault's) without the lock.
  void Delay();
  /// Sends `reply` with `status`, spoilt by the current fault.
  void Respond(httplib::Response& res, int status, std::string reply);

  ServiceConfig _config;
  std::unique_ptr<httplib::SSLServer> _server;
  std::thread _thread;
  int _port = 0;

  mutable std::mutex _mutex;
  std::condition_variable _stopping;
  bool _stopped = false;
  std::string _lastError;
  std::map<std::string, Token> _tokens;
  /// Tokens in the order they were issued, oldest first.
  std::deque<std::string> _tokenOrder;
  std::map<std::string, UserProfile> _profiles;
  std::map<std::string, std::string> _rawReplies;
  std::map<std::string, int> _counts;
  std::deque<nlohmann::json> _received;
  std::deque<std::string> _receivedTexts;
  std::string _lastToken;
  int _rejected = 0;
  int _refusedBodies = 0;
  bool _alwaysExpired = false;
  double _delaySeconds = 0.0;
  Fault _fault = Fault::None;
  int _total = 0;
};

/// The envelope cipher as the game-manager service applies it: AES-CBC with
/// PKCS#7 padding under a hexadecimal key, written "iv:ciphertext" in
/// lower-case hexadecimal. Empty on a bad key or text.
std::string EncipherEnvelope(const std::string& plain, const std::string& hexKey);
std::string DecipherEnvelope(const std::string& cipher, const std::string& hexKey);
/// "Basic " and the Base64 of "user:password".
std::string BasicAuthorization(const std::string& user, const std::string& password);

}  // namespace grimsew::standin
