// The real binary, headless, against the stand-in of the web services over
// HTTPS on loopback, launched twice on one data directory: progress the
// player made must survive the next login, whatever the service holds.

#include "ServiceStandIn.h"
#include "engine/io/KeyValueStore.h"
#include "engine/json/Json.h"
#include "engine/net/TestCertificates.h"
#include "game/data/DeviceData.h"
#include "game/data/Encryption.h"
#include "game/data/UserData.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* GAME_ID = "grimsew-online";
constexpr const char* SECRET = "8899aabbccddeeff00112233445566778899aabbccddeeff0011223344556677";
constexpr const char* ACCOUNT = "returning@example.com";
constexpr auto RUN_LIMIT = std::chrono::minutes(6);

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The stand-in on a free loopback port with a certificate made for this
// test, and a data directory for the game.
class OnlineProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _root = fs::temp_directory_path() /
            ("grimsew-online-" + std::to_string(getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(_root);
    fs::create_directories(_root / "tls");
    auto certificates = testing_support::TestCertificates::Create(_root / "tls", "localhost");
    ASSERT_TRUE(certificates);
    _caFile = certificates->CaFile;
    grimsew::standin::ServiceConfig config;
    config.CertFile = certificates->ServerCertFile.string();
    config.KeyFile = certificates->ServerKeyFile.string();
    config.AuthPassword = "%3Tq8Zw1Bn#Y5hK2cs";
    config.ContentPassword = "qelto457";
    config.GameId = GAME_ID;
    config.GameSecret = SECRET;
    _server = std::make_unique<grimsew::standin::ServiceStandIn>(config);
    ASSERT_TRUE(_server->Start()) << _server->LastError();
  }

  void TearDown() override {
    if (_server) _server->Stop();
    if (!HasFailure()) fs::remove_all(_root);
  }

  fs::path DataDir() const { return _root / "data"; }

  // One launch of the game pointed at the stand-in; its exit status (3: a
  // script step did not hold), with its output kept beside the data.
  int Launch(const std::string& tag, std::vector<std::string> extra, int frames) {
    const std::string url = "https://localhost:" + std::to_string(_server->Port());
    std::vector<std::string> args{GRIMSEW_BINARY, "--headless", "--frames", std::to_string(frames),
                                  "--data-dir", DataDir().string(), "--set",
                                  "net.game_manager_url=" + url, "--set", "net.content_url=" + url,
                                  "--set", std::string("net.game_id=") + GAME_ID, "--set",
                                  "net.extra_ca_file=" + _caFile.string(), "--set",
                                  std::string("services.account_email=") + ACCOUNT,
                                  // Offline at once for the check before the interstitial.
                                  "--set", "net.connectivity_check_url=http://127.0.0.1:9"};
    args.insert(args.end(), extra.begin(), extra.end());
    const fs::path out = _root / (tag + ".log");
    const pid_t pid = fork();
    if (pid == 0) {
      // The key travels as the environment, out of the process list.
      setenv("GRIMSEW_NET_GAME_SECRET", SECRET, 1);
      if (std::FILE* file = std::fopen(out.c_str(), "w")) {
        dup2(fileno(file), STDOUT_FILENO);
        dup2(fileno(file), STDERR_FILENO);
      }
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    const auto until = Clock::now() + RUN_LIMIT;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (Clock::now() > until) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code != 0) _lastOutput = ReadText(out);
    return code;
  }

  // A launch driven by an input script; the script's failure is the test's.
  int LaunchWithScript(const std::string& tag, const std::string& script, int frames = 4000,
                       std::vector<std::string> extra = {}) {
    const fs::path file = _root / (tag + ".txt");
    std::ofstream(file) << script;
    extra.insert(extra.end(), {"--input-script", file.string()});
    return Launch(tag, std::move(extra), frames);
  }

  std::optional<Velmo::UserData> StoredUser() const {
    const engine::KeyValueStore store(DataDir());
    if (!store.HasKey("User")) return std::nullopt;
    auto text = Velmo::Encryption::Decrypt(store.GetString("User"));
    if (!text) return std::nullopt;
    return engine::json::Read<Velmo::UserData>(text.Value());
  }

  // A save as the game writes it: the two enciphered tables.
  void WriteSave(const Velmo::UserData& user) const {
    Velmo::DeviceData device;
    device.SetDefault();
    device.IsConsentData = true;
    engine::KeyValueStore store(DataDir());
    for (const auto& [key, json] : {std::pair{"User", engine::json::Write(user)},
                                    std::pair{"Device", engine::json::Write(device)}}) {
      auto cipher = Velmo::Encryption::Encrypt(json);
      ASSERT_TRUE(cipher);
      ASSERT_TRUE(store.SetString(key, cipher.Value()));
    }
    ASSERT_TRUE(store.Save());
  }

  // The tutorial status of every profile write the service received.
  std::vector<int> TutorialWrites() const {
    std::vector<int> writes;
    for (const auto& request : _server->ReceivedRequests())
      if (request.value("req_type", "") == "user.set_user_profile" && request.contains("data") &&
          request["data"].contains("TutorialStatus"))
        writes.push_back(request["data"]["TutorialStatus"].get<int>());
    return writes;
  }

  fs::path _root;
  fs::path _caFile;
  std::unique_ptr<grimsew::standin::ServiceStandIn> _server;
  std::string _lastOutput;
};

