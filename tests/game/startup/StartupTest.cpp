// The whole start-up, headless, as the program runs it: the splash scene,
// the loading screen, the login sequence and the change to the game scene,
// from an empty data directory. Popups are answered by tapping their
// buttons through the null input backend, as a player would.
#include "ServiceStandIn.h"
#include "app/driver/GameStateView.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/input/null/NullInput.h"
#include "engine/io/KeyValueStore.h"
#include "engine/io/Resources.h"
#include "engine/io/StoreTestDirectory.h"
#include "engine/net/TestCertificates.h"
#include "engine/render/Canvas.h"
#include "engine/render/RectTransformUtility.h"
#include "engine/render/Text.h"
#include "engine/runtime/Runtime.h"
#include "engine/services/ServiceHub.h"
#include "engine/services/ServiceSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/core/Const.h"
#include "game/core/Enum.h"
#include "game/core/Manager.h"
#include "game/core/Singleton.h"
#include "game/data/DataSelf.h"
#include "game/data/Encryption.h"
#include "game/net/AnalyticsData.h"
#include "game/net/LoginButton.h"
#include "game/net/LoginManager.h"
#include "game/net/PopupPolicy.h"
#include "game/net/PrivacyPrefabs.h"
#include "game/net/RequestManager.h"
#include "game/scenes/Scenes.h"
#include "game/shell/SceneLoading.h"
#include "game/shell/SceneManager.h"
#include "game/shell/SplashScreen.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/PopupManager.h"
#include "game/ui/kit/Kit.h"
#include "game/ui/popup/PopupBase.h"
#include "game/ui/popup/PopupConsent.h"
#include "game/ui/popup/PopupInfo.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace Velmo;
namespace services = engine::services;

constexpr double FRAME = 1.0 / 60.0;
constexpr const char* GAME_ID = "grimsew-test";
constexpr const char* SECRET = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";
constexpr const char* ACCOUNT = "seamstress@example.com";

std::string LongPolicy() {
  std::string text;
  for (int i = 1; i <= 40; ++i)
    text += "Clause " + std::to_string(i) + ". We keep your stitches and nothing else.\n";
  return text;
}

// The hub once the splash has made it; looking does not make one.
Manager* ExistingHub() {
  return engine::FindObjectOfType<Manager>();
}

// What a popup showed when it opened: its title, or the question.
struct Shown {
  std::string Title;
  std::string Text;
};

// One run of the program: an engine on a manual clock with every headless
// backend, the game's prefabs and scenes, started at the splash scene. The
// data directory outlives it, as a device's does between two launches.
class GameRun {
 public:
  explicit GameRun(const std::filesystem::path& dataDir, bool realTimeFrames = false)
      : _realTime(realTimeFrames) {
    Singleton<>::ResetQuittingForNewRun();
    PopupBase::ResetForNewRun();
    engine::Settings::Get().Set("app.data_dir", dataDir.string());
    _engine = std::make_unique<engine::Engine>(std::make_unique<engine::ManualClock>());
    engine::runtime::RuntimeOptions options;
    options.headless = true;
    options.silent = true;
    options.dataDirectory = dataDir;
    engine::runtime::Install(*_engine, options);
    AnalyticsData::HoldUntilConsent();
    RegisterPrefabs();
    RegisterScenes(_engine->scenes());
    _engine->scenes().LoadScene(static_cast<int>(Enum::Scene::Splash));
  }

  ~GameRun() {
    _engine->Quit();
    _engine.reset();
    services::ServiceHub::Shutdown();
    engine::Resources::Reset();
    PopupBase::ResetForNewRun();
    Singleton<>::ResetQuittingForNewRun();
  }

  void Step() {
    // Answers from a real server arrive in real time; give them a moment.
    if (_realTime) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    _engine->StepFrame(FRAME);
    NoteOpenedPopup();
  }

