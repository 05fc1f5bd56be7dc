/*
 * Shows one service screen over and over: an advertisement, the achievements, the leaderboard or
 * the rating dialog. Build prepares the settings, the backdrop and, for the two game service
 * screens, a local service with some results in it. The driver then checks each frame whether the
 * screen's object is in the world and, once it has been gone for a moment, asks the service to
 * open it again. Advertisement results arrive through a locked mailbox that the driver empties in
 * its update.
 */
#include "app/demos/ServicesDemo.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "engine/render/Font.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Text.h"
#include "engine/services/IAds.h"
#include "engine/services/ServiceHub.h"
#include "engine/services/ServiceSettings.h"
#include "engine/services/local/LocalGameServices.h"
#include "engine/services/screen/GameServicesScreen.h"
#include "engine/services/screen/ServiceScreen.h"
#include "engine/text/Localization.h"
#include "game/data/DataSelf.h"
#include "game/narrative/GameAchievementManager.h"
#include "game/narrative/NarrativeData.h"
#include "game/ui/kit/Kit.h"

#include <fmt/format.h>

#include <memory>
#include <mutex>
#include <string>

namespace app {
namespace {

using engine::GameObject;
using engine::services::ServiceHub;
using engine::services::ServiceSettings;

const engine::Color INK = engine::Color::FromRGBA8(0xA8, 0x9C, 0x86);
// Seconds between a screen closing and the next one opening.
constexpr double REOPEN_AFTER = 1.5;

// Chosen once per demo. It decides both which object the driver looks for and which service call
// opens it.
enum class What { Interstitial, Rewarded, Achievements, Leaderboard, Review };

// Hears the advertisement from its own thread; the demo reads it on the main thread.
class AdResults final : public engine::services::IAdsListener {
 public:
  void OnAdsReady(const std::string&) override {}
  void OnAdsError(const std::string&) override {}
  void OnAdsStart(const std::string&) override {}
  // Name and flag change under one lock, so a reader that sees the flag also sees the matching
  // name.
  void OnAdsFinish(const std::string&, engine::services::ShowResult result) override {
    std::lock_guard<std::mutex> lock(_mutex);
    _last = engine::services::ShowResultName(result);
    _finished = true;
  }
  // Takes the result out, so each is reported once. When two arrive between two frames only the
  // later one is seen. Without a new result the caller's string is left as it was.
  bool Take(std::string& last) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (!_finished) return false;
    _finished = false;
    last = _last;
    return true;
  }

 private:
  std::mutex _mutex;
  std::string _last;
  bool _finished = false;
};

class ServicesDemoDriver final : public engine::Behaviour {
 public:
  What Shows = What::Interstitial;
  std::string LeaderboardId;
  engine::Ref<engine::Text> Status;

 protected:
  void Start() override {
    auto& ads = ServiceHub::Ads();
    // Listening starts before the service is initialized, so nothing it announces from then on is
    // missed.
    ads.AddListener(&_results);
    if (!ads.IsInitialized()) ads.Initialize("1234567", true);
  }
  // The listener is a member of this component, so the service must let go of it before the
  // component is destroyed.
  void OnDestroy() override { ServiceHub::Ads().RemoveListener(&_results); }

  void Update() override {
    std::string result;
    if (_results.Take(result)) Report("The advertisement closed: " + result);
    // While the screen is up the wait is refilled each frame, so the countdown starts only when it
    // has closed.
    if (engine::World::Current().Find(ScreenName())) {
      _wait = REOPEN_AFTER;
      return;
    }
    // The wait starts at 0, so the first update tries to open at once. If Open fails, the wait
    // stays at or below 0 and the next frame tries again, which covers an advertisement that is
    // not ready yet.
    _wait -= engine::Time::unscaledDeltaTime();
    if (_wait <= 0 && Open()) _wait = REOPEN_AFTER;
  }

 private:
  // These must be the names the service screens give their objects. With another name the driver
  // would think the screen closed and ask for it again every 1.5 seconds. Both kinds of
  // advertisement share one name, and the default serves achievements and leaderboard.
  const char* ScreenName() const {
    switch (Shows) {
      case What::Interstitial:
      case What::Rewarded:
        return "HouseAdvertisement";
      case What::Review:
        return "ReviewDialog";
      default:
        return "GameServicesScreen";
    }
  }

