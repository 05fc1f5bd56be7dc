// How a run ends and what it leaves to the next: the revive, the game-over
// popup's connectivity check, the camera and the sound, played through the
// real game with input scripts and read through the state view.

#include "app/driver/GameRun.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Settings.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/services/ServiceSettings.h"
#include "game/audio/AudioManager.h"
#include "game/core/Const.h"
#include "game/core/Enum.h"
#include "game/core/Manager.h"
#include "game/core/Seams.h"
#include "game/gameplay/flow/GameManager.h"
#include "game/gameplay/flow/GameStatusManager.h"
#include "game/gameplay/gameover/PopupGameOver.h"
#include "game/gameplay/progress/GameDataManager.h"
#include "game/narrative/GameOptions.h"
#include "game/narrative/JumpscareManager.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace app::test {
namespace {

Velmo::PopupGameOver* GameOverPopup() {
  return dynamic_cast<Velmo::PopupGameOver*>(Flow()->PopupGameOver.get());
}

/// The game as the remote plays it, offline at once, its videos closing
/// themselves once played out.
GameRun& Offline(GameRun& run) {
  engine::Settings::Get().Set(Velmo::Const::KEY_CONNECTIVITY_CHECK_URL, "http://127.0.0.1:9");
  engine::Settings::Get().Set(engine::services::ServiceSettings::ADS_AUTO_CLOSE, "true");
  return run;
}

/// Past the jumpscare and the offline notice to the game-over popup, its
/// revive button holding the remote.
const std::string TO_THE_POPUP = R"(
  wait until popups == PopupInfo within 900
  wait 40
  press OK
  wait until popups == PopupGameOver within 120
  wait 40
  expect selected == ReviveButton
)";

const std::string REVIVE = R"(
  press OK
  wait until gameover == false within 1200
  expect revived == true
  wait until input == true within 120
)";

class RunEndTest : public GameRunTest {};

TEST_F(RunEndTest, LeavingARevivedRunThroughThePauseGivesTheNextRunItsRevive) {
  GameRun run(dir, 1, false, TV);
  Offline(run).Play(START_WITH_THE_REMOTE);
  LoseTheRun(run);
  run.Play(TO_THE_POPUP + REVIVE);
  // Back, then main menu (left of resume).
  run.Play(R"(
    press Escape
    wait until popups == PopupPause within 60
    wait 40
    press Left
    wait 4
    expect selected == ConfirmButton
    press OK
    wait until screen == MainMenu within 120
    expect revived == false
    wait until shown == 0 within 120
  )");
  // The next run's first game over offers the revive again.
  run.Play(START_WITH_THE_REMOTE);
  LoseTheRun(run);
  run.Play(TO_THE_POPUP);
}