  /// Steps until `done` holds; false after `seconds` of game clock.
  bool RunUntil(const std::function<bool()>& done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / FRAME); ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }

  /// The game scene's first frame that takes input: the loading screen is
  /// gone and nothing is asked.
  bool MainMenuTakesInput() const {
    const engine::SceneManager& scenes = engine::SceneManager::Current();
    if (scenes.GetActiveScene().buildIndex != static_cast<int>(Enum::Scene::Game)) return false;
    Manager* hub = Manager::GetInstance();
    if (!hub || hub->Scene->isChanging() || !hub->SceneLoading) return false;
    return !hub->SceneLoading->gameObject()->activeInHierarchy() &&
           PopupBase::PopupStack().empty() && !PopupBase::AlredyTriggerClose;
  }

  PopupBase* TopPopup() const {
    const auto& stack = PopupBase::PopupStack();
    return stack.empty() ? nullptr : stack.back().get();
  }

  /// Waits until a popup is open and settled.
  PopupBase* WaitForPopup(double seconds = 30) {
    if (!RunUntil([this] { return TopPopup() && !PopupBase::AlredyTriggerClose; }, seconds))
      return nullptr;
    return TopPopup();
  }

  void Tap(engine::Button* button) {
    ASSERT_NE(button, nullptr);
    // The button's centre on the screen, whatever its canvas scales by.
    engine::Vec2 corners[4];
    engine::RectTransformUtility::GetScreenCorners(button->gameObject()->rectTransform(), corners);
    const engine::Vec2 at = (corners[0] + corners[2]) * 0.5f;
    engine::NullInput::MovePointer(at.x, at.y);
    engine::NullInput::PointerDown(at.x, at.y);
    Step();
    engine::NullInput::PointerUp(at.x, at.y);
    Step();
  }

  /// Answers the open consent question.
  void AnswerConsent(bool yes) {
    auto* consent = dynamic_cast<PopupConsent*>(TopPopup());
    ASSERT_NE(consent, nullptr) << "the consent question is not on top";
    Tap(consent->ButtonList[yes ? 0 : 1].get());
  }

  /// Closes the open info popup with its button.
  void CloseInfo() {
    auto* info = dynamic_cast<PopupInfo*>(TopPopup());
    ASSERT_NE(info, nullptr) << "no info popup on top";
    Tap(info->CloseButton.get());
  }

  /// Answers every popup until the main menu takes input: info popups are
  /// closed, the consent question answered with `consent`.
  bool PlayThrough(bool consent, double seconds = 60) {
    for (int guard = 0; guard < 20; ++guard) {
      if (!RunUntil(
              [this] {
                return MainMenuTakesInput() || (TopPopup() && !PopupBase::AlredyTriggerClose);
              },
              seconds))
        return false;
      if (MainMenuTakesInput()) return true;
      if (dynamic_cast<PopupConsent*>(TopPopup()))
        AnswerConsent(consent);
      else if (dynamic_cast<PopupInfo*>(TopPopup()))
        CloseInfo();
      else
        return false;
    }
    return false;
  }

  const std::vector<Shown>& opened() const { return _opened; }
  engine::Engine& Engine() { return *_engine; }

 private:
  void NoteOpenedPopup() {
    PopupBase* top = TopPopup();
    if (top == _lastTop) return;
    _lastTop = top;
    if (!top) return;
    Shown shown;
    if (auto* info = dynamic_cast<PopupInfo*>(top)) {
      shown.Title = info->TitleText ? info->TitleText->text() : "";
      shown.Text = info->InfoText ? info->InfoText->text() : "";
    } else if (auto* consent = dynamic_cast<PopupConsent*>(top)) {
      shown.Title = "Consent";
      shown.Text = consent->QuestionText ? consent->QuestionText->text() : "";
    }
    _opened.push_back(std::move(shown));
  }

  std::unique_ptr<engine::Engine> _engine;
  PopupBase* _lastTop = nullptr;
  std::vector<Shown> _opened;
  bool _realTime = false;
};

