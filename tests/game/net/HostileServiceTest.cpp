// The request channel against a stand-in that answers badly in every way it
// knows: each request type, with and without a callback, over real HTTPS on
// loopback.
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
#include "engine/runtime/HttpSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/core/Const.h"
#include "game/core/Manager.h"
#include "game/data/DataSelf.h"
#include "game/data/PlayerPrefManager.h"
#include "game/net/RequestData.h"
#include "game/net/RequestManager.h"
#include "game/ui/PopupManager.h"
#include "game/ui/popup/PopupInfo.h"
#include "game/ui/popup/PopupPrefabs.h"
#include "support/GameFixture.h"
#include "support/LogCapture.h"
#include "support/ServiceFaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace Velmo;
using grimsew::standin::Fault;
using Kind = RequestManager::Loading;

constexpr const char* GAME_ID = "grimsew-test";
constexpr const char* SECRET = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";
constexpr const char* USER = "player@example.com";
constexpr const char* PLATFORM_TOKEN = "platform-id-token-7f3a";
// Short for the slow fault, so it costs the suite little (that fault waits
// several times as long); roomy for the others, which answer at once, so a
// loaded test machine does not turn their answers into time-outs.
constexpr double SLOW_TIMEOUT_SECONDS = 1.5;
constexpr double TIMEOUT_SECONDS = 8.0;
constexpr double SLOW_SECONDS = 4.0;

