#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/json/Json.h"
#include "game/core/Const.h"
#include "game/net/Error.h"
#include "game/net/ReturnData.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace engine::net {
struct HttpResult;
}

namespace Velmo {

/// The one way the game talks to its two web services (one of the hub's
/// managers, reached as `Manager::Request`).
///
/// Game-manager requests travel as a JSON envelope enciphered with the game
/// secret; content requests as plain JSON. Both are HTTPS POSTs with Basic
/// authorization through the engine's HTTP client. The channel counts and
/// shows the two busy overlays, turns every failure into an `Error` code,
/// shows the standard error popups, refreshes an expired server token once
/// and repeats the request, and hands the caller a typed result record.
///
/// Failures are values: a caller with a callback always hears back exactly
/// once, with `Error` holding the code (0 on success); a caller without one
/// hears nothing. Callbacks run on the main thread during the frame loop,
/// except for a refused request, whose callback runs before `Post` returns.
/// Main thread only.
class RequestManager : public engine::Behaviour {
 public:
  /// The two busy overlays: a request with a callback uses the full-screen
  /// `Front` one, a request without one the unobtrusive `Back` one.
  enum class Loading : int32_t { Front = 0, Back = 1 };

  /// The content service's application id (a deployment setting).
  static constexpr const char* KEY_CONTENT_APP_ID = "net.content_app_id";
  /// Declares the channel's own settings; defining twice is harmless.
  static void DefineSettings();

  /// Keeps the shared front overlay and builds the back indicator
  /// ("Loading/BackLoading") under this object. Called once by the hub.
  void LoadAsset(engine::Ref<engine::GameObject> frontLoading);
  engine::Ref<engine::GameObject> frontLoading() const { return _frontLoading; }
  engine::Ref<engine::GameObject> backLoading() const { return _backLoading; }
  bool loaded() const { return _loaded; }

  /// The identity of the player: the user id and no server token yet.
  void Initialize(std::string userId);
  void SetServerToken(std::string token);

  /// A game-manager request of `type` with optional request `data` (a
  /// request record or raw JSON). `callback` may be empty.
  template <class T, engine::json::Record D>
  void Post(std::string_view type, const D& data, std::function<void(T)> callback) {
    PostGameManager(type, engine::json::ToJson(data, {.OmitNulls = true}),
                    Deliver<T>(std::move(callback)), Reads<T>(), Origin::Caller);
  }
  template <class T>
  void Post(std::string_view type, std::optional<engine::json::Value> data,
            std::function<void(T)> callback) {
    PostGameManager(type, data ? std::move(*data) : engine::json::Value(),
                    Deliver<T>(std::move(callback)), Reads<T>(), Origin::Caller);
  }
  /// A content-service request of `type`. `callback` may be empty.
  template <class T>
  void Post(std::string_view type, std::function<void(T)> callback) {
    PostContent(type, Deliver<T>(std::move(callback)), Reads<T>());
  }

  /// Whether a game-manager request of `type` would be sent now rather than
  /// refused (a game id is configured, and a user id is known where the
  /// type needs one). Lets a background update stay quiet offline.
  bool WouldSend(std::string_view type) const;

  /// A plain GET of the game-manager service's status address: true when
  /// it answers without error, false when the exchange fails or the address
  /// is not https.
  void CanConnectToServer(std::function<void(bool)> callback);

  /// How many requests of a kind are in flight.
  int32_t LoadingCount(Loading kind) const { return _loadingCountDict[Index(kind)]; }
  /// Whether an error popup of `scope` has been shown during this run.
  bool PopupWarningShown(Error::Scope scope) const;
  /// The time-out of every POST, `Const::TIMEOUT_DURATION` by default; tests
  /// and tools may shorten it.
  void SetTimeout(double seconds) { _timeoutSeconds = seconds; }

  /// Where the channel reads whether the login sequence runs (during it,
  /// each error scope shows its popup once). By default the hub's
  /// `LoginManager` tells; tests and tools may answer instead.
  void SetLoginSequenceQuery(std::function<bool()> query) {
    _loginSequenceQuery = std::move(query);
  }

