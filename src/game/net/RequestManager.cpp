#include "game/net/RequestManager.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/crypto/Base64.h"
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
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace Velmo {

/// One request on its way: what was asked, who hears the answer, and the
/// overlay it holds up until it ends.
struct RequestManager::Exchange {
  std::string Type;
  /// The request data (null when none); kept so an expired request can be repeated.
  engine::json::Value Data;
  Delivery Callback;
  Loading Kind = Loading::Front;
  bool Content = false;
  bool LoadingHeld = false;
};

namespace {

constexpr const char* MASK = "***";

// What the login sequence exposes changes while it is being built; read it
// when it is there, and treat the sequence as idle otherwise.
template <class L>
bool LoginSequenceRunning(const L* login) {
  if constexpr (requires { login->IsLoginSequence(); }) {
    return login && login->IsLoginSequence();
  } else if constexpr (requires { static_cast<bool>(login->IsLoginSequence); }) {
    return login && login->IsLoginSequence;
  } else {
    return false;
  }
}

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

// Basic authorization is defined over ISO-8859-1; characters outside it
// cannot be sent and become "?".
std::vector<std::uint8_t> ToLatin1(std::string_view utf8) {
  std::vector<std::uint8_t> out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<std::uint8_t>(utf8[i]);
    std::size_t length = lead < 0x80           ? 1
                         : (lead >> 5) == 0x6  ? 2
                         : (lead >> 4) == 0xE  ? 3
                         : (lead >> 3) == 0x1E ? 4
                                               : 0;
    if (length == 0 || i + length > utf8.size()) {
      out.push_back('?');
      ++i;
      continue;
    }
    std::uint32_t codePoint = length == 1 ? lead : lead & (0x7F >> length);
    bool valid = true;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<std::uint8_t>(utf8[i + k]);
      if ((next >> 6) != 0x2) valid = false;
      codePoint = (codePoint << 6) | (next & 0x3F);
    }
    out.push_back(valid && codePoint <= 0xFF ? static_cast<std::uint8_t>(codePoint) : '?');
    i += valid ? length : 1;
  }
  return out;
}

std::string StatusUrl() {
  std::string base = engine::Settings::Get().GetString(Const::KEY_GAME_MANAGER_URL);
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + "/app-status";
}

bool NeedsUserId(std::string_view type) {
  const auto& ids = Const::REQUEST_CHECK_ID();
  return std::find(ids.begin(), ids.end(), type) != ids.end();
}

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

std::string RequestManager::GetAuthString(std::string_view username, std::string_view password) {
  std::string credentials(username);
  credentials += ':';
  credentials += password;
  return "Basic " + engine::crypto::Base64::Encode(ToLatin1(credentials));
}

std::string RequestManager::MaskTokens(const engine::json::Value& value) {
  return engine::json::Dump(Masked(value));
}

void RequestManager::PostGameManager(std::string_view type, engine::json::Value data,
                                     Delivery callback) {
  const std::string gameId = Const::GAME_ID();
  if (gameId.empty() || (NeedsUserId(type) && _userId.empty())) {
    engine::Log::Warning("Attempt to Request but UserId is Null. Type:{} Data:{}", type,
                         MaskTokens(data));
    Util::ExecuteCallback(callback, ErrorOnly(Error::Code(Error::Type::RequestNotValid)));
    return;
  }

  auto exchange = std::make_shared<Exchange>();
  exchange->Type = std::string(type);
  exchange->Data = std::move(data);
  exchange->Kind = callback ? Loading::Front : Loading::Back;
  exchange->Callback = std::move(callback);
  exchange->LoadingHeld = true;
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
    body = engine::json::Write(RequestEncryptedData{gameId, std::move(*cipher)});
  }
  // The token is the player's credential: it never reaches the log.
  engine::Log::Debug("[SEND] Raw:{} \nCypher:{}", MaskTokens(plain), body);
  Send(exchange, Const::URL_REQUEST(), std::move(body),
       GetAuthString(Const::AUTH_USERNAME(), Const::AUTH_PASSWORD()));
}

void RequestManager::PostContent(std::string_view type, Delivery callback) {
  auto exchange = std::make_shared<Exchange>();
  exchange->Type = std::string(type);
  exchange->Content = true;
  exchange->Kind = callback ? Loading::Front : Loading::Back;
  exchange->Callback = std::move(callback);
  exchange->LoadingHeld = true;
  SetActiveLoading(exchange->Kind, true);

  const FormData form{exchange->Type, "Apk", engine::Settings::Get().GetString(KEY_CONTENT_APP_ID)};
  std::string body = engine::json::Write(form, {.OmitNulls = true});
  engine::Log::Debug("[SEND] Raw:{}", body);
  Send(exchange, Const::URL_GET_CONTENT(), std::move(body),
       GetAuthString(Const::AUTH_VOSK_USERNAME(), Const::AUTH_VOSK_PASSWORD()));
}

