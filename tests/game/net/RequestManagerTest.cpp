#include "game/net/RequestManager.h"

#include "ServiceStandIn.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/input/InputInstall.h"
#include "engine/io/KeyValueStore.h"
#include "engine/io/Resources.h"
#include "engine/io/StoreTestDirectory.h"
#include "engine/net/TestCertificates.h"
#include "engine/render/RenderInstall.h"
#include "engine/render/Text.h"
#include "engine/runtime/HttpSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/core/Const.h"
#include "game/core/Manager.h"
#include "game/data/DataSelf.h"
#include "game/data/PlayerPrefManager.h"
#include "game/net/ConnectionData.h"
#include "game/net/RequestData.h"
#include "game/ui/PopupManager.h"
#include "game/ui/popup/PopupInfo.h"
#include "game/ui/popup/PopupPrefabs.h"
#include "support/GameFixture.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace Velmo;
using Kind = RequestManager::Loading;

constexpr const char* GAME_ID = "grimsew-test";
constexpr const char* SECRET = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";
constexpr const char* USER = "player@example.com";
// Sent as the login's data and later searched for in the captured log, so it has to be a text that
// would not turn up there by chance.
constexpr const char* PLATFORM_TOKEN = "platform-id-token-7f3a";

// Collects what a callback was given and how often it ran.
template <class T>
struct Answer {
  // Last cannot show by itself whether the callback ran, since a default result also reads as a
  // plausible answer. The count tells not yet, once and twice apart.
  int Calls = 0;
  T Last{};
  std::function<void(T)> Callback() {
    // The returned function holds a pointer to this Answer. The Answer must stay in place, neither
    // moved nor destroyed, until the request has ended or been cancelled; the tests keep it as a
    // local that outlives their waiting.
    return [this](T result) {
      ++Calls;
      Last = std::move(result);
    };
  }
};

// The hub with its popups and busy overlays, the engine's HTTP client
// trusting a CA made for this test, and the stand-in serving both services
// on a loopback port.
class RequestChannelTest : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    ResetForNewRun();
    InstallGameSystems();
    RegisterPopupPrefabs();
    for (const char* path : {"Loading/FrontLoading", "Loading/BackLoading"}) {
      // The path is captured by value because the loop variable is gone by the time the hub asks
      // for the prefab. The string literal it points to lives for the whole program.
      engine::Resources::RegisterPrefab(path, [path](engine::Transform* parent) {
        // Overlays start hidden, as their prefabs do.
        auto* overlay = engine::GameObject::CreateUI(path, parent);
        overlay->SetActive(false);
        return overlay;
      });
    }
    LoadPhrases();

    auto certificates = testing_support::TestCertificates::Create(_dir.Path(), "localhost");
    ASSERT_TRUE(certificates);
    engine::net::HttpClientConfig http;
    http.ExtraCaFile = certificates->CaFile.string();
    Engine().AddSystem<engine::runtime::HttpSystem>(http);

    Const::DefineSettings();
    grimsew::standin::ServiceConfig config;
    config.CertFile = certificates->ServerCertFile.string();
    config.KeyFile = certificates->ServerKeyFile.string();
    // The server takes its own copy of both passwords here. A test that later changes a password
    // setting changes only the game's side, and that mismatch is how the tests provoke a rejected
    // authorization.
    config.AuthPassword = Const::AUTH_PASSWORD();
    config.ContentPassword = Const::AUTH_VOSK_PASSWORD();
    config.GameId = GAME_ID;
    config.GameSecret = SECRET;
    _server = std::make_unique<grimsew::standin::ServiceStandIn>(config);
    ASSERT_TRUE(_server->Start()) << _server->LastError();

    // The port is known only once the server has started, so the addresses cannot be set any
    // earlier. They are in place before the hub is initialized below.
    const std::string url = "https://localhost:" + std::to_string(_server->Port());
    Set(Const::KEY_GAME_MANAGER_URL, url);
    Set(Const::KEY_CONTENT_URL, url + "/");
    Set(Const::KEY_GAME_ID, GAME_ID);
    Set(Const::KEY_GAME_SECRET, SECRET);

    _hub = Manager::GetInstance();
    // The store is swapped in before Initialize, so the hub's saved tables land in this test's own
    // directory and nothing carries over from another run.
    _hub->PlayerPref->UseStore(std::make_shared<engine::KeyValueStore>(_dir.Path() / "store"));
    _hub->Initialize();
    _hub->LoadAsset();
    // Login and the refresh test write and read through Device, so the record must exist before
    // any of them runs.
    DataSelf::GetInstance()->Device.emplace();
    DataSelf::GetInstance()->Device->SetDefault();
  }

  void TearDown() override {
    // The game goes down first, while the server and the settings are still there, so requests in
    // flight are cancelled before anything they rely on disappears. The shutdown test has already
    // made this call itself, so it must bear being made twice.
    EngineFixture::TearDown();
    // There is no server when SetUp stopped at a failed assertion before making one; googletest
    // still runs TearDown then. The status test stops the server early, so Stop can also run a
    // second time.
    if (_server) _server->Stop();
    engine::Settings::Get().ResetOverrides();
    engine::Resources::Reset();
    PopupBase::ResetForNewRun();
    Singleton<>::ResetQuittingForNewRun();
  }

  static void Set(const char* key, std::string value) {
    // An override lasts until it is set again or TearDown resets them all. A test that changes an
    // address or a password for one case only has to put the old value back itself.
    engine::Settings::Get().Set(key, std::move(value));
  }

  RequestManager& Channel() { return *_hub->Request; }
  grimsew::standin::ServiceStandIn& Server() { return *_server; }

  /// Steps frames (real time passes for the sockets) until `done` holds.
  bool RunUntil(const std::function<bool()>& done, double seconds = 10.0) {
    // A frame is stepped before the condition is looked at, so even a condition that already holds
    // costs one frame. With a condition that is always false this is a plain wait: 0.5 steps
    // frames for half a second and returns false. Popups are left open for the test to inspect.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      Step();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The time may run out during the sleep, just after the last frame made the condition true, so
    // it is asked once more.
    return done();
  }
  /// Until no request of either kind is in flight.
  bool RunUntilIdle(double seconds = 10.0) {
    // Idle means that the loading counters are at zero, not that the callers have been answered.
    // After a failure with a popup the channel is idle while the callback still waits for the
    // player to close it.
    return RunUntil([&] { return Idle(); }, seconds);
  }
  bool Idle() {
    return Channel().LoadingCount(Kind::Front) == 0 && Channel().LoadingCount(Kind::Back) == 0;
  }

  /// The shared info popup when it is the open popup on top.
  PopupInfo* OpenInfo() {
    const auto& stack = PopupBase::PopupStack();
    // There are three ways to get null: no popup at all, a top popup of another type, or an info
    // popup still on the stack that is no longer active. Callers therefore have to check before
    // they use the result.
    if (stack.empty()) return nullptr;
    auto* info = dynamic_cast<PopupInfo*>(stack.back().get());
    return info && info->IsPopupActive() ? info : nullptr;
  }
  /// The player closes the popup on top.
  void CloseInfo() {
    PopupInfo* info = OpenInfo();
    // A fatal assertion leaves only this helper, not the test that called it. The test goes on
    // with its remaining checks, and the failure is still recorded.
    ASSERT_NE(info, nullptr);
    info->CloseButton->onClick.Invoke();
  }

  /// Signs in: the channel knows the player and holds a fresh server token,
  /// which the device record keeps too.
  std::string Login() {
    // The user id has to be known first: without it the channel refuses a login request on the
    // spot with 9002 and sends nothing.
    Channel().Initialize(USER);
    Answer<TokenReturnData> login;
    TokenRequestData data;
    data.token = PLATFORM_TOKEN;
    Channel().Post<TokenReturnData>(Const::AUTH_LOGIN, data, login.Callback());
    // This is an EXPECT because a function that returns a value cannot use googletest's fatal
    // assertions. If no answer comes, Last keeps its defaults and the checks below fail too.
    EXPECT_TRUE(RunUntil([&] { return login.Calls > 0; }));
    EXPECT_EQ(login.Last.Error, 0);
    // The token goes to two places, the channel that sends it and the device record that is saved.
    // The refresh test checks that both move on together.
    Channel().SetServerToken(login.Last.token);
    DataSelf::GetInstance()->Device->ServerToken = login.Last.token;
    return login.Last.token;
  }

  /// The answer of the stand-in to a body posted as it stands, with the
  /// game-manager service's authorization.
  engine::net::HttpResult PostRaw(std::string body, const std::string& path = "/api/v2/request") {
    std::optional<engine::net::HttpResult> answer;
    // The body goes straight to the engine's HTTP client, past RequestManager, so it can be
    // malformed in ways the game would not produce. The path selects the credentials: the v2 path
    // belongs to the game manager, and other paths get the content service's.
    engine::runtime::HttpSystem::Current()->client().Post(
        "https://localhost:" + std::to_string(Server().Port()) + path, std::move(body),
        {{"Authorization",
          grimsew::standin::BasicAuthorization(
              path == "/api/v2/request" ? "GameManager" : "Velmogames",
              path == "/api/v2/request" ? Const::AUTH_PASSWORD() : Const::AUTH_VOSK_PASSWORD())}},
        [&](engine::net::HttpResult result) { answer = std::move(result); }, 10.0);
    EXPECT_TRUE(RunUntil([&] { return answer.has_value(); }));
    // An empty result stands in for a missing answer, so the caller's checks on status and error
    // fail instead of reading an optional without a value.
    return answer.value_or(engine::net::HttpResult{});
  }
  /// A game-manager answer whose data is `json` enciphered as the service does.
  static std::string Enciphered(int error, const std::string& json) {
    // Enciphered(0, "{}") gives {"error":0,"message":"","data":"..."} with the cipher text in
    // place of the dots. That text is put between the quotes as it is, so it must contain nothing
    // JSON would have to escape.
    return R"({"error":)" + std::to_string(error) + R"(,"message":"","data":")" +
           grimsew::standin::EncipherEnvelope(json, SECRET) + R"("})";
  }

  // Declared before the server and so destroyed after it: the certificate files the server was
  // configured with lie in this directory, and so does the hub's store.
  testing_support::StoreTestDirectory _dir;
  std::unique_ptr<grimsew::standin::ServiceStandIn> _server;
  // Borrowed from Manager::GetInstance and not owned. It is null until SetUp gets that far and
  // must not be used once the engine has been torn down.
  Manager* _hub = nullptr;
};