class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Settings::Get().ResetOverrides();
    Const::DefineSettings();
    RequestManager::DefineSettings();
    Set(services::ServiceSettings::ACCOUNT_EMAIL, ACCOUNT);
  }
  void TearDown() override {
    if (_server) _server->Stop();
    engine::Settings::Get().ResetOverrides();
  }

  static void Set(const char* key, std::string value) {
    engine::Settings::Get().Set(key, std::move(value));
  }

  // The stand-in serving both services on one loopback port, and the
  // settings that point the game at it and trust its certificate.
  void StartServices() {
    std::filesystem::create_directories(_dir.Path() / "tls");
    auto certificates = testing_support::TestCertificates::Create(_dir.Path() / "tls", "localhost");
    ASSERT_TRUE(certificates);
    grimsew::standin::ServiceConfig config;
    config.CertFile = certificates->ServerCertFile.string();
    config.KeyFile = certificates->ServerKeyFile.string();
    config.AuthPassword = Const::AUTH_PASSWORD();
    config.ContentPassword = Const::AUTH_VOSK_PASSWORD();
    config.GameId = GAME_ID;
    config.GameSecret = SECRET;
    config.PolicyContent = LongPolicy();
    _server = std::make_unique<grimsew::standin::ServiceStandIn>(config);
    ASSERT_TRUE(_server->Start()) << _server->LastError();
    const std::string url = "https://localhost:" + std::to_string(_server->Port());
    Set(Const::KEY_GAME_MANAGER_URL, url);
    Set(Const::KEY_CONTENT_URL, url);
    Set(Const::KEY_GAME_ID, GAME_ID);
    Set(Const::KEY_GAME_SECRET, SECRET);
    Set("net.extra_ca_file", certificates->CaFile.string());
  }

  std::filesystem::path DataDir() const { return _dir.Path() / "data"; }

  // A returning player's save as the game writes it, consent answered.
  void WriteSave(const UserData& user) const {
    DeviceData device;
    device.SetDefault();
    device.IsConsentData = true;
    engine::KeyValueStore store(DataDir());
    for (const auto& [key, json] : {std::pair{"User", engine::json::Write(user)},
                                    std::pair{"Device", engine::json::Write(device)}}) {
      auto cipher = Encryption::Encrypt(json);
      ASSERT_TRUE(cipher);
      ASSERT_TRUE(store.SetString(key, cipher.Value()));
    }
    ASSERT_TRUE(store.Save());
  }

  // The profile writes the service received, oldest first.
  std::vector<nlohmann::json> ProfileWrites() const {
    std::vector<nlohmann::json> writes;
    for (const auto& request : _server->ReceivedRequests())
      if (request.value("req_type", "") == "user.set_user_profile")
        writes.push_back(request.value("data", nlohmann::json::object()));
    return writes;
  }

  testing_support::StoreTestDirectory _dir;
  std::unique_ptr<grimsew::standin::ServiceStandIn> _server;
};

TEST_F(StartupTest, OfflineFirstStartAsksForConsentOnlyAndReachesTheGameScene) {
  testing_support::LogCapture log;
  GameRun run(DataDir());
  // The splash and the start-up follow each other in their order.
  ASSERT_TRUE(run.RunUntil([] { return ExistingHub() != nullptr; }, 10));
  EXPECT_GE(run.Engine().clock().Now(), 3.5) << "the splash fades first";
  Manager* hub = ExistingHub();
  ASSERT_TRUE(
      run.RunUntil([hub] { return hub->SceneLoading && hub->Login->IsLoginSequence(); }, 5));
  EXPECT_TRUE(hub->SceneLoading->gameObject()->activeSelf()) << "the loading screen is up";

  PopupBase* first = run.WaitForPopup();
  ASSERT_NE(dynamic_cast<PopupConsent*>(first), nullptr) << "a fresh machine is asked for consent";
  EXPECT_NE(run.opened().front().Text.find("Grimsew"), std::string::npos);
  // Three tenths for the start-up, one for each of the six login steps so far.
  EXPECT_NEAR(hub->SceneLoading->maxProgress(), 0.9f, 1e-5);
  run.AnswerConsent(true);
  ASSERT_TRUE(run.RunUntil([&run] { return run.MainMenuTakesInput(); }, 30));

  // Nothing but the question was shown, and nothing reads like a failure.
  EXPECT_EQ(run.opened().size(), 1u);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0);
  const DataSelf* data = DataSelf::GetInstance();
  ASSERT_TRUE(data->User && data->Device);
  EXPECT_EQ(data->User->UserId.value_or(""), ACCOUNT);
  EXPECT_EQ(data->Device->ServerToken.value_or("?"), "") << "no service, no token";
  EXPECT_EQ(data->Device->IsConsentData, true);
  ASSERT_TRUE(data->Time);
  EXPECT_EQ(hub->Scene->CurrentScene, Enum::Scene::Game);
  EXPECT_FALSE(hub->Login->IsLoginSequence());
  EXPECT_EQ(log.Count("Set User Consent: True"), 1);
}