/// A server that takes the connection and never answers: the check waits
/// for its time-out.
class SilentServer {
 public:
  SilentServer() {
    _fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (_fd < 0 || ::bind(_fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(_fd, 4) != 0 ||
        ::getsockname(_fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      return;
    _port = ntohs(address.sin_port);
  }
  ~SilentServer() {
    if (_fd >= 0) ::close(_fd);
  }
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/"; }
  bool Listening() const { return _port != 0; }

 private:
  int _fd = -1;
  int _port = 0;
};

TEST_F(RunEndTest, AnEndingAfterAJumpscareKeepsTheGameOverGateShutForThePopup) {
  SilentServer server;
  ASSERT_TRUE(server.Listening());
  GameRun run(dir, 1, false, TV);
  Offline(run);
  // The check before the popup takes its time, as on a slow network.
  engine::Settings::Get().Set(Velmo::Const::KEY_CONNECTIVITY_CHECK_URL, server.Url());
  run.Play(START_WITH_THE_REMOTE);
  // Every doll owned and the ending not yet seen: it follows the jumpscare.
  auto* story = dynamic_cast<Velmo::IGameStory*>(Flow()->GameStoryManager.get());
  ASSERT_NE(story, nullptr);
  story->SetEndingFlags(true, false, false);
  LoseTheRun(run);
  run.Play(R"(
    wait until popups == PopupPreClosingStory within 900
    wait 40
    press OK
    wait until story == PopupClosingStory:1 within 120
  )");
  for (int presses = 0; presses < 60 && !run.State().StoryPage.empty(); ++presses)
    run.Play("press OK\nwait 75\n");
  // The run is still over: Back pauses nothing while the popup is on its
  // way, and the popup comes.
  run.Play(R"(
    expect story == ""
    expect gameover == true
    expect input == false
    press Escape
    wait 30
    expect paused == false
    expect popupcount == 0
  )");
  EXPECT_TRUE(GameOverPopup()->IsCheckingConnection());
  run.Play(TO_THE_POPUP);
}

TEST_F(RunEndTest, ARunLeftDuringTheConnectivityCheckOpensNothingInTheNextRun) {
  SilentServer server;
  ASSERT_TRUE(server.Listening());
  GameRun run(dir, 1, false, TV);
  Offline(run);
  engine::Settings::Get().Set(Velmo::Const::KEY_CONNECTIVITY_CHECK_URL, server.Url());
  run.Play(START_WITH_THE_REMOTE);
  LoseTheRun(run);
  for (int frame = 0; frame < 900 && !GameOverPopup()->IsCheckingConnection(); ++frame) run.Step();
  ASSERT_TRUE(GameOverPopup()->IsCheckingConnection());
  // The run is left before the check has answered (the pause popup's main
  // menu does this).
  Flow()->ToMainMenu();
  EXPECT_FALSE(GameOverPopup()->IsCheckingConnection());
  run.Play("wait until shown == 0 within 120\n" + START_WITH_THE_REMOTE);
  // Past the check's time-out, the new run has nothing over it.
  run.Play(R"(
    wait 720
    expect screen == MainGame
    expect gameover == false
    expect popupcount == 0
    expect input == true
  )");
  // Left once the check has answered, with its notice still up: the
  // notice's button opens no game-over popup over the main menu.
  engine::Settings::Get().Set(Velmo::Const::KEY_CONNECTIVITY_CHECK_URL, "http://127.0.0.1:9");
  LoseTheRun(run);
  run.Play("wait until popups == PopupInfo within 900\nwait 40\n");
  Flow()->ToMainMenu();
  run.Play(R"(
    press Escape
    wait until shown == 0 within 120
    wait 60
    expect screen == MainMenu
    expect gameover == false
    expect popupcount == 0
  )");
}

TEST_F(RunEndTest, AReviveGivesBackTheFramingTheCameraHadBeforeItShook) {
  GameRun run(dir, 1, false, TV);
  Offline(run).Play(START_WITH_THE_REMOTE);
  engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  const engine::Vec3 before = camera->transform()->localPosition();
  const float size = camera->orthographicSize();
  LoseTheRun(run);
  run.Play(TO_THE_POPUP + REVIVE);
  const engine::Vec3 after = camera->transform()->localPosition();
  EXPECT_NEAR(after.x, before.x, 1e-5f);
  EXPECT_NEAR(after.y, before.y, 1e-5f);
  EXPECT_NEAR(after.z, before.z, 1e-5f);
  EXPECT_NEAR(camera->orthographicSize(), size, 1e-5f);
  EXPECT_FLOAT_EQ(camera->transform()->localRotation(), 0.0f);
}

TEST_F(RunEndTest, TheReviveCountdownWaitsWhileThePlayerIsAway) {
  GameRun run(dir, 1, false, TV);
  Offline(run).Play(START_WITH_THE_REMOTE);
  LoseTheRun(run);
  run.Play(TO_THE_POPUP);
  engine::Platform* platform = engine::Platform::Current();
  ASSERT_NE(platform, nullptr);
  // The window loses focus, then the game goes to the background: the
  // five seconds wait each time.
  platform->focusLost.Invoke();
  run.Play("wait 600\nexpect selected == ReviveButton\n");
  platform->focusGained.Invoke();
  run.Play("wait 60\n");
  platform->enteredBackground.Invoke();
  run.Play("wait 600\nexpect selected == ReviveButton\n");
  platform->enteredForeground.Invoke();
  // Back again, the rest of the window runs out as usual.
  run.Play(R"(
    wait 120
    expect selected == ReviveButton
    wait until selected == RetryButton within 300
    expect gameover == true
  )");
}

TEST_F(RunEndTest, TheGentleStingIsQuieterByItselfAndLeavesTheEffectsVolumeAlone) {
  GameRun run(dir, 1, false, TV);
  Velmo::GameOptions::SetReduceJumpscares(true);
  Offline(run).Play(START_WITH_THE_REMOTE);
  Velmo::AudioManager* audio = Velmo::Manager::GetInstance()->Audio.get();
  ASSERT_NE(audio, nullptr);
  const engine::audio::AudioSource* effects = audio->GetChannel(Velmo::Enum::AudioSource::OneShot);
  ASSERT_NE(effects, nullptr);
  const float volume = run.State().SfxVolume / 100.0f;
  ASSERT_GT(volume, 0.0f);
  const int doll = run.State().DollId;
  const auto sting = audio->GetClip(static_cast<Velmo::Enum::Sound>(
      static_cast<int>(Velmo::Enum::Sound::JumpscareAlteredMimicSFX) + doll));
  ASSERT_TRUE(sting);
  LoseTheRun(run);
  // Frame by frame until the sting sounds.
  float heard = -1;
  std::vector<engine::audio::VoiceInfo> voices;
  for (int frame = 0; frame < 600 && heard < 0; ++frame) {
    run.Step();
    engine::audio::AudioSystem::Current()->GetVoices(voices);
    for (const auto& voice : voices)
      if (voice.clip == sting && voice.oneShot) heard = voice.volume;
  }
  ASSERT_GE(heard, 0.0f) << "the sting never sounded";
  EXPECT_NEAR(heard, 0.35f * volume, 0.01f);
  EXPECT_NEAR(effects->volume(), volume, 1e-4f);
  // Until the popup, every other effect keeps the player's volume.
  run.Play("wait until popups == PopupInfo within 900\n");
  EXPECT_NEAR(effects->volume(), volume, 1e-4f);
  Velmo::GameOptions::SetReduceJumpscares(false);
}

TEST_F(RunEndTest, TheStageSoundsItsOwnCueOnItsOwnChannelAtTheEffectsVolume) {
  GameRun run(dir, 1, false, TV);
  Offline(run).Play(START_WITH_THE_REMOTE);
  auto* jumpscares = engine::FindObjectOfType<Velmo::JumpscareManager>();
  ASSERT_NE(jumpscares, nullptr);
  const engine::audio::AudioSource* stage = jumpscares->AudioSource.get();
  ASSERT_NE(stage, nullptr);
  // The stage's list names the thread snapping as the doll tears free.
  const auto snap = engine::Resources::Load<engine::audio::AudioClip>("Audio/SewStringSFX");
  ASSERT_TRUE(snap);
  const float volume = run.State().SfxVolume / 100.0f;
  ASSERT_GT(volume, 0.0f);
  LoseTheRun(run);
  float heard = -1;
  std::vector<engine::audio::VoiceInfo> voices;
  for (int frame = 0; frame < 600 && heard < 0; ++frame) {
    run.Step();
    engine::audio::AudioSystem::Current()->GetVoices(voices);
    for (const auto& voice : voices)
      if (voice.source == stage && voice.clip == snap && voice.oneShot) heard = voice.volume;
  }
  ASSERT_GE(heard, 0.0f) << "the stage's sound never played";
  EXPECT_NEAR(heard, volume, 0.01f);
  EXPECT_NEAR(stage->volume(), volume, 1e-4f);
  run.Play("wait until popups == PopupInfo within 900\n");
}

}  // namespace
}  // namespace app::test