// Sends a request whose body comes in chunks, as a hand-written client
// over TLS would, until the server answers or `total` bytes are sent; the
// answer's status line, or empty when none came.
std::string PostChunked(int port, std::size_t total) {
  // The server may close while chunks are still going out.
  signal(SIGPIPE, SIG_IGN);
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return {};
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string status;
  SSL_CTX* context = SSL_CTX_new(TLS_client_method());
  SSL* ssl = context ? SSL_new(context) : nullptr;
  // The conditions run left to right and stop at the first failure, which leaves the status empty
  // and goes straight to the clean-up. The host name has to be set before SSL_connect, because it
  // travels in the first message of the handshake.
  if (ssl && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      SSL_set_fd(ssl, fd) == 1 && SSL_set_tlsext_host_name(ssl, "localhost") == 1 &&
      SSL_connect(ssl) == 1) {
    // Between chunks the client looks for an answer without waiting long:
    // a read gives up after a moment, and the sending goes on.
    const timeval moment{0, 20000};
    // The limit is 20000 microseconds, or 20 ms for each read. It is set only after the handshake,
    // so that the handshake itself is not cut short by it.
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &moment, sizeof moment);
    char buffer[512];
    // False means nothing to read yet, a closed connection or an error; the loops below treat them
    // alike. Only the first line of the answer is kept, for example "HTTP/1.1 413 ..." without its
    // line end.
    auto answer = [&] {
      const int n = SSL_read(ssl, buffer, sizeof buffer - 1);
      if (n <= 0) return false;
      const std::string text(buffer, static_cast<std::size_t>(n));
      status = text.substr(0, text.find("\r\n"));
      return true;
    };
    // There is no Content-Length, so the server cannot judge the size from the head and has to
    // count what arrives.
    const std::string head =
        "POST /api/v2/request HTTP/1.1\r\nHost: localhost\r\nAuthorization: " +
        grimsew::standin::BasicAuthorization("GameManager", Const::AUTH_PASSWORD()) +
        "\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n";
    // Chunk sizes are written in hexadecimal: 4000 stands for 0x4000, or 16384 bytes, all of them
    // spaces. A total of 64 MiB would take 4096 such chunks.
    const std::string chunk = "4000\r\n" + std::string(0x4000, ' ') + "\r\n";
    bool ok = SSL_write(ssl, head.data(), static_cast<int>(head.size())) > 0;
    // An answer is looked for before each chunk, so the sending ends soon after the server
    // refuses. A failed write ends it as well, since the server may already have closed its side.
    for (std::size_t sent = 0; ok && sent < total && !answer(); sent += 0x4000)
      ok = SSL_write(ssl, chunk.data(), static_cast<int>(chunk.size())) > 0;
    // The closing chunk of size zero ends the body. It is sent only when every write went through
    // and no answer has come, because otherwise there is no request left to finish.
    if (status.empty() && ok) SSL_write(ssl, "0\r\n\r\n", 5);
    // This also runs after a failed write, to pick up an answer sent just before the connection
    // closed. At 20 ms a read, 250 tries make about five seconds.
    for (int tries = 0; status.empty() && tries < 250 && !answer(); ++tries) {
    }
  }
  // Freeing the SSL object does not close a descriptor given to it with SSL_set_fd, so the socket
  // is closed separately at the end, whichever step failed.
  if (ssl) SSL_free(ssl);
  if (context) SSL_CTX_free(context);
  close(fd);
  return status;
}