TEST_F(StartupTest, WithoutPlatformServicesTheirNoticeShowsAndConsentIsStillAsked) {
  Set(Const::KEY_PLAY_SERVICES, "false");
  {
    GameRun run(DataDir());
    PopupBase* first = run.WaitForPopup(20);
    ASSERT_NE(dynamic_cast<PopupInfo*>(first), nullptr);
    EXPECT_EQ(run.opened().front().Title, "NO PLAY GAMES");
    run.CloseInfo();
    // Nobody answers for the player: the question comes as on any device.
    ASSERT_NE(dynamic_cast<PopupConsent*>(run.WaitForPopup(20)), nullptr)
        << "consent is never assumed";
    run.AnswerConsent(false);
    ASSERT_TRUE(run.RunUntil([&run] { return run.MainMenuTakesInput(); }, 30));
    EXPECT_EQ(run.opened().size(), 2u);
    const DataSelf* data = DataSelf::GetInstance();
    EXPECT_EQ(data->User->UserId.value_or("?"), "");
    EXPECT_EQ(data->Device->IsConsentData, false);
    EXPECT_FALSE(services::Analytics().IsAnalyticsEnabled());
    EXPECT_FALSE(services::Analytics().IsInitialized());
  }
  // The answer is kept: the next launch shows the notice only.
  testing_support::LogCapture log;
  GameRun again(DataDir());
  ASSERT_TRUE(again.PlayThrough(true));
  ASSERT_EQ(again.opened().size(), 1u);
  EXPECT_EQ(again.opened().front().Title, "NO PLAY GAMES");
  EXPECT_EQ(DataSelf::GetInstance()->Device->IsConsentData, false);
  EXPECT_EQ(log.Count("Set User Consent: False"), 1);
}

TEST_F(StartupTest, TheConsentAnswerSurvivesARestartAndReachesTheAnalyticsSwitches) {
  {
    GameRun first(DataDir());
    ASSERT_TRUE(first.PlayThrough(false));
    EXPECT_FALSE(services::Analytics().IsInitialized()) << "no consent, no collection";
    EXPECT_FALSE(services::Analytics().IsAnalyticsEnabled());
    EXPECT_EQ(first.opened().size(), 1u);
  }
  {
    testing_support::LogCapture log;
    GameRun second(DataDir());
    ASSERT_TRUE(second.RunUntil([&second] { return second.MainMenuTakesInput(); }, 30))
        << "the stored answer is not asked again";
    EXPECT_TRUE(second.opened().empty());
    EXPECT_EQ(DataSelf::GetInstance()->Device->IsConsentData, false);
    EXPECT_EQ(log.Count("Set User Consent: False"), 1);
    EXPECT_FALSE(services::Analytics().IsDeviceStatsEnabled());
    EXPECT_FALSE(services::Analytics().IsPerformanceReportingEnabled());
  }
  {
    // A "yes" given on a fresh device is applied on the next launch too.
    std::filesystem::remove_all(DataDir());
    {
      GameRun third(DataDir());
      ASSERT_TRUE(third.PlayThrough(true));
    }
    GameRun fourth(DataDir());
    ASSERT_TRUE(fourth.RunUntil([&fourth] { return fourth.MainMenuTakesInput(); }, 30));
    EXPECT_TRUE(services::Analytics().IsInitialized());
    EXPECT_TRUE(services::Analytics().IsAnalyticsEnabled());
    EXPECT_TRUE(services::Analytics().IsDeviceStatsEnabled());
    EXPECT_TRUE(services::Analytics().IsPerformanceReportingEnabled());
  }
}

