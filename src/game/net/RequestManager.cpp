#include "game/net/RequestManager.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/Latin1.h"
#include "engine/io/Resources.h"
#include "engine/net/HttpResult.h"
#include "engine/runtime/HttpSystem.h"
#include "game/core/Manager.h"
#include "game/core/Util.h"
#include "game/data/DataSelf.h"
#include "game/data/Encryption.h"
#include "game/data/PlayerPrefManager.h"
#include "game/net/ConnectionData.h"
#include "game/net/LoginManager.h"
#include "game/net/RequestData.h"
#include "game/ui/PopupManager.h"
#include "game/ui/popup/Phrase.h"
#include "game/ui/popup/PopupInfo.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Velmo {

/// One request on its way: what was asked, who hears the answer, and the
/// overlay it holds up until it ends.
struct RequestManager::Exchange {
  std::string Type;
  /// The request data (null when none); kept so an expired request can be repeated.
  engine::json::Value Data;
  // Empty for a background request. Being empty is also what selects the back overlay and keeps
  // error popups away.
  Delivery Callback;
  /// Whether a result object reads as the caller's record.
  ResultCheck Check;
  // Tells a caller's request from the refresh and the repeat that the channel sends itself; an
  // expired token is refreshed only for the first.
  Origin From = Origin::Caller;
  Loading Kind = Loading::Front;
  // Content answers are read as plain JSON even when the cipher is on, and they do not start a
  // token refresh.
  bool Content = false;
  // Makes the release happen once, however many paths end the exchange.
  bool LoadingHeld = false;
};

namespace {

constexpr const char* MASK = "***";

// What the login sequence exposes changes while it is being built; read it
// when it is there, and treat the sequence as idle otherwise.
template <class L>
bool LoginSequenceRunning(const L* login) {
  // The branch is chosen at compile time, by whether IsLoginSequence is a method, a data member or
  // absent. With LoginManager's method the first branch is the one compiled.
  if constexpr (requires { login->IsLoginSequence(); }) {
    return login && login->IsLoginSequence();
  } else if constexpr (requires { static_cast<bool>(login->IsLoginSequence); }) {
    return login && login->IsLoginSequence;
  } else {
    return false;
  }
}

// Copies the value and hides each string stored under the exact key `token`, at any depth:
// {"data":{"token":"abc"}} becomes {"data":{"token":"***"}}. An empty token stays empty, so a log
// still shows that none was sent. A secret under another key needs its own case here.
engine::json::Value Masked(const engine::json::Value& value) {
  if (value.is_object()) {
    engine::json::Value out = engine::json::Value::object();
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (it.key() == "token" && it.value().is_string())
        out[it.key()] = it.value().get_ref<const std::string&>().empty() ? "" : MASK;
      else
        out[it.key()] = Masked(it.value());
    }
    return out;
  }
  if (value.is_array()) {
    engine::json::Value out = engine::json::Value::array();
    for (const auto& item : value) out.push_back(Masked(item));
    return out;
  }
  return value;
}

// Trailing slashes are dropped so the joined path has exactly one. An empty setting gives
// `/app-status`, which the https test then refuses.
std::string StatusUrl() {
  std::string base = engine::Settings::Get().GetString(Const::KEY_GAME_MANAGER_URL);
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + "/app-status";
}

bool NeedsUserId(std::string_view type) {
  const auto& ids = Const::REQUEST_CHECK_ID();
  return std::find(ids.begin(), ids.end(), type) != ids.end();
}

bool IsHttps(std::string_view url) {
  constexpr std::string_view SCHEME = "https://";
  if (url.size() < SCHEME.size()) return false;
  for (std::size_t i = 0; i < SCHEME.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(url[i])) != SCHEME[i]) return false;
  return true;
}

// Has the same shape as ReadResult's answer, with the code under `Error`, so a caller reads a
// local failure just as it reads one from the service.
engine::json::Value ErrorOnly(int32_t code) {
  engine::json::Value result = engine::json::Value::object();
  result["Error"] = code;
  return result;
}