class HostileServiceTest : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    ResetForNewRun();
    InstallGameSystems();
    RegisterPopupPrefabs();
    for (const char* path : {"Loading/FrontLoading", "Loading/BackLoading"}) {
      engine::Resources::RegisterPrefab(path, [path](engine::Transform* parent) {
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
    config.AuthPassword = Const::AUTH_PASSWORD();
    config.ContentPassword = Const::AUTH_VOSK_PASSWORD();
    config.GameId = GAME_ID;
    config.GameSecret = SECRET;
    config.SlowSeconds = SLOW_SECONDS;
    _server = std::make_unique<grimsew::standin::ServiceStandIn>(config);
    ASSERT_TRUE(_server->Start()) << _server->LastError();

    const std::string url = "https://localhost:" + std::to_string(_server->Port());
    engine::Settings::Get().Set(Const::KEY_GAME_MANAGER_URL, url);
    engine::Settings::Get().Set(Const::KEY_CONTENT_URL, url + "/");
    engine::Settings::Get().Set(Const::KEY_GAME_ID, GAME_ID);
    engine::Settings::Get().Set(Const::KEY_GAME_SECRET, SECRET);

    _hub = Manager::GetInstance();
    _hub->PlayerPref->UseStore(std::make_shared<engine::KeyValueStore>(_dir.Path() / "store"));
    _hub->Initialize();
    _hub->LoadAsset();
    DataSelf::GetInstance()->Device.emplace();
    DataSelf::GetInstance()->Device->SetDefault();
    DataSelf::GetInstance()->User = UserData(USER);
  }

  void TearDown() override {
    EngineFixture::TearDown();
    if (_server) _server->Stop();
    engine::Settings::Get().ResetOverrides();
    engine::Resources::Reset();
    PopupBase::ResetForNewRun();
    Singleton<>::ResetQuittingForNewRun();
  }

  RequestManager& Channel() { return *_hub->Request; }
  grimsew::standin::ServiceStandIn& Server() { return *_server; }

  PopupInfo* OpenInfo() {
    const auto& stack = PopupBase::PopupStack();
    if (stack.empty()) return nullptr;
    auto* info = dynamic_cast<PopupInfo*>(stack.back().get());
    return info && info->IsPopupActive() ? info : nullptr;
  }

  /// One frame, timed on the wall clock: the frame loop must never wait for
  /// the network.
  void TimedStep() {
    const auto start = std::chrono::steady_clock::now();
    Step();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    _longestFrame = std::max(_longestFrame, seconds);
    ++_frames;
  }

  /// Frames (with real time passing for the sockets) until `done` holds. An
  /// error popup that comes up is counted and closed as the player would.
  bool RunUntil(const std::function<bool()>& done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      TimedStep();
      if (PopupBase::PopupStack().size() > 1) ++_stackedPopups;
      if (PopupInfo* info = OpenInfo()) {
        ++_popupsShown;
        info->CloseButton->onClick.Invoke();
      }
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
  bool Idle() {
    return Channel().LoadingCount(Kind::Front) == 0 && Channel().LoadingCount(Kind::Back) == 0;
  }

  /// Signs in against a well-behaved server; the new token.
  std::string Login() {
    Channel().SetTimeout(TIMEOUT_SECONDS);
    Channel().Initialize(USER);
    std::optional<TokenReturnData> login;
    TokenRequestData data;
    data.token = PLATFORM_TOKEN;
    Channel().Post<TokenReturnData>(Const::AUTH_LOGIN, data,
                                    [&](TokenReturnData r) { login = std::move(r); });
    EXPECT_TRUE(RunUntil([&] { return login.has_value() && Idle(); }, 10.0));
    if (!login) return {};
    EXPECT_EQ(login->Error, 0);
    Channel().SetServerToken(login->token);
    DataSelf::GetInstance()->Device->ServerToken = login->token;
    // A player the service knows, so every profile answer has data to spoil.
    Server().SetProfile(USER, {});
    return login->token;
  }

  /// Posts a request of `type` with a callback counting into `calls` and
  /// `codes` (or without one when `calls` is null).
  void Post(std::string_view type, const std::string& token, std::vector<int32_t>* codes) {
    std::function<void(ReturnData)> callback;
    if (codes) callback = [codes](ReturnData r) { codes->push_back(r.Error); };
    if (type == Const::VELMO_POLICY) {
      Channel().Post<ReturnData>(type, callback);
    } else if (type == Const::AUTH_LOGIN || type == Const::AUTH_REFRESH_TOKEN) {
      TokenRequestData data;
      data.token = type == Const::AUTH_LOGIN ? std::string(PLATFORM_TOKEN) : token;
      Channel().Post<ReturnData>(type, data, callback);
    } else if (type == Const::USER_SET_PROFILE) {
      Channel().Post<ReturnData>(type, UserRequestSetting().SetTutorialStatus().Build(), callback);
    } else {
      Channel().Post<ReturnData>(type, std::nullopt, callback);
    }
  }

  testing_support::StoreTestDirectory _dir;
  std::unique_ptr<grimsew::standin::ServiceStandIn> _server;
  Manager* _hub = nullptr;
  double _longestFrame = 0;
  int _frames = 0;
  int _popupsShown = 0;
  int _stackedPopups = 0;
};

// What the caller hears from each fault: the code, for the request types
// the fault touches.
int32_t ExpectedCode(Fault fault, std::string_view type) {
  switch (fault) {
    case Fault::Slow:
    case Fault::ServerError:
    case Fault::DropMidAnswer:
      return 9001;
    case Fault::Truncated:
    case Fault::Garbage:
    case Fault::WrongCipher:
      return 9999;
    case Fault::TokenAlwaysExpired:
      return type == Const::USER_GET_PROFILE || type == Const::USER_SET_PROFILE ||
                     type == Const::AUTH_REFRESH_TOKEN
                 ? 3002
                 : 0;
    case Fault::None:
      break;
  }
  return 0;
}

TEST_F(HostileServiceTest, EveryRequestTypeSurvivesEveryFault) {
  testing_support::LogCapture log;
  const std::string_view types[] = {Const::AUTH_LOGIN,       Const::AUTH_REFRESH_TOKEN,
                                    Const::UTILITY_GET_TIME, Const::USER_GET_PROFILE,
                                    Const::USER_SET_PROFILE, Const::VELMO_POLICY};
  for (const Fault fault : grimsew::standin::AllFaults()) {
    for (const std::string_view type : types) {
      SCOPED_TRACE(testing_support::FaultLabel(fault) + " " + std::string(type));
      const std::string token = Login();
      ASSERT_FALSE(token.empty());
      _popupsShown = 0;
      Channel().SetTimeout(fault == Fault::Slow ? SLOW_TIMEOUT_SECONDS : TIMEOUT_SECONDS);
      const int before = Server().TotalRequests();
      std::vector<int32_t> codes;
      {
        testing_support::ScopedFault hostile(Server(), fault);
        // One caller waiting for the answer and one request nobody hears.
        Post(type, token, &codes);
        Post(type, token, nullptr);
        ASSERT_TRUE(RunUntil([&] { return !codes.empty() && Idle(); }, 20.0));
        // Whatever the channel might still send on its own has time to show.
        RunUntil([] { return false; }, 0.25);
      }
      // The caller hears exactly once, with the code the failure calls for.
      ASSERT_EQ(codes.size(), 1u);
      // Two refreshes with one token race: the server may refuse whichever
      // comes second (3001), and an error code that reads stands even when
      // the data beside it does not decipher.
      const bool secondRefreshRefused =
          fault == Fault::WrongCipher && type == Const::AUTH_REFRESH_TOKEN && codes[0] == 3001;
      if (!secondRefreshRefused) {
        EXPECT_EQ(codes[0], ExpectedCode(fault, type));
      }
      // A failure the player must hear of shows one popup; an expected code
      // or a success none; the unheard request never shows one.
      const Error::Scope scope = Error::GetScope(codes[0]);
      const bool popup = scope != Error::Scope::Success && scope != Error::Scope::Expected;
      EXPECT_EQ(_popupsShown, popup ? 1 : 0);
      EXPECT_EQ(_stackedPopups, 0);
      // Two requests sent, and at most one token refresh for each; then the
      // server hears nothing more.
      const int sent = Server().TotalRequests() - before;
      EXPECT_GE(sent, 2);
      EXPECT_LE(sent, 4);
      EXPECT_TRUE(Idle());
    }
  }
  // No frame waited for the network, however the server behaved: none took
  // as long as the shortest request time-out.
  EXPECT_LT(_longestFrame, SLOW_TIMEOUT_SECONDS);
  EXPECT_GT(_frames, 0);
  for (const std::string& secret : {std::string(SECRET), std::string(PLATFORM_TOKEN)})
    EXPECT_EQ(log.Count(secret), 0);
}

TEST_F(HostileServiceTest, RefreshAnsweredExpiredIsNotRefreshedAgain) {
  Login();
  testing_support::ScopedFault hostile(Server(), Fault::TokenAlwaysExpired);
  std::vector<int32_t> codes;
  Post(Const::USER_GET_PROFILE, "", &codes);
  ASSERT_TRUE(RunUntil([&] { return !codes.empty() && Idle(); }, 10.0));
  RunUntil([] { return false; }, 1.0);
  EXPECT_EQ(codes, std::vector<int32_t>{3002});
  // One refresh, answered expired too; no second one and no repeat.
  EXPECT_EQ(Server().RequestCount("auth.refresh_token"), 1);
  EXPECT_EQ(Server().RequestCount("user.get_user_profile"), 1);
  EXPECT_EQ(_popupsShown, 0);
}

TEST_F(HostileServiceTest, StatusCheckTellsABadServerFromAGoodOne) {
  for (const Fault fault :
       {Fault::None, Fault::ServerError, Fault::DropMidAnswer, Fault::Garbage}) {
    SCOPED_TRACE(testing_support::FaultLabel(fault));
    testing_support::ScopedFault hostile(Server(), fault);
    std::optional<bool> up;
    Channel().CanConnectToServer([&](bool ok) { up = ok; });
    ASSERT_TRUE(RunUntil([&] { return up.has_value(); }, 15.0));
    // Only the answer's status counts: a garbage body from a live server is up.
    EXPECT_EQ(*up, fault == Fault::None || fault == Fault::Garbage);
  }
}

TEST(ServiceFaultNames, EveryFaultHasANameThatReadsBack) {
  EXPECT_EQ(grimsew::standin::AllFaults().size(), 7u);
  for (const Fault fault : grimsew::standin::AllFaults()) {
    const auto name = grimsew::standin::FaultName(fault);
    EXPECT_NE(name, "none");
    EXPECT_EQ(grimsew::standin::ParseFault(name), fault) << name;
  }
  EXPECT_EQ(grimsew::standin::ParseFault("none"), Fault::None);
  EXPECT_EQ(grimsew::standin::ParseFault("flaky"), std::nullopt);
}

}  // namespace