TEST(RequestErrorScope, EveryCodeHasTheScopeOfItsTable) {
  using S = Error::Scope;
  // The scope decides how a failure travels: Expected codes go straight to the caller, while the
  // others can open a popup first. The last three rows are codes without an entry of their own,
  // which fall back to Unexpected. 3003 lies right after two known codes, and 2501 differs from
  // its neighbours, so a rule by number range would not pass.
  const struct {
    int32_t Code;
    S Scope;
  } cases[] = {
      {0, S::Success},       {1001, S::Unexpected}, {1002, S::Unexpected}, {1003, S::Unexpected},
      {1004, S::Unexpected}, {1005, S::Unexpected}, {1901, S::Unexpected}, {2001, S::Expected},
      {2002, S::Expected},   {2501, S::Unexpected}, {2502, S::Expected},   {2503, S::Expected},
      {2504, S::Expected},   {2505, S::Expected},   {2506, S::Expected},   {3001, S::AuthServer},
      {3002, S::Expected},   {9001, S::Connection}, {9002, S::Connection}, {9999, S::Unexpected},
      {42, S::Unexpected},   {-1, S::Unexpected},   {3003, S::Unexpected}};
  for (const auto& c : cases) EXPECT_EQ(Error::GetScope(c.Code), c.Scope) << c.Code;
}

TEST(RequestAuthorization, BasicValueIsBase64OfUserAndPasswordInLatin1) {
  EXPECT_EQ(RequestManager::GetAuthString("GameManager", "%3Tq8Zw1Bn#Y5hK2cs"),
            grimsew::standin::BasicAuthorization("GameManager", "%3Tq8Zw1Bn#Y5hK2cs"));
  // The check above compares two implementations, which could share a mistake. This one pins the
  // result to a fixed text.
  EXPECT_EQ(RequestManager::GetAuthString("Velmogames", "qelto457"),
            "Basic VmVsbW9nYW1lczpxZWx0bzQ1Nw==");
  // "é" is one byte (0xE9) in ISO-8859-1; a character outside it becomes "?".
  EXPECT_EQ(RequestManager::GetAuthString("\xC3\xA9", "\xE2\x82\xAC"), "Basic 6To/");
}

TEST(RequestLogging, TokensAreMaskedAtEveryDepth) {
  // The tokens sit at the top level, in a nested object and in an object inside an array. The
  // checks below also want the other members left readable, so masking by dropping whole branches
  // would fail.
  const auto json = engine::json::Value::parse(
      R"({"req_type":"auth.login","token":"abc","data":{"token":"def","n":1},"list":[{"token":"x"}]})");
  const std::string masked = RequestManager::MaskTokens(json);
  EXPECT_EQ(masked.find("abc"), std::string::npos);
  EXPECT_EQ(masked.find("def"), std::string::npos);
  EXPECT_EQ(masked.find("\"x\""), std::string::npos);
  EXPECT_NE(masked.find(R"("req_type":"auth.login")"), std::string::npos);
  EXPECT_NE(masked.find(R"("n":1)"), std::string::npos);
}

TEST_F(RequestChannelTest, EveryRequestTypeSucceedsAndEachCallbackRunsOnce) {
  const std::string token = Login();
  EXPECT_FALSE(token.empty());

  Answer<TimeReturnData> time;
  Channel().Post<TimeReturnData>(Const::UTILITY_GET_TIME, std::nullopt, time.Callback());
  Answer<UserReturnData> profile;
  Channel().Post<UserReturnData>(Const::USER_GET_PROFILE, std::nullopt, profile.Callback());
  Answer<PolicyReturnData> policy;
  Channel().Post<PolicyReturnData>(Const::VELMO_POLICY, policy.Callback());
  // Three requests with callbacks hold the front overlay up together.
  EXPECT_EQ(Channel().LoadingCount(Kind::Front), 3);
  // The counters rise inside Post, before any frame has run, so the overlay is up at once. It
  // comes down only when the last of the three requests ends, whichever that is.
  EXPECT_TRUE(_hub->FrontLoading->activeSelf());
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_FALSE(_hub->FrontLoading->activeSelf());

  EXPECT_EQ(time.Calls, 1);
  EXPECT_EQ(time.Last.Error, 0);
  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  // Both clocks are this machine's, in milliseconds. 60000 allows one minute, enough for a slow
  // run but not for a timestamp given in seconds.
  EXPECT_NEAR(static_cast<double>(time.Last.timestamp), static_cast<double>(now), 60000.0);
  EXPECT_FALSE(time.Last.date_time.empty());
  // The service has not met this player: "UserNotExist" is expected, so it
  // reaches the caller without a popup.
  EXPECT_EQ(profile.Calls, 1);
  EXPECT_EQ(profile.Last.Error, 2001);
  EXPECT_EQ(policy.Calls, 1);
  EXPECT_EQ(policy.Last.Error, 0);
  EXPECT_EQ(policy.Last.name, "Privacy Policy");
  EXPECT_FALSE(policy.Last.content.empty());

  // A partial update carries only the tutorial status, and the reply shows it.
  DataSelf::GetInstance()->User = UserData(USER);
  // SetTutorialStatus takes no argument, so the value to send has to stand in the local player
  // record before the request is built.
  DataSelf::GetInstance()->User->TutorialStatus = 1;
  Answer<UserReturnData> update;
  Channel().Post<UserReturnData>(
      Const::USER_SET_PROFILE, UserRequestSetting().SetTutorialStatus().Build(), update.Callback());
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_EQ(update.Calls, 1);
  EXPECT_EQ(update.Last.Error, 0);
  EXPECT_EQ(update.Last.TutorialStatus, 1);
  // The write made the profile, which a read now finds.
  Answer<UserReturnData> again;
  Channel().Post<UserReturnData>(Const::USER_GET_PROFILE, std::nullopt, again.Callback());
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_EQ(again.Last.Error, 0);
  EXPECT_EQ(again.Last.UserId, USER);
  EXPECT_EQ(again.Last.TutorialStatus, 1);
  EXPECT_EQ(PopupBase::PopupStack().size(), 0u);
  // A few more frames give a callback that runs twice the chance to do so. Five requests were
  // posted with callbacks, so the sum below must stay at five.
  Step(5);
  EXPECT_EQ(time.Calls + profile.Calls + policy.Calls + update.Calls + again.Calls, 5);
}