// An answer the channel cannot read; caught by the response step, which
// reports it as unexpected.
class UnreadableAnswer : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace

void RequestManager::DefineSettings() {
  engine::Settings::Get().Define(KEY_CONTENT_APP_ID, "grimsew.localhost",
                                 "application id of the game at the content service");
}

void RequestManager::Awake() {
  Const::DefineSettings();
  DefineSettings();
}

// The front overlay is handed in and replaced on each call; the back one is built here once and
// kept. Requests may run before this: their counts are kept, there is just no overlay to switch.
void RequestManager::LoadAsset(engine::Ref<engine::GameObject> frontLoading) {
  _frontLoading = frontLoading;
  if (!_backLoading) {
    if (auto* back =
            engine::Resources::Instantiate(std::string(Const::RESLOC_LOADING_BACK), transform())) {
      back->SetActive(false);
      _backLoading = back;
    }
  }
  _loaded = true;
}

// A token belongs to the user it was issued for, so a new user id drops it. SetServerToken
// therefore has to be called after this, not before.
void RequestManager::Initialize(std::string userId) {
  _userId = std::move(userId);
  _token.clear();
}

void RequestManager::SetServerToken(std::string token) {
  _token = std::move(token);
}

bool RequestManager::PopupWarningShown(Error::Scope scope) const {
  const auto index = static_cast<std::size_t>(scope);
  return index < _popupWarningDict.size() && _popupWarningDict[index];
}

// Joins the two with a colon and encodes them for HTTP Basic: `a` and `b` give `Basic YTpi`. The
// text goes through Latin-1 first, so an accented letter such as é is encoded as one byte instead
// of its two UTF-8 bytes.
std::string RequestManager::GetAuthString(std::string_view username, std::string_view password) {
  std::string credentials(username);
  credentials += ':';
  credentials += password;
  return "Basic " + engine::crypto::Base64::Encode(engine::crypto::Latin1::FromUtf8(credentials));
}

// An empty key means the scope has no popup; HandleError then answers the caller at once.
std::string_view RequestManager::ErrorPhraseKey(Error::Scope scope) {
  switch (scope) {
    case Error::Scope::Unexpected:
      return "RequestError";
    case Error::Scope::AuthServer:
      return "ServerLoginError";
    case Error::Scope::Connection:
      return "NoConnection";
    default:
      return {};
  }
}

std::string RequestManager::MaskTokens(const engine::json::Value& value) {
  return engine::json::Dump(Masked(value));
}

bool RequestManager::WouldSend(std::string_view type) const {
  return !Const::GAME_ID().empty() && !(NeedsUserId(type) && _userId.empty());
}

void RequestManager::PostGameManager(std::string_view type, engine::json::Value data,
                                     Delivery callback, ResultCheck check, Origin origin) {
  const std::string gameId = Const::GAME_ID();
  // Refused before an exchange exists, so no overlay is raised and no popup appears. The callback
  // runs inside this call, before it returns, and callers must be ready for that.
  if (gameId.empty() || (NeedsUserId(type) && _userId.empty())) {
    engine::Log::Warning("Attempt to Request but UserId is Null. Type:{} Data:{}", type,
                         MaskTokens(data));
    Util::ExecuteCallback(callback, ErrorOnly(Error::Code(Error::Type::RequestNotValid)));
    return;
  }

  auto exchange = std::make_shared<Exchange>();
  exchange->Type = std::string(type);
  exchange->Data = std::move(data);
  // Has to be read before the next line moves the callback away.
  exchange->Kind = callback ? Loading::Front : Loading::Back;
  exchange->Callback = std::move(callback);
  exchange->Check = std::move(check);
  exchange->From = origin;
  exchange->LoadingHeld = true;
  // Each count taken here is given back by ReleaseLoading; a new way of ending an exchange has to
  // call it too, or the overlay stays up.
  SetActiveLoading(exchange->Kind, true);

  const ConnectionData connection{exchange->Type, _userId, _token, gameId, exchange->Data};
  const engine::json::Value plain = engine::json::ToJson(connection, {.OmitNulls = true});
  const std::string plainText = engine::json::Dump(plain);
  std::string body = plainText;
  if (Const::UseCypher()) {
    std::optional<std::string> cipher = Encryption::EncryptAES(plainText, Const::GAME_SECRET());
    if (!cipher) {
      FailExchange(exchange, nullptr, "the request could not be enciphered");
      return;
    }
    // The game id travels outside the cipher text as well as inside it, since the whole connection
    // record was enciphered.
    body = engine::json::Write(RequestEncryptedData{gameId, std::move(*cipher)});
  }
  // The token is the player's credential: it never reaches the log.
  engine::Log::Debug("[SEND] Raw:{} \nCypher:{}", MaskTokens(plain), body);
  Send(exchange, Const::URL_REQUEST(), std::move(body),
       GetAuthString(Const::AUTH_USERNAME(), Const::AUTH_PASSWORD()), Const::KEY_GAME_MANAGER_URL);
}

