/*
 * Exercises the privacy controls the way a player would: taps and the back key go into the null
 * input backend, and stepped frames carry them to the buttons. The results are then read from the
 * panel, the device record in memory, the store and the analytics service, which must agree. Each
 * test starts with consent already given, so the first tap on the toggle is a withdrawal. Popups
 * are observed through the static stack in PopupBase, whose last entry is the topmost. Two further
 * tests cover telling addresses from policy text and the login button's display.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/input/null/NullInput.h"
#include "engine/io/KeyValueStore.h"
#include "engine/io/Resources.h"
#include "engine/io/StoreTestDirectory.h"
#include "engine/render/Text.h"
#include "engine/runtime/Runtime.h"
#include "engine/services/IUrlOpener.h"
#include "engine/services/ServiceHub.h"
#include "engine/services/ServiceSettings.h"
#include "engine/services/local/LocalSystemServices.h"
#include "engine/services/null/NullScreenSaver.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/core/Manager.h"
#include "game/data/DataSelf.h"
#include "game/data/DataStatic.h"
#include "game/data/PlayerPrefManager.h"
#include "game/net/AnalyticsData.h"
#include "game/net/ConsentSetting.h"
#include "game/net/LoginButton.h"
#include "game/net/LoginManager.h"
#include "game/net/PopupPolicy.h"
#include "game/net/PrivacyPrefabs.h"
#include "game/scenes/Scenes.h"
#include "game/ui/PopupManager.h"
#include "game/ui/kit/Kit.h"
#include "game/ui/popup/PopupBase.h"
#include "game/ui/popup/PopupInfo.h"
#include "game/ui/popup/PopupSelection.h"
#include "support/GameFixture.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Velmo {
namespace {

namespace services = engine::services;

// The system browser of this test: it notes what it was asked to open.
class NotingBrowser : public services::IUrlOpener {
 public:
  // The list is borrowed and has to outlive the browser; the fixture owns it and shuts the service
  // hub down in TearDown, before its members are destroyed.
  explicit NotingBrowser(std::vector<std::string>* opened) : _opened(opened) {}
  // Reports success without opening anything, so the caller goes on as if a page had appeared.
  bool Open(const std::string& url) override {
    _opened->push_back(url);
    return true;
  }

 private:
  std::vector<std::string>* _opened;
};

// The hub with its popups, a stored "yes", and the privacy controls on a
// canvas, the way the options screen places them; taps go through the null
// input backend.
class ConsentTest : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    ResetForNewRun();
    InstallRuntime(_dir.Path());
    services::ServiceHub::SetSystemServices(std::make_unique<services::LocalSystemServices>(
        std::make_unique<services::NullScreenSaver>(), std::make_unique<NotingBrowser>(&_opened)));
    // Collection is held back before the hub starts; the SetConsent call below supplies the answer
    // it waits for.
    AnalyticsData::HoldUntilConsent();
    RegisterPrefabs();
    CreateEventSystem();

    _hub = Manager::GetInstance();
    // The store in the test's own directory is put in place before Initialize, so start-up does
    // not work on another one.
    _hub->PlayerPref->UseStore(std::make_shared<engine::KeyValueStore>(_dir.Path() / "store"));
    _hub->Initialize();
    DataSelf::GetInstance()->Initialize();
    DataStatic::GetInstance()->Initialize();
    _hub->LoadAsset();
    DataSelf* data = DataSelf::GetInstance();
    // Creates a fresh device record and gives it defaults before the answer is set; in the other
    // order SetDefault could overwrite the "yes". The record is changed in memory here and not
    // saved.
    data->Device.emplace();
    data->Device->SetDefault();
    data->Device->IsConsentData = true;
    // The answer goes to the login manager as well as to the record, so that analytics and the
    // panel start from the same state.
    LoginManager::SetConsent(true);

    engine::GameObject* canvas = Kit::OverlayCanvas("Options", nullptr, 10);
    // Added after the answer is in place, because the toggle shows the stored answer.
    _panel = AddPrivacyControls(canvas->transform());
    ASSERT_NE(_panel, nullptr);
    _setting = _panel->GetComponent<ConsentSetting>();
    // One frame passes before a test starts to tap the controls.
    Step();
  }

  // The engine goes down while the services are still there, then the services and resources
  // follow. The static popup and singleton state is cleared last, as it would otherwise carry over
  // into the next test.
  void TearDown() override {
    EngineFixture::TearDown();
    services::ServiceHub::Shutdown();
    engine::Resources::Reset();
    PopupBase::ResetForNewRun();
    Singleton<>::ResetQuittingForNewRun();
  }

  // The name has to be that of an existing control under the panel, because the result of Find is
  // used directly.
  engine::Button* Control(const char* name) const {
    return _panel->transform()->Find(name)->gameObject()->GetComponent<engine::Button>();
  }

  // Press and release fall in separate frames, so the event system sees a full click at the centre
  // of the button. The position is taken before the press, while the button is certain to be
  // there.
  void Tap(engine::Button* button) {
    const engine::Vec2 at = button->gameObject()->rectTransform()->worldRect().center();
    engine::NullInput::PointerDown(at.x, at.y);
    Step();
    engine::NullInput::PointerUp(at.x, at.y);
    Step();
    StepSeconds(0.5);  // the popups' animations
  }

  // Escape serves as the back key; it is held for one frame and released before the popups get
  // time to close.
  void TapBack() {
    engine::NullInput::PressKey(engine::Key::Escape);
    Step();
    engine::NullInput::ReleaseKey(engine::Key::Escape);
    StepSeconds(0.5);
  }

  // Null both when no popup is open and when the topmost one is of another type, so a single null
  // check in a test covers both.
  template <class P>
  P* Top() const {
    const auto& stack = PopupBase::PopupStack();
    return stack.empty() ? nullptr : dynamic_cast<P*>(stack.back().get());
  }

  // A player who has not answered yet counts as "no" here; Saved keeps that difference.
  bool Stored() const { return DataSelf::GetInstance()->Device->IsConsentData.value_or(false); }

  /// What the store holds, as the next launch reads it.
  std::optional<bool> Saved() const {
    // Reads the table from the store again instead of asking DataSelf. An empty optional is not
    // equal to false, so comparing the result with false passes only if a "no" is really held.
    return _hub->PlayerPref->LoadTable<DeviceData>().value_or(DeviceData{}).IsConsentData;
  }

  testing_support::StoreTestDirectory _dir;
  std::vector<std::string> _opened;
  Manager* _hub = nullptr;
  engine::GameObject* _panel = nullptr;
  ConsentSetting* _setting = nullptr;
};

TEST_F(ConsentTest, TurningCollectionOffAsksFirstAndARefusalLeavesItOn) {
  EXPECT_TRUE(_setting->ConsentToggle->IsActiveStatus) << "the panel shows the stored answer";
  Tap(Control("ConsentToggle"));
  auto* question = Top<PopupSelection>();
  ASSERT_NE(question, nullptr);
  EXPECT_NE(question->QuestionText->text().find("Stop sharing"), std::string::npos);
  EXPECT_TRUE(question->isReverse());
  // Rejecting the question means keeping consent, so the toggle, the record and the analytics
  // service must all be unchanged.
  Tap(question->RejectButton.get());
  EXPECT_TRUE(PopupBase::PopupStack().empty());
  EXPECT_TRUE(_setting->ConsentToggle->IsActiveStatus);
  EXPECT_TRUE(Stored());
  EXPECT_TRUE(services::Analytics().IsAnalyticsEnabled());

  Tap(Control("ConsentToggle"));
  ASSERT_NE(Top<PopupSelection>(), nullptr);
  Tap(Top<PopupSelection>()->ConfirmButton.get());
  EXPECT_FALSE(_setting->ConsentToggle->IsActiveStatus);
  EXPECT_FALSE(Stored());
  // The record in memory was checked one line above; this one shows that no later save is needed
  // for the "no" to survive a launch.
  EXPECT_EQ(Saved(), false) << "saved at once";
  EXPECT_FALSE(services::Analytics().IsAnalyticsEnabled());
  EXPECT_FALSE(services::Analytics().IsPerformanceReportingEnabled());

  // Capturing starts after the withdrawal, so the count of 1 at the end belongs to turning consent
  // on again.
  testing_support::LogCapture log;
  Tap(Control("ConsentToggle"));
  EXPECT_TRUE(PopupBase::PopupStack().empty()) << "turning it on needs no question";
  EXPECT_TRUE(_setting->ConsentToggle->IsActiveStatus);
  EXPECT_EQ(Saved(), true);
  EXPECT_TRUE(services::Analytics().IsDeviceStatsEnabled());
  EXPECT_EQ(log.Count("Set User Consent: True"), 1);
}

TEST_F(ConsentTest, BackClosesAPopupAboveThePanelFirstAndThenThePanel) {
  Tap(Control("ConsentToggle"));
  ASSERT_NE(Top<PopupSelection>(), nullptr);
  TapBack();
  EXPECT_TRUE(PopupBase::PopupStack().empty());
  EXPECT_TRUE(_panel->activeSelf()) << "only the popup closed";
  // Leaving the question with the back key works like a refusal: consent stays as it was.
  EXPECT_TRUE(Stored());
  TapBack();
  EXPECT_FALSE(_panel->activeSelf());
  // Back merely hides the panel, so the same object can be shown again.
  _setting->Show();
  EXPECT_TRUE(_panel->activeSelf());
}

TEST_F(ConsentTest, ThePersonalDataPageOpensOnlyAsAWebAddress) {
  // One https address with a query, followed by an empty one and two other schemes, which must end
  // in a popup instead of the browser.
  const struct {
    const char* Address;
    bool Opens;
  } cases[] = {{"https://privacy.example.com/me?id=7", true},
               {"", false},
               {"javascript:alert(1)", false},
               {"file:///etc/passwd", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Address);
    // Emptied for each row, since the browser's list keeps growing over the whole test.
    _opened.clear();
    // The panel was built once in SetUp, so this works because the address is looked up when the
    // button is tapped.
    engine::Settings::Get().Set(services::ServiceSettings::ANALYTICS_PERSONAL_DATA_URL, c.Address);
    Tap(Control("PersonalDataButton"));
    if (c.Opens) {
      // Compares the whole list: exactly one call, with the address and its query unchanged.
      EXPECT_EQ(_opened, std::vector<std::string>{c.Address});
      EXPECT_TRUE(PopupBase::PopupStack().empty());
    } else {
      EXPECT_TRUE(_opened.empty());
      auto* info = Top<PopupInfo>();
      ASSERT_NE(info, nullptr);
      EXPECT_EQ(info->TitleText->text(), "NO CONNECTION");
      // Closed again so that the next row starts with an empty stack and an uncovered button.
      Tap(info->CloseButton.get());
    }
  }
}

TEST_F(ConsentTest, APolicyThatIsALoneAddressIsToldApartFromText) {
  // Only the form is judged, not whether the address may be opened, so a javascript: address
  // counts too. Spaces and line breaks around it are ignored, while spaces inside make it text. A
  // colon alone is not enough, and "1http" fails because a scheme has to begin with a letter.
  const struct {
    const char* Content;
    bool Address;
  } cases[] = {{"https://example.com/privacy", true},
               {"  javascript:alert(1)\n", true},
               {"We keep nothing: ever.", false},
               {"Read https://example.com/privacy for more.", false},
               {"", false},
               {"1http://x", false}};
  for (const auto& c : cases)
    EXPECT_EQ(PolicyRequest::IsLoneAddress(c.Content), c.Address) << c.Content;
}

TEST_F(ConsentTest, TheLoginButtonShowsWhetherThePlatformIsConnected) {
  // A player who answered at an earlier launch.
  DataSelf* data = DataSelf::GetInstance();
  // The user is created first, then the answer is set and saved, so login finds it both in memory
  // and in the store.
  data->CreateUser("seamstress@example.com");
  data->Device->IsConsentData = true;
  _hub->PlayerPref->SaveTable<DeviceData>(true);
  engine::GameObject* go = engine::GameObject::CreateUI("LoginButton");
  // Kept inactive while the text and font sizes are assigned, because the button fills in its
  // label on activation: "LOGIN" is expected below without a frame in between.
  go->SetActive(false);
  auto* button = go->AddComponent<LoginButton>();
  button->LoginButtonText = go->AddComponent<engine::Text>();
  button->LoginFontSize = 40;
  button->ConnectedFontSize = 30;
  go->SetActive(true);
  EXPECT_EQ(button->LoginButtonText->text(), "LOGIN");
  EXPECT_EQ(button->LoginButtonText->fontSize(), 40);

  testing_support::LogCapture log;
  button->LoginButtonClicked();
  // Waits at most 120 frames and stops as soon as the sequence ends; the check after the loop
  // tells a finished login from a time-out.
  for (int i = 0; i < 120 && _hub->Login->IsLoginSequence(); ++i) Step();
  EXPECT_FALSE(_hub->Login->IsLoginSequence());
  EXPECT_TRUE(_hub->Login->IsConnectedToGooglePlayServices);
  EXPECT_EQ(button->LoginButtonText->text(), "CONNECTED");
  EXPECT_EQ(button->LoginButtonText->fontSize(), 30);
  EXPECT_EQ(log.Count("Login Complete"), 1);
  // The message is logged once for each completed part of the login, so adding or removing a part
  // changes this number.
  EXPECT_EQ(log.Count("A login sequence has been completed"), 7);
  EXPECT_TRUE(PopupBase::PopupStack().empty()) << "the stored answer is not asked again";
}

}  // namespace
}  // namespace Velmo