TEST_F(RequestChannelTest, EnvelopeDeciphersOnTheServerAndTheTokenStaysOutOfTheLog) {
  // The capture begins before the login, since the login is the request that carries the platform
  // token.
  testing_support::LogCapture log;
  const std::string token = Login();
  Channel().Post<UserReturnData>(Const::USER_SET_PROFILE,
                                 UserRequestSetting().SetLastPlaySeconds().Build(), nullptr);
  Channel().Post<TimeReturnData>(Const::UTILITY_GET_TIME, std::nullopt, nullptr);
  ASSERT_TRUE(RunUntilIdle());

  // The order is login, profile update, time. The requests after the login carry the new server
  // token, while the login itself goes out with an empty one, as its text below shows.
  const auto received = Server().ReceivedRequests();
  ASSERT_EQ(received.size(), 3u);
  // The plain request, members in order; an unset field and absent data are left out.
  EXPECT_EQ(Server().ReceivedTexts()[0],
            std::string(R"({"req_type":"auth.login","user_id":")") + USER +
                R"(","token":"","game_id":"grimsew-test","data":{"token":")" + PLATFORM_TOKEN +
                R"("}})");
  EXPECT_EQ(received[1]["token"], token);
  EXPECT_EQ(received[1]["data"].dump(), R"({"UserId":""})");
  EXPECT_FALSE(received[2].contains("data"));

  EXPECT_EQ(log.Count("[SEND] Raw:"), 3);
  EXPECT_EQ(log.Count(" \nCypher:{\"game_id\":\"grimsew-test\",\"data\":\""), 3);
  EXPECT_EQ(log.Count("[RETURN] ReqType:utility.get_time Data:{\"timestamp\":"), 1);
  EXPECT_EQ(log.Count("\"Error\":0}"), 3);
  for (const std::string& secret :
       {std::string(PLATFORM_TOKEN), token, std::string(SECRET), Const::AUTH_PASSWORD()})
    EXPECT_EQ(log.Count(secret), 0) << secret;
}

TEST_F(RequestChannelTest, RequestsAreRefusedWithoutGameIdOrRequiredUserId) {
  testing_support::LogCapture log;
  const struct {
    const char* GameId;
    std::string_view Type;
    bool Refused;
  } cases[] = {
      {"", Const::UTILITY_GET_TIME, true},      {"", Const::AUTH_LOGIN, true},
      {GAME_ID, Const::AUTH_LOGIN, true},       {GAME_ID, Const::USER_GET_PROFILE, true},
      {GAME_ID, Const::USER_SET_PROFILE, true}, {GAME_ID, Const::UTILITY_GET_TIME, false},
  };
  for (const auto& c : cases) {
    // Initialize is never called in this test, so the channel has no user id. That is why the
    // login and the profile requests are refused even with a game id, while the time request,
    // which needs no user, goes through.
    Set(Const::KEY_GAME_ID, c.GameId);
    Answer<ReturnData> answer;
    Channel().Post<ReturnData>(c.Type, std::nullopt, answer.Callback());
    if (c.Refused) {
      // At once, before any frame, and nothing held up or sent.
      EXPECT_EQ(answer.Calls, 1) << c.Type;
      EXPECT_EQ(answer.Last.Error, 9002) << c.Type;
      EXPECT_TRUE(Idle());
    } else {
      EXPECT_EQ(answer.Calls, 0);
      ASSERT_TRUE(RunUntilIdle());
      EXPECT_EQ(answer.Calls, 1);
      EXPECT_EQ(answer.Last.Error, 0);
    }
  }
  // The two login cases each log this line, so a missing user id is reported even when the game id
  // is missing as well.
  EXPECT_EQ(log.Count("Attempt to Request but UserId is Null. Type:auth.login Data:null"), 2);
  EXPECT_EQ(Server().ReceivedRequests().size(), 1u);
  // 9002 has the Connection scope, yet no popup opens here: a request refused for a missing id
  // answers its caller directly.
  EXPECT_EQ(PopupBase::PopupStack().size(), 0u);

  // The content service needs neither.
  Set(Const::KEY_GAME_ID, "");
  Answer<PolicyReturnData> policy;
  Channel().Post<PolicyReturnData>(Const::VELMO_POLICY, policy.Callback());
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_EQ(policy.Last.Error, 0);
}

TEST_F(RequestChannelTest, WrongPasswordIsAConnectionFailureShownUntilClosed) {
  testing_support::LogCapture log;
  const struct {
    const char* PasswordKey;
    bool Content;
  } cases[] = {{Const::KEY_AUTH_PASSWORD, false}, {Const::KEY_AUTH_VOSK_PASSWORD, true}};
  for (const auto& c : cases) {
    // Only the game's copy of the password changes. The server still expects the one it was
    // configured with and answers 401.
    Set(c.PasswordKey, "not-the-password");
    Answer<ReturnData> answer;
    if (c.Content)
      Channel().Post<ReturnData>(Const::VELMO_POLICY, answer.Callback());
    else
      Channel().Post<ReturnData>(Const::UTILITY_GET_TIME, std::nullopt, answer.Callback());
    ASSERT_TRUE(RunUntilIdle());
    // The overlay is down, but the caller waits for the player to close the popup.
    EXPECT_EQ(answer.Calls, 0);
    PopupInfo* info = OpenInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->TitleText->text(), "NO CONNECTION");
    CloseInfo();
    EXPECT_EQ(answer.Calls, 1);
    EXPECT_EQ(answer.Last.Error, 9001);
    // A second click on the same button finds the callback already spent.
    info->CloseButton->onClick.Invoke();
    EXPECT_EQ(answer.Calls, 1);
    Step(30);
  }
  // One rejection for each case: the channel does not try a refused request again on its own.
  EXPECT_EQ(Server().RejectedAuthorizations(), 2);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "[NO CONNECTION] StatusCode: 401 Message:"), 2);
  EXPECT_EQ(log.Count("not-the-password"), 0);
}

TEST_F(RequestChannelTest, ExpiredTokenIsRefreshedOnceAndTheRequestRepeated) {
  const std::string oldToken = Login();
  // The channel knows nothing of this and still sends its old token, as it would after a long
  // pause in play.
  Server().ExpireIssuedTokens();
  Answer<UserReturnData> profile;
  Channel().Post<UserReturnData>(Const::USER_GET_PROFILE, std::nullopt, profile.Callback());
  // The wait asks for the second profile request as well as for idle counters, since idle alone
  // would not prove that the repeat has been sent.
  ASSERT_TRUE(
      RunUntil([&] { return Server().RequestCount("user.get_user_profile") == 2 && Idle(); }));
  Step(30);

  // The caller hears the expiry, once; the repeat runs behind it without a callback.
  EXPECT_EQ(profile.Calls, 1);
  EXPECT_EQ(profile.Last.Error, 3002);
  EXPECT_EQ(Server().RequestCount("auth.refresh_token"), 1);
  EXPECT_EQ(Server().RequestCount("user.get_user_profile"), 2);
  // The requests arrive as login, profile read, refresh and repeated read, at indexes 0 to 3. The
  // refresh carries the old token in its data, and the repeat carries the new one.
  const auto received = Server().ReceivedRequests();
  EXPECT_EQ(received[2]["data"]["token"], oldToken);
  const std::string newToken = Server().LastIssuedToken();
  EXPECT_NE(newToken, oldToken);
  EXPECT_EQ(received[3]["token"], newToken);
  EXPECT_EQ(DataSelf::GetInstance()->Device->ServerToken, newToken);
  EXPECT_EQ(PopupBase::PopupStack().size(), 0u);

  // The stored device table holds the new token as well.
  auto stored = _hub->PlayerPref->LoadTable<DeviceData>();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->ServerToken, newToken);
}