void RequestManager::Send(const std::shared_ptr<Exchange>& exchange, std::string url,
                          std::string body, std::string authorization) {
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
    CheckError(exchange, answer, code);
    _alreadyRefreshToken = false;
    engine::Log::Debug("[RETURN] ReqType:{0} Data:{1}", exchange->Type, MaskTokens(answer));
    const Error::Scope scope = Error::GetScope(code);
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

engine::json::Value RequestManager::ReadResult(bool content, const std::string& body) {
  engine::json::FieldErrors errors;
  int32_t code = 0;
  engine::json::Value result;
  if (!content && Const::UseCypher()) {
    auto response = engine::json::Read<ResponseEncryptedData>(body, errors);
    if (!response || !errors.empty()) throw UnreadableAnswer("the answer is not a response record");
    code = response->error;
    if (response->data.empty()) {
      result = engine::json::Value::object();
    } else {
      std::optional<std::string> text =
          Encryption::DecryptAES(response->data, Const::GAME_SECRET());
      if (!text) throw UnreadableAnswer("the answer's data does not decipher");
      std::optional<engine::json::Value> parsed = engine::json::Parse(*text, errors);
      if (!parsed) throw UnreadableAnswer("the answer's data is not JSON");
      result = std::move(*parsed);
    }
  } else {
    auto response = engine::json::Read<ResponseData>(body, errors);
    if (!response || !errors.empty()) throw UnreadableAnswer("the answer is not a response record");
    code = response->error;
    result = std::move(response->data);
  }
  if (result.is_null()) result = engine::json::Value::object();
  if (!result.is_object()) throw UnreadableAnswer("the answer's data is not an object");
  result["Error"] = code;
  return result;
}

void RequestManager::CheckError(const std::shared_ptr<Exchange>& exchange,
                                const engine::json::Value& result, int32_t code) {
  const Error::Scope scope = Error::GetScope(code);
  if (scope == Error::Scope::Success) return;
  if (scope == Error::Scope::Expected) {
    // A refresh that is itself answered "expired" ends there: refreshing it
    // again would ask the same question of the same server for ever.
    if (!exchange->Content && code == Error::Code(Error::Type::TokenExpired) &&
        !_alreadyRefreshToken && exchange->Type != Const::AUTH_REFRESH_TOKEN)
      StartTokenRefresh(*exchange);
    return;
  }
  engine::Log::Warning("Unexpected error. Scope:{0} Error:{1}", Error::ScopeName(scope), code);
  HandleError(code, exchange, result);
}

void RequestManager::StartTokenRefresh(const Exchange& expired) {
  std::string type = expired.Type;
  engine::json::Value data = expired.Data;
  TokenRequestData refresh;
  DataSelf* self = DataSelf::GetInstance();
  if (self && self->Device && self->Device->ServerToken && !self->Device->ServerToken->empty())
    refresh.token = *self->Device->ServerToken;
  else
    refresh.token = _token;

  engine::Ref<RequestManager> channel(this);
  Post<TokenReturnData>(
      Const::AUTH_REFRESH_TOKEN, refresh,
      [channel, type = std::move(type), data = std::move(data)](TokenReturnData renewed) {
        RequestManager* me = channel.get();
        if (!me || renewed.Error != 0) return;
        me->_token = renewed.token;
        if (DataSelf* store = DataSelf::GetInstance(); store && store->Device) {
          store->Device->ServerToken = renewed.token;
          if (Manager* hub = Manager::GetInstance(); hub && hub->PlayerPref)
            hub->PlayerPref->SaveTable<DeviceData>(true);
        }
        me->_alreadyRefreshToken = true;
        me->PostGameManager(type, data, nullptr);
      });
}

void RequestManager::HandleError(int32_t errorType, const std::shared_ptr<Exchange>& exchange,
                                 engine::json::Value result) {
  if (exchange->Kind == Loading::Front) {
    const Error::Scope scope = Error::GetScope(errorType);
    const auto index = static_cast<std::size_t>(scope);
    if (!IsLoginSequence() || !_popupWarningDict[index]) {
      _popupWarningDict[index] = true;
      std::string_view key;
      if (scope == Error::Scope::Unexpected) key = "RequestError";
      if (scope == Error::Scope::AuthServer) key = "ServerLoginError";
      if (scope == Error::Scope::Connection) key = "NoConnection";
      Manager* hub = Manager::GetInstance();
      PopupInfo* info = !key.empty() && hub && hub->Popup ? hub->Popup->Info() : nullptr;
      if (info) {
        info->SetPhraseKey(key);
        if (scope == Error::Scope::Unexpected) {
          std::string text = Phrase::Get("Popup/RequestError");
          const std::string code = std::to_string(errorType);
          for (std::size_t at = text.find("{err}"); at != std::string::npos;
               at = text.find("{err}", at + code.size()))
            text.replace(at, 5, code);
          info->SetCustomInfoText(std::move(text));
        }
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
  if (_loginSequenceQuery) return _loginSequenceQuery();
  Manager* hub = Manager::GetInstance();
  return hub && LoginSequenceRunning(hub->Login.get());
}

void RequestManager::CanConnectToServer(std::function<void(bool)> callback) {
  auto* http = engine::runtime::HttpSystem::Current();
  if (!http) {
    engine::Log::Warning("[UNEXPECTED ERROR] Message:no HTTP client is running.");
    Util::ExecuteCallback(callback, false);
    return;
  }
  http->client().Get(StatusUrl(),
                     [callback = std::move(callback)](engine::net::HttpResult result) mutable {
                       Util::ExecuteCallback(callback, result.Ok());
                     });
}

}  // namespace Velmo