TEST_F(StartupTest, OnlineTheTokenTimeAndProfileComeFromTheServiceOverHttps) {
  ASSERT_NO_FATAL_FAILURE(StartServices());
  // A player the service has not met: its first profile read answers 2001.
  _server->SetRawReply("user.get_user_profile", R"({"error":2001,"message":"","data":""})");
  testing_support::LogCapture log;
  GameRun run(DataDir(), true);
  ASSERT_TRUE(run.PlayThrough(true));
  EXPECT_EQ(run.opened().size(), 1u) << "only the consent question";

  EXPECT_EQ(_server->RequestCount("utility.get_time"), 1);
  EXPECT_EQ(_server->RequestCount("auth.login"), 1);
  EXPECT_EQ(_server->RequestCount("user.set_user_profile"), 1);
  EXPECT_EQ(_server->RequestCount("user.get_user_profile"), 2) << "read, pushed, read back";
  const DataSelf* data = DataSelf::GetInstance();
  EXPECT_EQ(data->Device->ServerToken.value_or(""), _server->LastIssuedToken());
  EXPECT_FALSE(_server->LastIssuedToken().empty());
  EXPECT_EQ(Manager::GetInstance()->Login->serverToken(), _server->LastIssuedToken());
  EXPECT_EQ(data->User->UserId.value_or(""), ACCOUNT);
  ASSERT_TRUE(data->Time);
  EXPECT_EQ(log.Count("[CHECK SERVER DATA]"), 0);

  // The privacy controls, placed the way the options screen places them,
  // fetch the policy from the content service and show it. Their canvas
  // stands above the game scene's screens and stories, below the popups.
  // The game scene is built elsewhere; it brings its own event system.
  if (!engine::FindObjectOfType<engine::EventSystem>())
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
  engine::GameObject* canvas = Kit::OverlayCanvas("Options", nullptr, 85);
  engine::GameObject* privacy = AddPrivacyControls(canvas->transform());
  ASSERT_NE(privacy, nullptr);
  run.Tap(privacy->transform()->Find("PolicyButton")->gameObject()->GetComponent<engine::Button>());
  auto* policy = dynamic_cast<PopupPolicy*>(run.WaitForPopup(10));
  ASSERT_NE(policy, nullptr);
  EXPECT_EQ(policy->PolicyText->Text->text(), LongPolicy());
  // Far longer than its view, and still read from the first line.
  EXPECT_GT(policy->ScrollView->content()->size().y, 3 * policy->ScrollView->viewport()->size().y);
  EXPECT_FLOAT_EQ(policy->ScrollView->verticalNormalizedPosition(), 1.0f);
  EXPECT_EQ(_server->RequestCount("get_privacy"), 1);

  // A remote reads on with its down key and back up with its up key.
  engine::NullInput::PressKey(engine::Key::Down);
  for (int i = 0; i < 20; ++i) run.Step();
  engine::NullInput::ReleaseKey(engine::Key::Down);
  run.Step();
  const float read = policy->ScrollView->verticalNormalizedPosition();
  EXPECT_LT(read, 0.9f);
  EXPECT_GT(read, 0.0f);
  engine::NullInput::PressKey(engine::Key::Up);
  for (int i = 0; i < 60; ++i) run.Step();
  engine::NullInput::ReleaseKey(engine::Key::Up);
  EXPECT_FLOAT_EQ(policy->ScrollView->verticalNormalizedPosition(), 1.0f);
}

// The service misbehaves in each of these ways for the whole start-up.
struct Misbehaviour {
  const char* Name;
  std::function<void(grimsew::standin::ServiceStandIn&)> Apply;
};