TEST_F(RequestChannelTest, RepeatAnsweredExpiredAgainStartsNoSecondRefresh) {
  Login();
  // The refresh still succeeds here and brings a new token; it is the repeated profile request
  // that is told again that its token expired. A refresh that is itself answered with the expiry
  // code is tested further down.
  Server().SetTokensAlwaysExpired(true);
  Answer<UserReturnData> profile;
  Channel().Post<UserReturnData>(Const::USER_GET_PROFILE, std::nullopt, profile.Callback());
  ASSERT_TRUE(
      RunUntil([&] { return Server().RequestCount("user.get_user_profile") == 2 && Idle(); }));
  // Give a wrongly started second refresh time to show itself.
  RunUntil([] { return false; }, 0.5);
  EXPECT_EQ(profile.Calls, 1);
  EXPECT_EQ(Server().RequestCount("auth.refresh_token"), 1);
  EXPECT_EQ(Server().RequestCount("user.get_user_profile"), 2);

  // The next expired answer may refresh again.
  Answer<UserReturnData> again;
  Channel().Post<UserReturnData>(Const::USER_GET_PROFILE, std::nullopt, again.Callback());
  // The counts run on from the first round. Each post costs two profile requests and one refresh,
  // so after two posts the server has seen four and two.
  ASSERT_TRUE(
      RunUntil([&] { return Server().RequestCount("user.get_user_profile") == 4 && Idle(); }));
  EXPECT_EQ(again.Calls, 1);
  EXPECT_EQ(Server().RequestCount("auth.refresh_token"), 2);
}

TEST_F(RequestChannelTest, RefusedConnectionAndTimeOutAreConnectionFailures) {
  testing_support::LogCapture log;
  // A bound socket that never listens refuses every connection.
  const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(socket, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port is left at zero, so the system picks a free one, and getsockname reads it back below.
  // The socket stays bound until after the loop, which keeps any other program from taking the
  // port and answering.
  ASSERT_EQ(::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  socklen_t length = sizeof address;
  ASSERT_EQ(::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length), 0);
  const std::string closed = "https://localhost:" + std::to_string(ntohs(address.sin_port));

  for (bool timeOut : {false, true}) {
    if (timeOut) {
      Set(Const::KEY_GAME_MANAGER_URL, "https://localhost:" + std::to_string(Server().Port()));
      // The server waits five seconds and the client gives up after half a second, so the time-out
      // comes first by a wide margin.
      Server().SetReplyDelay(5.0);
      Channel().SetTimeout(0.5);
    } else {
      Set(Const::KEY_GAME_MANAGER_URL, closed);
    }
    Answer<TimeReturnData> time;
    Channel().Post<TimeReturnData>(Const::UTILITY_GET_TIME, std::nullopt, time.Callback());
    ASSERT_TRUE(RunUntilIdle());
    PopupInfo* info = OpenInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->TitleText->text(), "NO CONNECTION");
    CloseInfo();
    EXPECT_EQ(time.Calls, 1);
    EXPECT_EQ(time.Last.Error, 9001);
    Step(30);
  }
  ::close(socket);
  Server().SetReplyDelay(0);
  // Outside the login sequence every failure shows its popup.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "[NO CONNECTION] StatusCode: 0 Message:"), 2);
  EXPECT_TRUE(Channel().PopupWarningShown(Error::Scope::Connection));
}

TEST_F(RequestChannelTest, UnreadableAnswersAndServerFailuresAreShownWithTheirCode) {
  Login();
  testing_support::LogCapture log;
  // The rows fail at different depths: text that is not JSON, data that does not decipher, an
  // error member that is not a number, a type the service does not know, and readable codes in
  // other scopes. The first three have no code to report and become 9999; the rest keep the code
  // they were sent.
  const struct {
    const char* Raw;  // null: the service's own answer
    std::string_view Type;
    int32_t Code;
    const char* Title;
  } cases[] = {
      {"not json at all", Const::UTILITY_GET_TIME, 9999, "SOMETHING WENT WRONG"},
      {R"({"error":0,"message":"","data":"00:11"})", Const::UTILITY_GET_TIME, 9999,
       "SOMETHING WENT WRONG"},
      {R"({"error":"zero","message":"","data":""})", Const::UTILITY_GET_TIME, 9999,
       "SOMETHING WENT WRONG"},
      {nullptr, "shop.buy_item", 1003, "SOMETHING WENT WRONG"},
      {R"({"error":3001,"message":"","data":""})", Const::USER_GET_PROFILE, 3001, "SIGN-IN FAILED"},
      {R"({"error":7777,"message":"","data":""})", Const::USER_GET_PROFILE, 7777,
       "SOMETHING WENT WRONG"},
  };
  for (const auto& c : cases) {
    if (c.Raw) Server().SetRawReply(std::string(c.Type), c.Raw);
    Answer<ReturnData> answer;
    Channel().Post<ReturnData>(c.Type, std::nullopt, answer.Callback());
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(answer.Calls, 0) << c.Type;
    PopupInfo* info = OpenInfo();
    ASSERT_NE(info, nullptr) << c.Type;
    EXPECT_EQ(info->TitleText->text(), c.Title);
    // The sign-in message does not quote its code, so for 3001 the test asks only that there is
    // some text.
    if (c.Code != 3001) {
      EXPECT_NE(info->InfoText->text().find("(error " + std::to_string(c.Code) + ")"),
                std::string::npos)
          << info->InfoText->text();
    } else {
      EXPECT_FALSE(info->InfoText->text().empty());
    }
    CloseInfo();
    EXPECT_EQ(answer.Calls, 1);
    EXPECT_EQ(answer.Last.Error, c.Code);
    Step(30);
  }
  // Three warnings for the three unreadable answers. The three answers with a readable code are
  // logged with their scope instead, one line each, which accounts for all six cases.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "[UNEXPECTED ERROR] Message:"), 3);
  EXPECT_EQ(log.Count("Unexpected error. Scope:Unexpected Error:1003"), 1);
  EXPECT_EQ(log.Count("Unexpected error. Scope:AuthServer Error:3001"), 1);
  EXPECT_EQ(log.Count("Unexpected error. Scope:Unexpected Error:7777"), 1);
}

TEST_F(RequestChannelTest, ExpectedCodeAndEmptyDataReachTheCallerAtOnce) {
  Login();
  Server().SetRawReply("user.get_user_profile", R"({"error":2001,"message":"","data":""})");
  Answer<UserReturnData> profile;
  Channel().Post<UserReturnData>(Const::USER_GET_PROFILE, std::nullopt, profile.Callback());
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_EQ(profile.Calls, 1);
  EXPECT_EQ(profile.Last.Error, 2001);
  // Empty data with an error code leaves the result at its defaults and does not turn 2001 into a
  // reading failure.
  EXPECT_EQ(profile.Last.UserId, "");
  EXPECT_EQ(PopupBase::PopupStack().size(), 0u);
}