// Differs from a game-manager request in carrying no user id or token, in using its own
// credentials and in being sent without the cipher.
void RequestManager::PostContent(std::string_view type, Delivery callback, ResultCheck check) {
  auto exchange = std::make_shared<Exchange>();
  exchange->Type = std::string(type);
  exchange->Content = true;
  exchange->Kind = callback ? Loading::Front : Loading::Back;
  exchange->Callback = std::move(callback);
  exchange->Check = std::move(check);
  exchange->LoadingHeld = true;
  SetActiveLoading(exchange->Kind, true);

  const FormData form{exchange->Type, "Apk", engine::Settings::Get().GetString(KEY_CONTENT_APP_ID)};
  std::string body = engine::json::Write(form, {.OmitNulls = true});
  engine::Log::Debug("[SEND] Raw:{}", body);
  Send(exchange, Const::URL_GET_CONTENT(), std::move(body),
       GetAuthString(Const::AUTH_VOSK_USERNAME(), Const::AUTH_VOSK_PASSWORD()),
       Const::KEY_CONTENT_URL);
}

void RequestManager::Send(const std::shared_ptr<Exchange>& exchange, std::string url,
                          std::string body, std::string authorization,
                          std::string_view urlSetting) {
  if (!IsHttps(url)) {
    // A wrong setting must not put the Basic password on the wire in clear;
    // to the player it is a service that cannot be reached.
    engine::Log::Error("[REFUSED] The setting {} is not an https address; nothing is sent",
                       urlSetting);
    const int32_t code = Error::Code(Error::Type::RequestNotValid);
    HandleError(code, exchange, ErrorOnly(code));
    return;
  }
  auto* http = engine::runtime::HttpSystem::Current();
  if (!http) {
    FailExchange(exchange, nullptr, "no HTTP client is running");
    return;
  }
  engine::Ref<RequestManager> self(this);
  http->client().Post(
      std::move(url), std::move(body), {{"Authorization", std::move(authorization)}},
      [self, exchange](engine::net::HttpResult result) {
        // A channel destroyed meanwhile (end of the run) has nobody to tell.
        if (RequestManager* channel = self.get()) channel->OnResponse(exchange, result);
      },
      _timeoutSeconds);
}