TEST_F(StartupTest, AMisbehavingServiceCostsAtMostOnePopupPerScopeAndTheGameSceneIsReached) {
  const std::vector<Misbehaviour> cases = {
      {"garbage",
       [](grimsew::standin::ServiceStandIn& server) {
         for (const char* type : {"utility.get_time", "auth.login", "user.get_user_profile"})
           server.SetRawReply(type, "<html>502 Bad Gateway</html>");
       }},
      {"time-outs", [](grimsew::standin::ServiceStandIn& server) { server.SetReplyDelay(2.0); }},
  };
  ASSERT_NO_FATAL_FAILURE(StartServices());
  for (const Misbehaviour& c : cases) {
    SCOPED_TRACE(c.Name);
    std::filesystem::remove_all(DataDir());
    c.Apply(*_server);
    GameRun run(DataDir(), true);
    ASSERT_TRUE(run.RunUntil(
        [] {
          Manager* hub = ExistingHub();
          return hub && hub->Request && hub->Request->loaded();
        },
        20));
    Manager::GetInstance()->Request->SetTimeout(0.5);
    ASSERT_TRUE(run.PlayThrough(true, 60));

    // Each error popup is of a different scope; the consent question still came.
    std::vector<std::string> titles;
    int questions = 0;
    for (const Shown& shown : run.opened()) {
      if (shown.Title == "Consent")
        ++questions;
      else
        titles.push_back(shown.Title);
    }
    EXPECT_EQ(questions, 1);
    EXPECT_GE(titles.size(), 1u) << "the player hears that the server could not answer";
    for (size_t i = 0; i < titles.size(); ++i)
      for (size_t j = i + 1; j < titles.size(); ++j) EXPECT_NE(titles[i], titles[j]);
    const DataSelf* data = DataSelf::GetInstance();
    EXPECT_EQ(data->Device->ServerToken.value_or("?"), "");
    EXPECT_TRUE(data->Time) << "the device clock stands in";
    EXPECT_EQ(data->User->UserId.value_or(""), ACCOUNT) << "the local record is kept";

    // A second login from the login button meets the same faults: the
    // scopes already shown stay quiet.
    c.Apply(*_server);
    const size_t before = run.opened().size();
    engine::GameObject* go = engine::GameObject::CreateUI("LoginButton");
    auto* button = go->AddComponent<LoginButton>();
    button->LoginButtonClicked();
    Manager* hub = ExistingHub();
    ASSERT_TRUE(run.RunUntil([hub] { return !hub->Login->IsLoginSequence(); }, 30));
    EXPECT_EQ(run.opened().size(), before);
    _server->SetReplyDelay(0);
  }
}

// What the service holds for a returning player whose device has finished
// the tutorial, played 900 seconds and collected dolls.
struct ServiceHolds {
  const char* Name;
  std::function<void(grimsew::standin::ServiceStandIn&)> Arrange;
  int32_t LocalTutorial;
  int32_t TutorialAfter;
  int64_t SecondsAfter;
  // The writes that bring the service up to the device, after the login.
  size_t Writes;
};