TEST_F(RequestChannelTest, CallbackThatThrowsIsReportedOnceAsUnexpected) {
  testing_support::LogCapture log;
  int calls = 0;
  Channel().Post<TimeReturnData>(Const::UTILITY_GET_TIME, std::nullopt, [&](TimeReturnData) {
    ++calls;
    // The channel catches this and reports it like any other unexpected failure. The popup that
    // follows must not lead back to the same callback, or closing it would throw again; the count
    // after CloseInfo checks that.
    throw std::runtime_error("caller broke");
  });
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(log.Count("[UNEXPECTED ERROR] Message:caller broke."), 1);
  ASSERT_NE(OpenInfo(), nullptr);
  CloseInfo();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Channel().LoadingCount(Kind::Front), 0);
}

TEST_F(RequestChannelTest, RequestsWithoutCallbackUseTheBackIndicatorAndStayQuiet) {
  // This spoils only the game-manager password. Of the two requests below one fails and one
  // succeeds, which is why a single rejection is counted at the end.
  Set(Const::KEY_AUTH_PASSWORD, "wrong");
  Channel().Post<TimeReturnData>(Const::UTILITY_GET_TIME, std::nullopt, nullptr);
  Channel().Post<PolicyReturnData>(Const::VELMO_POLICY, nullptr);
  EXPECT_EQ(Channel().LoadingCount(Kind::Back), 2);
  EXPECT_EQ(Channel().LoadingCount(Kind::Front), 0);
  ASSERT_TRUE(Channel().backLoading());
  EXPECT_TRUE(Channel().backLoading()->activeSelf());
  EXPECT_FALSE(_hub->FrontLoading->activeSelf());
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_FALSE(Channel().backLoading()->activeSelf());
  EXPECT_EQ(PopupBase::PopupStack().size(), 0u);
  EXPECT_EQ(Server().RejectedAuthorizations(), 1);
}

TEST_F(RequestChannelTest, DuringTheLoginEachScopeShowsItsPopupOnce) {
  bool login = true;
  // The query refers to the local variable, so switching it off further down changes how the
  // channel treats the next failure, with no need to register anything again.
  Channel().SetLoginSequenceQuery([&] { return login; });
  const std::string password = Const::AUTH_PASSWORD();
  Set(Const::KEY_AUTH_PASSWORD, "wrong");
  std::vector<int> errors;
  const auto post = [&] {
    Channel().Post<ReturnData>(Const::UTILITY_GET_TIME, std::nullopt,
                               [&](ReturnData r) { errors.push_back(r.Error); });
    ASSERT_TRUE(RunUntilIdle());
  };

  post();
  EXPECT_TRUE(errors.empty());
  CloseInfo();
  EXPECT_EQ(errors, std::vector<int>{9001});
  Step(30);
  // The same scope again during the login: no popup, the caller hears at once.
  post();
  EXPECT_EQ(errors, (std::vector<int>{9001, 9001}));
  EXPECT_EQ(OpenInfo(), nullptr);
  // Another scope still gets its first popup.
  Set(Const::KEY_AUTH_PASSWORD, password);
  // With the right password restored the request gets through, and the unreadable reply fails with
  // 9999. That has the Unexpected scope, which has not used up its one popup.
  Server().SetRawReply("utility.get_time", "garbage");
  post();
  ASSERT_NE(OpenInfo(), nullptr);
  CloseInfo();
  EXPECT_EQ(errors, (std::vector<int>{9001, 9001, 9999}));
  Step(30);
  // Outside the login every failure shows its popup again.
  login = false;
  Set(Const::KEY_AUTH_PASSWORD, "wrong");
  post();
  // Still three: the new failure waits behind its popup again instead of reaching the caller at
  // once, as the second one did during the login.
  EXPECT_EQ(errors.size(), 3u);
  CloseInfo();
  EXPECT_EQ(errors.back(), 9001);
}

TEST_F(RequestChannelTest, OverlappingSuccessAndFailureEndWithBothCountersAtZero) {
  Set(Const::KEY_AUTH_VOSK_PASSWORD, "wrong");
  Answer<TimeReturnData> time;
  Answer<PolicyReturnData> policy;
  Channel().Post<TimeReturnData>(Const::UTILITY_GET_TIME, std::nullopt, time.Callback());
  Channel().Post<PolicyReturnData>(Const::VELMO_POLICY, policy.Callback());
  Channel().Post<TimeReturnData>(Const::UTILITY_GET_TIME, std::nullopt, nullptr);
  EXPECT_EQ(Channel().LoadingCount(Kind::Front), 2);
  EXPECT_EQ(Channel().LoadingCount(Kind::Back), 1);
  ASSERT_TRUE(RunUntil([&] { return time.Calls == 1; }));
  // The policy request failed, but its open popup does not hold the counter. The overlay goes down
  // as soon as the network part is over, before the player has closed anything.
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_FALSE(_hub->FrontLoading->activeSelf());
  EXPECT_FALSE(Channel().backLoading()->activeSelf());
  CloseInfo();
  EXPECT_EQ(policy.Calls, 1);
  EXPECT_EQ(policy.Last.Error, 9001);
  EXPECT_EQ(Channel().LoadingCount(Kind::Front), 0);
  EXPECT_EQ(Channel().LoadingCount(Kind::Back), 0);
}

TEST_F(RequestChannelTest, RequestInFlightAtShutdownEndsQuietly) {
  Server().SetReplyDelay(5.0);
  Answer<TimeReturnData> time;
  Channel().Post<TimeReturnData>(Const::UTILITY_GET_TIME, std::nullopt, time.Callback());
  // The frames let the exchange get under way, while the five-second delay makes sure that no
  // answer can arrive before the shutdown.
  Step(3);
  EXPECT_EQ(time.Calls, 0);
  // The shutdown cancels the exchange after the hub is gone: no callback,
  // no popup, nothing touched that no longer exists.
  EngineFixture::TearDown();
  EXPECT_EQ(time.Calls, 0);
}

TEST_F(RequestChannelTest, StatusCheckTellsWhetherTheServiceAnswers) {
  std::optional<bool> up;
  Channel().CanConnectToServer([&](bool ok) { up = ok; });
  ASSERT_TRUE(RunUntil([&] { return up.has_value(); }));
  EXPECT_TRUE(*up);

  // With the server stopped nothing accepts the connection, so the check reports false. TearDown
  // stops the server once more.
  Server().Stop();
  std::optional<bool> down;
  Channel().CanConnectToServer([&](bool ok) { down = ok; });
  ASSERT_TRUE(RunUntil([&] { return down.has_value(); }));
  EXPECT_FALSE(*down);
}