// After the start-up and a few frames, the main menu is up and the tutorial
// kit has not begun (its step rests at 1000; the tutorial starts at 1001).
constexpr const char* MAIN_MENU_WITHOUT_TUTORIAL = R"(
wait until scene == true within 2400
wait until screen == MainMenu within 600
wait until popupcount == 0 within 600
wait 240
expect screen == MainMenu
expect tutorial == 1000
expect popupcount == 0
quit
)";

TEST_F(OnlineProgressTest, AFinishedTutorialIsToldToTheServiceAndNotTaughtAgainAfterARelaunch) {
  // A new player: consent, the opening story, the tutorial and one doll.
  ASSERT_EQ(Launch("first", {"--autoplay", "--autoplay-goal", "1", "--seed", "3"}, 60000), 0)
      << _lastOutput;
  const auto afterFirst = StoredUser();
  ASSERT_TRUE(afterFirst);
  EXPECT_EQ(afterFirst->TutorialStatus, 1);
  // The service met the player at the login (it had no profile, so the
  // local one was given) and heard when the tutorial was finished.
  EXPECT_EQ(TutorialWrites(), (std::vector<int>{0, 1}));
  const auto profile = _server->FindProfile(ACCOUNT);
  ASSERT_TRUE(profile);
  EXPECT_EQ(profile->TutorialStatus, 1);

  ASSERT_EQ(LaunchWithScript("relaunch", MAIN_MENU_WITHOUT_TUTORIAL), 0) << _lastOutput;
  const auto afterSecond = StoredUser();
  ASSERT_TRUE(afterSecond);
  EXPECT_EQ(afterSecond->TutorialStatus, 1);
  EXPECT_EQ(afterSecond->ObtainedDollsId, afterFirst->ObtainedDollsId);
  EXPECT_EQ(afterSecond->TotalMeritPoint, afterFirst->TotalMeritPoint);
}

TEST_F(OnlineProgressTest, AServiceBehindTheDeviceLowersNothingAndTheEndingStillOpens) {
  // A returning player who finished the tutorial and collected every doll
  // without the service hearing of it, the ending waiting to be told.
  Velmo::UserData user(ACCOUNT);
  user.FirstTimePlaying = false;
  user.TutorialStatus = 1;
  user.LastPlaySeconds = 900;
  user.ObtainedDollsId = std::vector<int32_t>{3, 0, 6, 1, 5, 2, 4};
  user.TotalMeritPoint = 11;
  user.TotalPartCount = 40;
  user.HighScoreMeritPoint = 5;
  user.GameOverCounter = 2;
  user.ReviveCounter = 1;
  user.EndingHasBeenUnlocked = true;
  ASSERT_NO_FATAL_FAILURE(WriteSave(user));
  _server->SetProfile(ACCOUNT, {.TutorialStatus = 0, .LastPlaySeconds = 120});

  ASSERT_EQ(LaunchWithScript("ending", R"(
wait until scene == true within 2400
wait until popups == PopupPreClosingStory within 600
wait 240
expect popups == PopupPreClosingStory
expect screen == MainMenu
expect tutorial == 1000
expect ending == true
quit
)"),
            0)
      << _lastOutput;

  const auto stored = StoredUser();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->TutorialStatus, 1);
  EXPECT_EQ(stored->LastPlaySeconds, 900);
  EXPECT_EQ(stored->ObtainedDollsId, user.ObtainedDollsId);
  EXPECT_EQ(stored->TotalMeritPoint, 11);
  EXPECT_EQ(stored->GameOverCounter, 2);
  EXPECT_TRUE(stored->EndingHasBeenUnlocked);
  EXPECT_FALSE(stored->EndingHasBeenShown);
  // The service is brought up to the device.
  const auto profile = _server->FindProfile(ACCOUNT);
  ASSERT_TRUE(profile);
  EXPECT_EQ(profile->TutorialStatus, 1);
  EXPECT_EQ(profile->LastPlaySeconds, 900);
}

TEST_F(OnlineProgressTest, TheOptionsPrivacyPageReadsThePolicyInItsOwnPanel) {
  Velmo::UserData user(ACCOUNT);
  user.FirstTimePlaying = false;
  user.TutorialStatus = 1;
  ASSERT_NO_FATAL_FAILURE(WriteSave(user));
  // With the remote: the panel holds the selection on its close button,
  // Back closes the panel first (the page stays), then the page.
  ASSERT_EQ(LaunchWithScript("policy", R"(
wait until scene == true within 2400
wait until screen == MainMenu within 600
wait until popupcount == 0 within 600
wait 60
press Down
wait 4
press Down
wait 4
expect selected == OptionButton
press OK
wait until screen == Option within 120
wait 10
press Down
wait 4
press Down
wait 4
press Down
wait 4
expect selected == PrivacyButton
press OK
wait 10
expect selected == ConsentToggle
press Down
wait 4
expect selected == PolicyButton
press OK
wait until selected == PolicyCloseButton within 600
expect popupcount == 0
wait 30
press Escape
wait 10
expect selected == PolicyButton
expect screen == Option
press OK
wait until selected == PolicyCloseButton within 600
press OK
wait 10
expect selected == PolicyButton
press Escape
wait 10
expect selected == PrivacyButton
expect screen == Option
quit
)",
                             6000, {"--tv"}),
            0)
      << _lastOutput;
}

}  // namespace