// Ends the exchange in one of four ways: cancelled without a word, failed in transport, failed in
// reading, or read. An exception from reading or checking is turned into an ordinary failure here,
// so the caller still gets an answer with a code.
void RequestManager::OnResponse(const std::shared_ptr<Exchange>& exchange,
                                const engine::net::HttpResult& result) {
  if (result.Error == engine::net::HttpErrorKind::Cancelled) {
    // The client cancels only when the game shuts down: nobody is left to
    // read a popup, so the request ends quietly.
    engine::Log::Debug("[CANCELLED] ReqType:{}", exchange->Type);
    exchange->Callback = nullptr;
    ReleaseLoading(*exchange);
    return;
  }
  if (!result.Ok()) {
    FailExchange(exchange, &result, result.Message);
    return;
  }
  try {
    engine::json::Value answer = ReadResult(exchange->Content, result.Body);
    const int32_t code = answer["Error"].get<int32_t>();
    // The check is optional. When an error answer does not fit the caller's record, its data is
    // dropped and the code alone is passed on.
    if (std::string why; exchange->Check && !exchange->Check(answer, why)) {
      // A success whose record does not read would hand the caller made-up
      // values (a server time of 0); an error answer keeps its code.
      if (code == 0) throw UnreadableAnswer("the result does not read (" + why + ")");
      answer = ErrorOnly(code);
    }
    CheckError(exchange, answer, code);
    _alreadyRefreshToken = false;
    engine::Log::Debug("[RETURN] ReqType:{0} Data:{1}", exchange->Type, MaskTokens(answer));
    const Error::Scope scope = Error::GetScope(code);
    // Errors of the other scopes were already handed to the caller, or to its popup, by
    // CheckError; delivering them here too would run the callback twice.
    if (scope == Error::Scope::Success || scope == Error::Scope::Expected) {
      ReleaseLoading(*exchange);
      Util::ExecuteCallback(exchange->Callback, std::move(answer));
    }
  } catch (const std::exception& e) {
    FailExchange(exchange, nullptr, e.what());
  } catch (...) {
    FailExchange(exchange, nullptr, "unknown failure");
  }
}

// Returns an object with the service's code under `Error` and the fields of `data` beside it. For
// instance {"error":0,"data":{"token":"x"}} becomes {"token":"x","Error":0}. Missing or null data
// counts as an empty object, not as a failure.
engine::json::Value RequestManager::ReadResult(bool content, const std::string& body) {
  engine::json::FieldErrors errors;
  std::optional<engine::json::Value> response = engine::json::Parse(body, errors);
  if (!response || !response->is_object()) throw UnreadableAnswer("the answer is not JSON");
  const auto error = response->find("error");
  // The range is tested before narrowing: 4294967296 cut down to 32 bits would be 0 and pass for
  // success. Unsigned values are read as such first, so a very large one cannot turn negative.
  // Text and fractions are not codes.
  const bool isCode =
      error != response->end() &&
      (error->is_number_unsigned()
           ? std::in_range<int32_t>(error->get<uint64_t>())
           : error->is_number_integer() && std::in_range<int32_t>(error->get<int64_t>()));
  if (!isCode) throw UnreadableAnswer("the answer's error is not a code");
  const auto code = static_cast<int32_t>(error->get<int64_t>());
  // From here on the code stands; data that does not read fails a success
  // and is dropped from an error answer. Nothing reads the message, so its
  // type does not matter.
  auto unreadable = [code](const char* why) {
    if (code == 0) throw UnreadableAnswer(why);
    return engine::json::Value::object();
  };

  engine::json::Value result;
  const auto data = response->find("data");
  const bool noData = data == response->end() || data->is_null();
  if (!content && Const::UseCypher()) {
    if (noData || (data->is_string() && data->get_ref<const std::string&>().empty())) {
      result = engine::json::Value::object();
    } else if (!data->is_string()) {
      result = unreadable("the answer's data is not enciphered text");
    } else if (std::optional<std::string> text = Encryption::DecryptAES(
                   data->get_ref<const std::string&>(), Const::GAME_SECRET());
               !text) {
      result = unreadable("the answer's data does not decipher");
    } else if (std::optional<engine::json::Value> parsed = engine::json::Parse(*text, errors);
               !parsed) {
      result = unreadable("the answer's data is not JSON");
    } else {
      result = std::move(*parsed);
    }
  } else {
    result = noData ? engine::json::Value::object() : std::move(*data);
  }
  // Deciphered text may itself be the JSON `null`, which the earlier test for missing data cannot
  // see.
  if (result.is_null()) result = engine::json::Value::object();
  if (!result.is_object()) result = unreadable("the answer's data is not an object");
  // Written last, so a field called `Error` inside the data cannot replace the service's code.
  result["Error"] = code;
  return result;
}