TEST_F(RequestChannelTest, ARefreshAnsweredExpiredStartsNoFurtherRefresh) {
  Login();
  Server().ExpireIssuedTokens();
  // Unlike the test with tokens that always expire, the refresh itself is told here that its token
  // expired. No new token comes, so the profile request must not be repeated.
  Server().SetRawReply("auth.refresh_token", R"({"error":3002,"message":"","data":""})");
  Answer<UserReturnData> profile;
  Channel().Post<UserReturnData>(Const::USER_GET_PROFILE, std::nullopt, profile.Callback());
  ASSERT_TRUE(RunUntil([&] { return profile.Calls > 0 && Idle(); }));
  // Give a wrongly started second refresh time to show itself.
  RunUntil([] { return false; }, 0.5);
  EXPECT_EQ(profile.Calls, 1);
  EXPECT_EQ(profile.Last.Error, 3002);
  EXPECT_EQ(Server().RequestCount("auth.refresh_token"), 1);
  EXPECT_EQ(Server().RequestCount("user.get_user_profile"), 1) << "no repeat without a new token";
  EXPECT_TRUE(Idle());
  EXPECT_FALSE(_hub->FrontLoading->activeSelf());
  EXPECT_TRUE(PopupBase::PopupStack().empty());
}

TEST_F(RequestChannelTest, OverlappingFailuresEachReachTheirCallerOnce) {
  Set(Const::KEY_AUTH_PASSWORD, "wrong");
  Answer<TimeReturnData> first;
  Answer<UserReturnData> second;
  // The profile request needs a user id or it would be refused before being sent. No login is
  // made, because with the wrong password it would fail too.
  Channel().Initialize(USER);
  Channel().Post<TimeReturnData>(Const::UTILITY_GET_TIME, std::nullopt, first.Callback());
  Channel().Post<UserReturnData>(Const::USER_GET_PROFILE, std::nullopt, second.Callback());
  ASSERT_TRUE(RunUntilIdle());
  Step(30);
  // One popup each, the later on top; each close answers its own caller.
  ASSERT_EQ(PopupBase::PopupStack().size(), 2u);
  EXPECT_EQ(first.Calls + second.Calls, 0);
  CloseInfo();
  // The two answers may arrive in either order, so the test does not say which caller the top
  // popup belongs to, only that one close answers one caller.
  EXPECT_EQ(first.Calls + second.Calls, 1);
  Step(30);
  CloseInfo();
  Step(30);
  EXPECT_EQ(first.Calls, 1);
  EXPECT_EQ(second.Calls, 1);
  EXPECT_EQ(first.Last.Error, 9001);
  EXPECT_EQ(second.Last.Error, 9001);
  EXPECT_TRUE(PopupBase::PopupStack().empty());
}

TEST_F(RequestChannelTest, TheAnswersErrorCodeStandsWhenItsOtherMembersDoNotRead) {
  Login();
  // The error member is read first and on its own. A readable code other than zero stands whatever
  // surrounds it, while zero is a success only if the data can be read too. For example, 0 with
  // null data succeeds with an empty result, but 0 with the number 42 as data becomes 9999. Codes
  // of the Success and Expected scopes go straight to the caller, and the others open a popup.
  const struct {
    std::string Raw;
    int32_t Code;
    bool Popup;
  } cases[] = {
      {R"({"error":2001,"message":null,"data":""})", 2001, false},
      {R"({"error":2001,"message":17,"data":42})", 2001, false},
      {R"({"error":2001})", 2001, false},
      {R"({"error":1004,"message":null,"data":null})", 1004, true},
      {R"({"error":1004,"message":[],"data":"not:hex"})", 1004, true},
      {R"({"error":0,"message":null,"data":null})", 0, false},
      // A success must bring data that reads.
      {R"({"error":0,"message":"","data":42})", 9999, true},
      {R"({"error":null,"message":"","data":""})", 9999, true},
      {R"({"error":2.5,"message":"","data":""})", 9999, true},
      // A result record whose fields do not read is no success.
      {Enciphered(0, R"({"UserId":"u","TutorialStatus":"abc","LastPlaySeconds":1})"), 9999, true},
      {Enciphered(0, R"({"UserId":["u"]})"), 9999, true},
      // An error answer keeps its code whatever its data holds.
      {Enciphered(2001, R"({"UserId":7})"), 2001, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Raw);
    Server().SetRawReply("user.get_user_profile", c.Raw);
    Answer<UserReturnData> profile;
    Channel().Post<UserReturnData>(Const::USER_GET_PROFILE, std::nullopt, profile.Callback());
    ASSERT_TRUE(RunUntilIdle());
    if (c.Popup) {
      ASSERT_NE(OpenInfo(), nullptr);
      EXPECT_EQ(profile.Calls, 0);
      CloseInfo();
      Step(30);
    }
    EXPECT_EQ(profile.Calls, 1);
    EXPECT_EQ(profile.Last.Error, c.Code);
    EXPECT_EQ(profile.Last.UserId, c.Code == 0 ? "" : "") << "nothing made up";
    EXPECT_EQ(OpenInfo(), nullptr);
  }
}

TEST_F(RequestChannelTest, AServerTimeThatDoesNotReadIsNoSuccess) {
  // The date beside it reads well, but one field that does not is enough to turn the whole answer
  // into 9999.
  Server().SetRawReply("utility.get_time",
                       Enciphered(0, R"({"timestamp":"abc","date_time":"2026-01-01T00:00:00Z"})"));
  Answer<TimeReturnData> time;
  Channel().Post<TimeReturnData>(Const::UTILITY_GET_TIME, std::nullopt, time.Callback());
  ASSERT_TRUE(RunUntilIdle());
  ASSERT_NE(OpenInfo(), nullptr);
  EXPECT_NE(OpenInfo()->InfoText->text().find("(error 9999)"), std::string::npos);
  CloseInfo();
  EXPECT_EQ(time.Calls, 1);
  EXPECT_EQ(time.Last.Error, 9999);
}

TEST_F(RequestChannelTest, ServiceAddressesThatAreNotHttpsSendNothing) {
  testing_support::LogCapture log;
  // A plain listener: anything the game sends would connect to it.
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // The system completes connections to a listening socket by itself, even when nobody calls
  // accept. A connection made at any time during the test would therefore still be waiting in the
  // queue at the end.
  ASSERT_EQ(::listen(listener, 4), 0);
  socklen_t length = sizeof address;
  ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
  const std::string plain = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
  Channel().SetTimeout(0.5);

  const struct {
    const char* Setting;
    bool Content;
  } cases[] = {{Const::KEY_GAME_MANAGER_URL, false}, {Const::KEY_CONTENT_URL, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Setting);
    // The address is kept and put back after the case, so that each case has only one plain
    // address at work.
    const std::string before = engine::Settings::Get().GetString(c.Setting);
    Set(c.Setting, plain);
    Answer<ReturnData> answer;
    if (c.Content)
      Channel().Post<ReturnData>(Const::VELMO_POLICY, answer.Callback());
    else
      Channel().Post<ReturnData>(Const::UTILITY_GET_TIME, std::nullopt, answer.Callback());
    ASSERT_TRUE(RunUntilIdle());
    ASSERT_NE(OpenInfo(), nullptr);
    EXPECT_EQ(OpenInfo()->TitleText->text(), "NO CONNECTION");
    CloseInfo();
    EXPECT_EQ(answer.Calls, 1);
    // The address is refused before anything is sent, hence 9002 and not 9001. Unlike a missing
    // game id, this failure does show the popup first.
    EXPECT_EQ(answer.Last.Error, 9002);
    Step(30);
    Set(c.Setting, before);
  }
  Set(Const::KEY_GAME_MANAGER_URL, plain);
  std::optional<bool> up;
  Channel().CanConnectToServer([&](bool ok) { up = ok; });
  ASSERT_TRUE(RunUntil([&] { return up.has_value(); }));
  EXPECT_FALSE(*up);

  // The listener does not block, so accept returns at once, and a negative result means that the
  // queue is empty.
  EXPECT_LT(::accept(listener, nullptr, nullptr), 0) << "nothing connected";
  ::close(listener);
  // One error line for each of the two posts and one for the status check.
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "is not an https address"), 3);
  EXPECT_EQ(log.Count(Const::AUTH_PASSWORD()), 0);
}