TEST_F(StartupTest, OnlineTheServiceNeverLowersLocalProgressAndHearsWhatItLacks) {
  const std::string enciphered = [] {
    // A reply that names local progress too, all of it lower than ours.
    const std::string data =
        std::string(R"({"UserId":")") + ACCOUNT +
        R"(","TutorialStatus":0,"LastPlaySeconds":0,"ObtainedDollsId":[],"TotalMeritPoint":0,)"
        R"("GameOverCounter":0,"EndingHasBeenUnlocked":false,"EndingHasBeenShown":false,)"
        R"("FirstTimePlaying":true})";
    return R"({"error":0,"message":"","data":")" +
           grimsew::standin::EncipherEnvelope(data, SECRET) + R"("})";
  }();
  using StandIn = grimsew::standin::ServiceStandIn;
  const std::vector<ServiceHolds> cases = {
      {"behind the device",
       [](StandIn& server) {
         server.SetProfile(ACCOUNT, {.TutorialStatus = 0, .LastPlaySeconds = 100});
       },
       1, 1, 900, 1},
      {"ahead of the device",
       [](StandIn& server) {
         server.SetProfile(ACCOUNT, {.TutorialStatus = 1, .LastPlaySeconds = 2000});
       },
       0, 1, 2000, 0},
      {"a reply naming lower progress",
       [&enciphered](StandIn& server) { server.SetRawReply("user.get_user_profile", enciphered); },
       1, 1, 900, 1},
      {"a tutorial status that is none",
       [](StandIn& server) {
         server.SetProfile(ACCOUNT, {.TutorialStatus = 7, .LastPlaySeconds = 900});
       },
       1, 1, 900, 0},
      // A player it has never met is given the local profile and reads it back.
      {"no profile yet", [](StandIn&) {}, 1, 1, 900, 1},
  };
  for (const ServiceHolds& c : cases) {
    SCOPED_TRACE(c.Name);
    std::filesystem::remove_all(_dir.Path());
    ASSERT_NO_FATAL_FAILURE(StartServices());
    UserData user(ACCOUNT);
    user.FirstTimePlaying = false;
    user.TutorialStatus = c.LocalTutorial;
    user.LastPlaySeconds = 900;
    user.ObtainedDollsId = std::vector<int32_t>{2, 0, 5};
    user.TotalMeritPoint = 6;
    user.TotalPartCount = 21;
    user.HighScoreMeritPoint = 3;
    user.GameOverCounter = 4;
    user.ReviveCounter = 2;
    user.EndingHasBeenUnlocked = true;
    user.EndingHasBeenShown = true;
    ASSERT_NO_FATAL_FAILURE(WriteSave(user));
    c.Arrange(*_server);
    // Whatever the service held, the device keeps the better of the two.
    UserData expected = user;
    expected.TutorialStatus = c.TutorialAfter;
    expected.LastPlaySeconds = c.SecondsAfter;
    {
      GameRun run(DataDir(), true);
      ASSERT_TRUE(run.PlayThrough(true));
      EXPECT_TRUE(run.opened().empty()) << "nothing to ask a returning player";
      EXPECT_EQ(ExistingHub()->Tutorial->CurrentStep, TutorialManager::MULTIPLIER)
          << "no tutorial for this player";
      // The background write has its moment to go out.
      run.RunUntil([&] { return ProfileWrites().size() >= c.Writes; }, 5);
      run.RunUntil([] { return false; }, 0.5);
      const DataSelf* data = DataSelf::GetInstance();
      ASSERT_TRUE(data && data->User);
      EXPECT_EQ(*data->User, expected);
    }
    EXPECT_EQ(ProfileWrites().size(), c.Writes);
    engine::KeyValueStore store(DataDir());
    auto text = Encryption::Decrypt(store.GetString("User"));
    ASSERT_TRUE(text);
    EXPECT_EQ(engine::json::Read<UserData>(text.Value()), expected) << "and stores it";
    // The service now holds what the device has, or more.
    if (c.Writes > 0) {
      const auto profile = _server->FindProfile(ACCOUNT);
      ASSERT_TRUE(profile);
      EXPECT_EQ(profile->TutorialStatus, c.TutorialAfter);
      EXPECT_EQ(profile->LastPlaySeconds, c.SecondsAfter);
      EXPECT_EQ(ProfileWrites().back().value("UserId", ""), ACCOUNT);
    }
    _server->Stop();
    _server.reset();
  }
}