// Success and expected errors return to OnResponse, which delivers them; the remaining scopes are
// finished here through HandleError.
void RequestManager::CheckError(const std::shared_ptr<Exchange>& exchange,
                                const engine::json::Value& result, int32_t code) {
  const Error::Scope scope = Error::GetScope(code);
  if (scope == Error::Scope::Success) return;
  if (scope == Error::Scope::Expected) {
    // Only a caller's own request refreshes: a refresh answered "expired"
    // would otherwise start another refresh, and its repeat another, forever.
    if (!exchange->Content && exchange->From == Origin::Caller &&
        code == Error::Code(Error::Type::TokenExpired) && !_alreadyRefreshToken)
      StartTokenRefresh(*exchange);
    return;
  }
  engine::Log::Warning("Unexpected error. Scope:{0} Error:{1}", Error::ScopeName(scope), code);
  HandleError(code, exchange, result);
}

// Asks for a new token, stores it, then sends the expired request again. The type and data are
// copied, because the callback runs long after the expired exchange may have been freed.
void RequestManager::StartTokenRefresh(const Exchange& expired) {
  std::string type = expired.Type;
  engine::json::Value data = expired.Data;
  TokenRequestData refresh;
  DataSelf* self = DataSelf::GetInstance();
  // The stored token is preferred, and the one in memory is used when no stored one exists.
  if (self && self->Device && self->Device->ServerToken && !self->Device->ServerToken->empty())
    refresh.token = *self->Device->ServerToken;
  else
    refresh.token = _token;

  engine::Ref<RequestManager> channel(this);
  std::function<void(TokenReturnData)> renewedToken =
      [channel, type = std::move(type), data = std::move(data)](TokenReturnData renewed) {
        RequestManager* me = channel.get();
        if (!me || renewed.Error != 0) return;
        me->_token = renewed.token;
        if (DataSelf* store = DataSelf::GetInstance(); store && store->Device) {
          // Saved as well as kept in memory, so the next start does not begin with the expired
          // token.
          store->Device->ServerToken = renewed.token;
          if (Manager* hub = Manager::GetInstance(); hub && hub->PlayerPref)
            hub->PlayerPref->SaveTable<DeviceData>(true);
        }
        me->_alreadyRefreshToken = true;
        // The repeat has no callback: the caller has already been given the expiry, and a second
        // answer would run its callback twice. It therefore counts on the back overlay, and its
        // errors raise no popup.
        me->PostGameManager(type, data, nullptr, nullptr, Origin::Repeat);
      };
  // A refresh that fails ends here: the caller already has its expiry.
  PostGameManager(Const::AUTH_REFRESH_TOKEN, engine::json::ToJson(refresh, {.OmitNulls = true}),
                  Deliver<TokenReturnData>(std::move(renewedToken)), Reads<TokenReturnData>(),
                  Origin::Refresh);
}

void RequestManager::HandleError(int32_t errorType, const std::shared_ptr<Exchange>& exchange,
                                 engine::json::Value result) {
  if (exchange->Kind == Loading::Front) {
    const Error::Scope scope = Error::GetScope(errorType);
    const auto index = static_cast<std::size_t>(scope);
    // During the login sequence each scope warns once, so several steps failing for the same
    // reason do not stack popups. Outside it the popup is shown on every error, though the flag is
    // set there too.
    if (!IsLoginSequence() || !_popupWarningDict[index]) {
      _popupWarningDict[index] = true;
      const std::string_view key = ErrorPhraseKey(scope);
      Manager* hub = Manager::GetInstance();
      PopupInfo* info = !key.empty() && hub && hub->Popup ? hub->Popup->Info() : nullptr;
      if (info) {
        info->SetPhraseKey(key);
        if (scope == Error::Scope::Unexpected) {
          std::string text = Phrase::Get("Popup/RequestError");
          const std::string code = std::to_string(errorType);
          // The search resumes behind the inserted code, so the loop ends whatever the code
          // contains. With code 12, `Error {err}` becomes `Error 12`; the 5 is the length of the
          // placeholder.
          for (std::size_t at = text.find("{err}"); at != std::string::npos;
               at = text.find("{err}", at + code.size()))
            text.replace(at, 5, code);
          info->SetCustomInfoText(std::move(text));
        }
        // The caller hears when the popup's button is pressed, not now. The shared exchange keeps
        // the callback alive until then, while the overlay is released below so it does not stay
        // up over the open popup.
        info->SetButtonListener([exchange, result]() mutable {
          Util::ExecuteCallback(exchange->Callback, std::move(result));
        });
        info->Show();
        ReleaseLoading(*exchange);
        return;
      }
      // Without a popup to wait for, the caller hears at once.
    }
  }
  Util::ExecuteCallback(exchange->Callback, std::move(result));
  ReleaseLoading(*exchange);
}