  // True means the request was made and the wait may start again; the screen itself may appear
  // later.
  bool Open() {
    switch (Shows) {
      case What::Interstitial:
      case What::Rewarded: {
        const std::string placement = ServiceSettings::Text(
            Shows == What::Rewarded ? ServiceSettings::ADS_REWARDED_PLACEMENT
                                    : ServiceSettings::ADS_INTERSTITIAL_PLACEMENT);
        auto& ads = ServiceHub::Ads();
        if (!ads.IsReady(placement)) return false;
        ads.Show(placement);
        return true;
      }
      case What::Achievements:
        return ServiceHub::GameServices().ShowAchievementsUI();
      case What::Leaderboard:
        return ServiceHub::GameServices().ShowLeaderboardUI(LeaderboardId);
      case What::Review:
        // Two steps, each answered by a callback: the request yields the info that the launch
        // needs. True is returned without waiting for either, and the refilled wait gives the
        // dialog time to appear before another is asked for.
        ServiceHub::Review().RequestReviewFlow(
            [this](const engine::services::ReviewRequestResult& request) {
              ServiceHub::Review().LaunchReviewFlow(request.Info,
                                                    [this](engine::services::ReviewErrorCode) {
                                                      Report("The rating dialog closed");
                                                    });
            });
        return true;
    }
    return false;
  }

  void Report(const std::string& text) {
    if (Status) Status->SetText(text);
  }

  AdResults _results;
  double _wait = 0;
};

void Build(What shows) {
  // Set before the driver exists, since its Start initializes the advertisements.
  auto& settings = engine::Settings::Get();
  // Ready at once and always filled, so the demo never waits on a load.
  settings.Set(ServiceSettings::ADS_READY_DELAY, "0");
  settings.Set(ServiceSettings::ADS_FILL, "always");
  settings.Set(ServiceSettings::REVIEW_SHOW_DIALOG, "true");
  // An address that is already set is kept.
  if (settings.GetString(ServiceSettings::ACCOUNT_EMAIL).empty())
    settings.Set(ServiceSettings::ACCOUNT_EMAIL, "player@localhost");

  // The phrases the screens read.
  Velmo::DataSelf::GetInstance()->Initialize();

  GameObject* canvas = Velmo::Kit::OverlayCanvas("ServicesDemoCanvas", nullptr, 0);
  GameObject* wall = Velmo::Kit::Stretched("Wall", canvas->transform());
  // The wall stays empty when the picture cannot be loaded, and the demo works without it.
  if (auto art = engine::Resources::Load<engine::Sprite>("Sprite/screens/GalleryBackground"))
    wall->AddComponent<engine::Image>()->SetSprite(std::move(art));
  GameObject* line = Velmo::Kit::Stretched("Status", canvas->transform());
  line->rectTransform()->SetAnchors({0.06f, 0.06f}, {0.94f, 0.16f});
  auto* status = line->AddComponent<engine::Text>();
  if (auto font = engine::Resources::Load<engine::Font>("Font/Calibri")) status->SetFont(font);
  status->SetFontSize(32);
  status->SetColor(INK);
  status->SetText("Back or OK closes the screen; it opens again a moment later.");

  auto* driver = GameObject::Create("ServicesDemo")->AddComponent<ServicesDemoDriver>();
  // The driver first reads these in its update, so setting them after it is added is early enough.
  driver->Shows = shows;
  driver->Status = status;

  if (shows != What::Achievements && shows != What::Leaderboard) return;
  // This run's achievements only: the player's own record is left alone.
  ServiceHub::SetGameServices(std::make_unique<engine::services::LocalGameServices>(
      std::nullopt, std::make_unique<engine::services::GameServicesScreen>()));
  auto* achievements =
      GameObject::Create("Achievements")->AddComponent<Velmo::GameAchievementManager>();
  // If the data does not load, no targets are set and the leaderboard id stays empty.
  if (auto narrative = Velmo::NarrativeData::Load()) {
    achievements->SetTargets(narrative.Data->Achievements);
    driver->LeaderboardId = narrative.Data->Achievements.LeaderboardMeritPointId;
  }
  achievements->HandDisplayTable();
  // Two earned and a best night on the leaderboard, once the sign-in is through.
  const std::string tailor = achievements->TailorId;
  const std::string collector = achievements->DollCollectorId;
  const std::string leaderboard = driver->LeaderboardId;
  ServiceHub::GameServices().SignIn(
      engine::services::SignInPrompt::Never,
      [tailor, collector, leaderboard](const engine::services::SignInResult&) {
        // Fetched inside the callback, so the results go to the service installed at that time.
        auto& services = ServiceHub::GameServices();
        services.UnlockAchievement(tailor);
        services.UnlockAchievement(collector);
        services.ReportScore(leaderboard, 23);
      });
}

}  // namespace

void BuildAdDemo() {
  Build(What::Interstitial);
}
void BuildRewardedAdDemo() {
  Build(What::Rewarded);
}
void BuildAchievementsDemo() {
  Build(What::Achievements);
}
void BuildLeaderboardDemo() {
  Build(What::Leaderboard);
}
void BuildReviewDemo() {
  Build(What::Review);
}

}  // namespace app