TEST_F(StartupTest, TheMainMenuSignInButtonSignsInAndThenSaysConnected) {
  ASSERT_NO_FATAL_FAILURE(StartServices());
  // A returning player (past the opening story and the tutorial, so the
  // main menu is what the game opens on) turns the platform's sign-in down
  // at start-up.
  UserData user(ACCOUNT);
  user.FirstTimePlaying = false;
  user.TutorialStatus = 1;
  ASSERT_NO_FATAL_FAILURE(WriteSave(user));
  Set(services::ServiceSettings::SIGN_IN_CANCEL, "true");
  GameRun run(DataDir(), true);
  ASSERT_TRUE(run.PlayThrough(true));
  ASSERT_EQ(run.opened().size(), 1u) << "the sign-in notice";
  EXPECT_EQ(_server->RequestCount("auth.login"), 0);
  const std::vector<LoginButton*> buttons = engine::FindObjectsOfType<LoginButton>();
  ASSERT_EQ(buttons.size(), 1u) << "the main menu's sign-in button";
  LoginButton* button = buttons.front();
  ASSERT_NE(button->LoginButtonText.get(), nullptr);
  EXPECT_EQ(button->LoginButtonText->text(), "LOGIN");
  // Either caption stays on one line between the icon and the stitched rim.
  const auto clearOfTheStitch = [button](const char* caption) {
    SCOPED_TRACE(caption);
    const engine::RectTransform* patch = button->gameObject()->rectTransform();
    const engine::RectTransform* box = button->LoginButtonText->rectTransform();
    const float half = patch->size().x / 2;
    EXPECT_GE(box->anchoredPosition().x - box->size().x / 2, -half + 100) << "over the icon";
    EXPECT_LE(box->anchoredPosition().x + box->size().x / 2, half - 30) << "over the rim";
    EXPECT_LE(button->LoginButtonText->preferredWidth(), box->size().x) << "wrapped";
  };
  clearOfTheStitch("LOGIN");

  // From the menu, later, the sign-in goes through.
  Set(services::ServiceSettings::SIGN_IN_CANCEL, "false");
  testing_support::LogCapture log;
  run.Tap(button->gameObject()->GetComponent<engine::Button>());
  Manager* hub = ExistingHub();
  ASSERT_TRUE(run.RunUntil([&] { return log.Count("Login Complete") > 0; }, 30)) << "no login ran";
  ASSERT_TRUE(run.RunUntil([&run] { return run.MainMenuTakesInput(); }, 10));
  EXPECT_EQ(run.opened().size(), 1u) << "nothing more to close";
  EXPECT_EQ(log.Count("Login Complete"), 1);
  EXPECT_TRUE(hub->Login->IsConnectedToGooglePlayServices);
  EXPECT_EQ(button->LoginButtonText->text(), "CONNECTED");
  EXPECT_EQ(button->LoginButtonText->fontSize(), button->ConnectedFontSize);
  clearOfTheStitch("CONNECTED");
  EXPECT_EQ(_server->RequestCount("auth.login"), 1);
  EXPECT_FALSE(_server->LastIssuedToken().empty());
  EXPECT_EQ(DataSelf::GetInstance()->Device->ServerToken.value_or(""), _server->LastIssuedToken());
}

// The state view says when the loading screen covers the screen it names,
// and a save whose ending is pending raises its notice while it still
// does: the notice waits under the loading screen (the hub's own questions
// stay above it) and is open, on top, once it lifts.
TEST_F(StartupTest, ANoticeRaisedUnderTheLoadingScreenShowsOnlyOnceItLifts) {
  UserData user(ACCOUNT);
  user.FirstTimePlaying = false;
  user.TutorialStatus = 1;
  user.ObtainedDollsId = std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6};
  user.EndingHasBeenUnlocked = true;
  user.EndingHasBeenShown = false;
  ASSERT_NO_FATAL_FAILURE(WriteSave(user));
  GameRun run(DataDir());
  const auto noticeOpen = [] {
    for (const auto& popup : PopupBase::PopupStack())
      if (popup && popup->gameObject()->name() == "PopupPreClosingStory") return true;
    return false;
  };
  ASSERT_TRUE(run.RunUntil(noticeOpen, 60)) << "the pending ending's notice";
  Manager* hub = ExistingHub();
  ASSERT_TRUE(hub && hub->SceneLoading);
  ASSERT_TRUE(hub->SceneLoading->gameObject()->activeInHierarchy()) << "loaded already";
  const app::GameState covered = app::ReadGameState();
  EXPECT_TRUE(covered.LoadingShown);
  EXPECT_EQ(covered.Screen, "MainMenu");

  const auto orderOf = [](const char* name) {
    for (const engine::Canvas* canvas : engine::FindObjectsOfType<engine::Canvas>(true))
      if (canvas->gameObject()->name() == name) return canvas->sortingOrder();
    ADD_FAILURE() << "no canvas " << name;
    return 0;
  };
  const int loading = hub->SceneLoading->GetComponent<engine::Canvas>()->sortingOrder();
  EXPECT_LT(orderOf("GamePopupCanvas"), loading);
  ASSERT_TRUE(hub->Popup && hub->Popup->canvas());
  EXPECT_GT(hub->Popup->canvas()->GetComponent<engine::Canvas>()->sortingOrder(), loading);

  ASSERT_TRUE(
      run.RunUntil([hub] { return !hub->SceneLoading->gameObject()->activeInHierarchy(); }, 30));
  EXPECT_FALSE(app::ReadGameState().LoadingShown);
  ASSERT_TRUE(run.TopPopup());
  EXPECT_EQ(run.TopPopup()->gameObject()->name(), "PopupPreClosingStory");
}

}  // namespace