  /// The Basic authorization value for a user and password: "Basic " and the
  /// Base64 of "user:password" as ISO-8859-1 bytes.
  static std::string GetAuthString(std::string_view username, std::string_view password);
  /// The phrase key of the error popup of `scope` ("PopupTitle/" and
  /// "Popup/" + key); empty for the scopes that show none.
  static std::string_view ErrorPhraseKey(Error::Scope scope);
  /// The JSON text of `value` with every "token" member's value masked, for
  /// the log.
  static std::string MaskTokens(const engine::json::Value& value);
  /// Reads an answer body into the result object (with "Error" set): a
  /// content-service answer (`content`) is plain, a game-manager one carries
  /// its data enciphered under the game secret. The answer's `error` is the
  /// authority: when it reads, a `message` or `data` that does not read only
  /// empties the result of an error answer. Throws std::runtime_error on an
  /// answer whose code does not read, and on a success whose data does not;
  /// the body comes from the network, so nothing else may escape.
  static engine::json::Value ReadResult(bool content, const std::string& body);

 protected:
  void Awake() override;

 private:
  using Delivery = std::function<void(engine::json::Value)>;
  /// Whether a result object reads as the caller's record; `why` names the
  /// field that does not (never its value).
  using ResultCheck = std::function<bool(const engine::json::Value&, std::string& why)>;
  /// Who asked: a caller, the token refresh, or the repeat of an expired
  /// request. Only a caller's expired request starts a refresh.
  enum class Origin { Caller, Refresh, Repeat };
  struct Exchange;

  template <class T>
  static Delivery Deliver(std::function<void(T)> callback) {
    if (!callback) return nullptr;
    return [callback = std::move(callback)](engine::json::Value result) {
      callback(engine::json::FromJson<T>(result));
    };
  }
  template <class T>
  static ResultCheck Reads() {
    return [](const engine::json::Value& result, std::string& why) {
      engine::json::FieldErrors errors;
      (void)engine::json::FromJson<T>(result, errors);
      if (errors.empty()) return true;
      why = errors.front().Field + ": " + errors.front().Message;
      return false;
    };
  }
  static constexpr std::size_t Index(Loading kind) { return static_cast<std::size_t>(kind); }

  void PostGameManager(std::string_view type, engine::json::Value data, Delivery callback,
                       ResultCheck check, Origin origin);
  void PostContent(std::string_view type, Delivery callback, ResultCheck check);
  /// Sends over HTTPS only: an address of the setting `urlSetting` that is
  /// not https fails the exchange unsent, so the Basic passwords never
  /// travel in clear.
  void Send(const std::shared_ptr<Exchange>& exchange, std::string url, std::string body,
            std::string authorization, std::string_view urlSetting);
  void OnResponse(const std::shared_ptr<Exchange>& exchange, const engine::net::HttpResult& result);
  void CheckError(const std::shared_ptr<Exchange>& exchange, const engine::json::Value& result,
                  int32_t code);
  void StartTokenRefresh(const Exchange& expired);
  void HandleError(int32_t errorType, const std::shared_ptr<Exchange>& exchange,
                   engine::json::Value result);
  int32_t CatchError(const engine::net::HttpResult* result, std::string_view message) const;
  void FailExchange(const std::shared_ptr<Exchange>& exchange,
                    const engine::net::HttpResult* result, std::string_view message);
  void SetActiveLoading(Loading kind, bool isActive);
  /// Ends the exchange's hold on its overlay; once per exchange.
  void ReleaseLoading(Exchange& exchange);
  bool IsLoginSequence() const;

  std::string _userId;
  std::string _token;
  std::array<int32_t, 2> _loadingCountDict{};
  /// Indexed by the scope's value; never cleared during the run.
  std::array<bool, 10> _popupWarningDict{};
  engine::Ref<engine::GameObject> _frontLoading;
  engine::Ref<engine::GameObject> _backLoading;
  std::function<bool()> _loginSequenceQuery;
  bool _alreadyRefreshToken = false;
  bool _loaded = false;
  double _timeoutSeconds = Const::TIMEOUT_DURATION;
};

}  // namespace Velmo