// An HTTP error status counts as no connection, just like a network failure. A null result means
// the failure arose on this side, such as a missing client or an unreadable answer, and is
// reported as unexpected.
int32_t RequestManager::CatchError(const engine::net::HttpResult* result,
                                   std::string_view message) const {
  using engine::net::HttpErrorKind;
  if (result && (result->Error == HttpErrorKind::Http || result->Error == HttpErrorKind::Network)) {
    engine::Log::Warning("[NO CONNECTION] StatusCode: {0} Message:{1}", result->Status, message);
    return Error::Code(Error::Type::NoConnection);
  }
  engine::Log::Warning("[UNEXPECTED ERROR] Message:{}.", message);
  return Error::Code(Error::Type::Unexpected);
}

void RequestManager::FailExchange(const std::shared_ptr<Exchange>& exchange,
                                  const engine::net::HttpResult* result, std::string_view message) {
  const int32_t code = CatchError(result, message);
  HandleError(code, exchange, ErrorOnly(code));
}

// Counts instead of switching: with two front requests the count goes 1, 2, 1, 0 and the overlay
// stays until the second one ends. The floor of zero keeps a surplus release from swallowing the
// next request's overlay.
void RequestManager::SetActiveLoading(Loading kind, bool isActive) {
  int32_t& count = _loadingCountDict[Index(kind)];
  count = std::max(count + (isActive ? 1 : -1), 0);
  const engine::Ref<engine::GameObject>& overlay =
      kind == Loading::Front ? _frontLoading : _backLoading;
  if (engine::GameObject* object = overlay.get()) object->SetActive(count > 0);
}

void RequestManager::ReleaseLoading(Exchange& exchange) {
  if (!exchange.LoadingHeld) return;
  exchange.LoadingHeld = false;
  SetActiveLoading(exchange.Kind, false);
}

bool RequestManager::IsLoginSequence() const {
  // A query that has been set replaces the hub's login manager entirely.
  if (_loginSequenceQuery) return _loginSequenceQuery();
  Manager* hub = Manager::GetInstance();
  return hub && LoginSequenceRunning(hub->Login.get());
}

// A bare probe: it sends no credentials, raises no overlay or popup, and answers false for every
// kind of failure. The callback may run before this returns, when the address is refused or no
// client is running.
void RequestManager::CanConnectToServer(std::function<void(bool)> callback) {
  const std::string url = StatusUrl();
  if (!IsHttps(url)) {
    engine::Log::Error("[REFUSED] The setting {} is not an https address; nothing is sent",
                       Const::KEY_GAME_MANAGER_URL);
    Util::ExecuteCallback(callback, false);
    return;
  }
  auto* http = engine::runtime::HttpSystem::Current();
  if (!http) {
    engine::Log::Warning("[UNEXPECTED ERROR] Message:no HTTP client is running.");
    Util::ExecuteCallback(callback, false);
    return;
  }
  // The lambda holds just the callback and not the channel, so the answer is delivered even if the
  // channel is destroyed meanwhile. Whatever the callback uses must guard its own lifetime.
  http->client().Get(url, [callback = std::move(callback)](engine::net::HttpResult result) mutable {
    Util::ExecuteCallback(callback, result.Ok());
  });
}

}  // namespace Velmo