TEST_F(RequestChannelTest, TheStandInAnswersHostileBodiesAndStaysBounded) {
  const auto errorOf = [](const engine::net::HttpResult& result) {
    auto json = engine::json::Parse(result.Body);
    // -1 stands for a body without a readable error member, so an answer that is not proper JSON
    // fails the comparison with 1002 instead of throwing here.
    return json && json->is_object() && json->contains("error") ? (*json)["error"].get<int>() : -1;
  };
  // Ten thousand arrays nested in one another. A parser that calls itself for each level without a
  // limit could run out of stack on this.
  std::string deep(10000, '[');
  deep += std::string(10000, ']');
  const std::string deepObject = R"({"req_type":"utility.get_time","x":)" + deep + "}";
  const struct {
    std::string Body;
    const char* Path;
  } malformed[] = {
      {deep, "/api/v2/request"},
      {deepObject, "/api/v2/request"},
      {deepObject, "/api/v1/request"},
      {R"({"req_type":5,"game_id":"grimsew-test"})", "/api/v2/request"},
      {R"({"req_type":"utility.get_time","user_id":[],"game_id":"grimsew-test"})",
       "/api/v2/request"},
      {R"({"req_type":"user.set_user_profile","game_id":"grimsew-test","data":"x"})",
       "/api/v2/request"},
      {R"({"game_id":7,"data":"00:11"})", "/api/v2/request"},
      {R"({"req_type":"get_privacy","name":{},"app_id":"a"})", "/api/v1/request"},
  };
  for (const auto& c : malformed) {
    SCOPED_TRACE(c.Body.substr(0, 80));
    const engine::net::HttpResult answer = PostRaw(c.Body, c.Path);
    // A malformed request is still answered with status 200, and the refusal stands in the body as
    // 1002. Only the size limit further down uses an HTTP status.
    EXPECT_EQ(answer.Status, 200);
    EXPECT_EQ(errorOf(answer), 1002);
  }
  // A deep envelope inside the cipher is refused the same way.
  const std::string inner = R"({"game_id":"grimsew-test","data":")" +
                            grimsew::standin::EncipherEnvelope(deep, SECRET) + R"("})";
  EXPECT_EQ(errorOf(PostRaw(inner)), 1002);

  // A body above the limit is refused before it is read.
  const engine::net::HttpResult large =
      PostRaw(std::string(grimsew::standin::ServiceStandIn::MAX_BODY_BYTES + 1, ' '));
  EXPECT_EQ(large.Status, 413);
  // So is one that never says its length but comes in chunks: the reading
  // stops at the limit, long before the sender is done.
  const std::size_t received = Server().ReceivedRequests().size();
  const std::string chunked = PostChunked(Server().Port(), 64 * 1024 * 1024);
  EXPECT_NE(chunked.find(" 413 "), std::string::npos) << chunked;
  // One refusal for the body with a stated length and one for the chunked body.
  EXPECT_EQ(Server().RefusedBodies(), 2);
  EXPECT_EQ(Server().ReceivedRequests().size(), received) << "nothing of it was taken in";

  // Only the latest requests are remembered.
  const std::string request = R"({"req_type":"utility.get_time","game_id":"grimsew-test"})";
  // PostRaw waits for each answer before the next one goes out, so all of them have been handled
  // when the loop ends. The eight extra requests must have pushed out older ones.
  for (std::size_t i = 0; i < grimsew::standin::ServiceStandIn::MAX_KEPT_REQUESTS + 8; ++i)
    PostRaw(request);
  EXPECT_EQ(Server().ReceivedRequests().size(),
            grimsew::standin::ServiceStandIn::MAX_KEPT_REQUESTS);
  EXPECT_EQ(Server().ReceivedTexts().size(), grimsew::standin::ServiceStandIn::MAX_KEPT_REQUESTS);
  // And it still answers properly.
  Answer<TimeReturnData> time;
  Channel().Post<TimeReturnData>(Const::UTILITY_GET_TIME, std::nullopt, time.Callback());
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_EQ(time.Last.Error, 0);
}

TEST_F(RequestChannelTest, StandInTokensAreRandomSoNoPlayerCanGuessAnother) {
  // Tokens of one player and of the next: no two alike, and none a count or
  // another token plus one.
  std::set<std::string> tokens;
  // Each login replaces the channel's token. The set drops duplicates, so six different tokens
  // here and one for the other player are needed to reach seven.
  for (int i = 0; i < 6; ++i) tokens.insert(Login());
  const std::string other = "rival@example.com";
  Channel().Initialize(other);
  Answer<TokenReturnData> login;
  TokenRequestData data;
  data.token = PLATFORM_TOKEN;
  Channel().Post<TokenReturnData>(Const::AUTH_LOGIN, data, login.Callback());
  ASSERT_TRUE(RunUntilIdle());
  ASSERT_EQ(login.Last.Error, 0);
  tokens.insert(login.Last.token);
  EXPECT_EQ(tokens.size(), 7u);
  // The prefix and exactly 32 lower-case hexadecimal digits, matched against the whole token.
  const std::regex shape("srv-[0-9a-f]{32}");
  for (const std::string& token : tokens) EXPECT_TRUE(std::regex_match(token, shape)) << token;

  // A token of the right shape that was never issued opens nothing.
  Channel().SetServerToken("srv-" + std::string(32, '0'));
  Answer<UserReturnData> profile;
  Channel().Post<UserReturnData>(Const::USER_GET_PROFILE, std::nullopt, profile.Callback());
  // An unknown token is answered with 3001, a sign-in failure and not an expiry. It starts no
  // refresh but opens a popup, which has to be closed before the caller hears the code.
  ASSERT_TRUE(RunUntil([&] { return OpenInfo() != nullptr; }));
  CloseInfo();
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_EQ(profile.Last.Error, 3001);
}

}  // namespace
