/*
 * Drives the file-backed game services through a headless view, covering sign-in, ID tokens,
 * achievements, best scores, the list screens and damaged save files. Apart from the last test,
 * all of them open LocalGameServices over one temporary directory, and opening it again on that
 * directory stands for a restart of the game. Achievement and score changes reach the getters at
 * once, while callbacks wait for Poll. The recovery tests also go around the services: they write
 * the stored file directly and then check what a new instance makes of it.
 */
#include "engine/io/KeyValueStore.h"
#include "engine/services/ServiceSettings.h"
#include "engine/services/local/LocalGameServices.h"
#include "engine/services/null/HeadlessGameServicesView.h"

#include "engine/services/ServiceTestSupport.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::services::HeadlessGameServicesView;
using engine::services::LocalGameServices;
using engine::services::ServiceSettings;
using engine::services::SignInPrompt;
using engine::services::SignInResult;
using engine::services::SignInStatus;

// GoogleTest builds a new fixture for each test, so directory, log and account settings start over
// between tests but are shared by all the instances one test opens.
class LocalGameServicesTest : public ::testing::Test {
 protected:
  LocalGameServicesTest() {
    ServiceSettings::Define();
    _settings.Set(ServiceSettings::ACCOUNT_EMAIL, "mara@example.org");
  }

  // The services own the view, and _view only borrows it. Every call points _view at the newest
  // view, so it may be used only while the services from the latest Open are alive.
  std::unique_ptr<LocalGameServices> Open() {
    auto view = std::make_unique<HeadlessGameServicesView>();
    _view = view.get();
    return std::make_unique<LocalGameServices>(_dir.Path(), std::move(view));
  }

  // Completes one sign-in and returns its result. The callback must stay silent until Poll, and a
  // Poll of zero elapsed time must be enough to deliver it. If no answer comes, the expectation
  // fails and a default result is returned, so the test carries on instead of reading an empty
  // optional.
  static SignInResult SignIn(LocalGameServices& services,
                             SignInPrompt prompt = SignInPrompt::Always) {
    std::optional<SignInResult> result;
    services.SignIn(prompt, [&](const SignInResult& r) { result = r; });
    EXPECT_FALSE(result) << "the sign-in answered inside the call";
    services.Poll(0);
    EXPECT_TRUE(result);
    return result.value_or(SignInResult{});
  }

  services_test::SettingsScope _settings;
  services_test::TempDirectory _dir;
  testing_support::LogCapture _log;
  HeadlessGameServicesView* _view = nullptr;
};

TEST_F(LocalGameServicesTest, SignInOutcomesFollowTheAccountSettings) {
  struct Case {
    const char* email;
    const char* cancel;
    SignInPrompt prompt;
    SignInStatus status;
  };
  // The last two rows separate the two checks: with Never the cancel setting has no effect, so an
  // account signs in, but a missing account still gives NoAccount.
  const Case cases[] = {
      {"mara@example.org", "false", SignInPrompt::Always, SignInStatus::Success},
      {"", "false", SignInPrompt::Always, SignInStatus::NoAccount},
      {"mara@example.org", "true", SignInPrompt::Always, SignInStatus::Cancelled},
      // A sign-in that may not prompt never shows the prompt there is to cancel.
      {"mara@example.org", "true", SignInPrompt::Never, SignInStatus::Success},
      {"", "true", SignInPrompt::Never, SignInStatus::NoAccount},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.email) + " cancel=" + c.cancel);
    _settings.Set(ServiceSettings::ACCOUNT_EMAIL, c.email);
    _settings.Set(ServiceSettings::SIGN_IN_CANCEL, c.cancel);
    // A new instance for each case keeps a success in one row from leaving the next row already
    // signed in.
    auto services = Open();
    const SignInResult result = SignIn(*services, c.prompt);
    EXPECT_EQ(result.Status, c.status);
    const bool success = c.status == SignInStatus::Success;
    EXPECT_EQ(services->IsAuthenticated(), success);
    EXPECT_EQ(result.Email, success ? c.email : "");
    EXPECT_EQ(services->AccountEmail(), success ? c.email : "");
    EXPECT_EQ(services->GetIdToken().empty(), !success);
  }
}

// Signs in twice on one instance and compares the tokens, then searches every captured log line
// for both of them.
TEST_F(LocalGameServicesTest, EverySignInMakesAFreshTokenThatIsNeverLogged) {
  auto services = Open();
  SignIn(*services);
  const std::string first = services->GetIdToken();
  SignIn(*services);
  const std::string second = services->GetIdToken();
  EXPECT_GE(first.size(), 40u);
  EXPECT_NE(first, second);
  for (const auto& line : _log.Lines()) {
    EXPECT_EQ(line.text.find(first), std::string::npos);
    EXPECT_EQ(line.text.find(second), std::string::npos);
  }
  // A failed sign-in leaves nobody signed in.
  _settings.Set(ServiceSettings::SIGN_IN_CANCEL, "true");
  // The cancel setting was changed after Open, so this also shows that it is read at each sign-in.
  // The earlier success does not outlast the cancelled attempt: the token is gone too.
  SignIn(*services);
  EXPECT_FALSE(services->IsAuthenticated());
  EXPECT_EQ(services->GetIdToken(), "");
}

TEST_F(LocalGameServicesTest, AchievementsAndBestScoresSurviveARestart) {
  {
    auto services = Open();
    SignIn(*services);
    int answers = 0;
    auto expectOk = [&](bool ok) {
      EXPECT_TRUE(ok);
      ++answers;
    };
    services->UnlockAchievement("achievement_expert", expectOk);
    services->UnlockAchievement("achievement_tailor", expectOk);
    services->UnlockAchievement("achievement_expert", expectOk);  // a repeat is harmless
    services->ReportScore("leaderboard_merit_point", 12, expectOk);
    services->ReportScore("leaderboard_merit_point", 7, expectOk);  // lower: the best stays
    EXPECT_EQ(answers, 0);
    services->Poll(0);
    // Five calls give five answers from a single Poll. The repeated unlock and the lower score
    // answer true as well, although neither changes what is kept.
    EXPECT_EQ(answers, 5);
    EXPECT_EQ(services->BestScore("leaderboard_merit_point"), 12);
  }
  {
    auto services = Open();
    EXPECT_FALSE(services->BestScore("leaderboard_merit_point"));  // not signed in yet
    SignIn(*services);
    const auto unlocked = services->UnlockedAchievements();
    // Three unlock calls named two different ids, so the repeat added no second entry.
    ASSERT_EQ(unlocked.size(), 2u);
    EXPECT_GT(unlocked[0].UnlockedAt, 0);
    EXPECT_EQ(services->BestScore("leaderboard_merit_point"), 12);
    services->ReportScore("leaderboard_merit_point", 30);
    // 29 arrives when 30 is already the best. The next block reads 30 after reopening, so a lower
    // score does not replace the best one in the file either.
    services->ReportScore("leaderboard_merit_point", 29);
  }
  {
    auto services = Open();
    SignIn(*services);
    EXPECT_EQ(services->BestScore("leaderboard_merit_point"), 30);
  }
  // Another account on the same device starts with nothing.
  _settings.Set(ServiceSettings::ACCOUNT_EMAIL, "ilse@example.org");
  auto services = Open();
  SignIn(*services);
  EXPECT_TRUE(services->UnlockedAchievements().empty());
  EXPECT_FALSE(services->BestScore("leaderboard_merit_point"));
}

// Two calls are made while signed out and three with unusable ids: empty, one character over the
// limit, and containing a line break. Each must still answer, with false, so that a caller waiting
// for its callback is not left hanging.
TEST_F(LocalGameServicesTest, ReportsWhileSignedOutOrWithBadIdsAreDropped) {
  auto services = Open();
  std::vector<bool> answers;
  auto record = [&](bool ok) { answers.push_back(ok); };
  services->UnlockAchievement("achievement_expert", record);  // not signed in
  services->ReportScore("leaderboard_merit_point", 5, record);
  services->Poll(0);
  SignIn(*services);
  services->UnlockAchievement("", record);
  services->UnlockAchievement(std::string(LocalGameServices::MAX_ID_LENGTH + 1, 'a'), record);
  services->ReportScore("board\nwith a line break", 5, record);
  services->Poll(0);
  EXPECT_EQ(answers, std::vector<bool>(5, false));
  EXPECT_TRUE(services->UnlockedAchievements().empty());
  // The signed-out report of 5 used this same board. Finding no best score after the sign-in shows
  // that it was dropped, not held back until somebody signed in.
  EXPECT_FALSE(services->BestScore("leaderboard_merit_point"));
}

TEST_F(LocalGameServicesTest, ScreensListTheAccountsAchievementsAndBestScore) {
  auto services = Open();
  EXPECT_FALSE(services->ShowAchievementsUI());
  EXPECT_FALSE(services->ShowLeaderboardUI("leaderboard_merit_point"));
  EXPECT_EQ(_view->Shown(), HeadlessGameServicesView::Screen::None);
  // One warning for each of the two refused screens.
  EXPECT_EQ(_log.Count(engine::LogLevel::Warning, "not signed in"), 2);

  SignIn(*services);
  services->UnlockAchievement("achievement_daredevil");
  services->ReportScore("leaderboard_merit_point", 42);
  // No Poll is needed between the unlock and the screen, since only the callbacks are deferred.
  ASSERT_TRUE(services->ShowAchievementsUI());
  EXPECT_EQ(_view->Shown(), HeadlessGameServicesView::Screen::Achievements);
  ASSERT_EQ(_view->Achievements().size(), 1u);
  EXPECT_EQ(_view->Achievements()[0].Id, "achievement_daredevil");

  ASSERT_TRUE(services->ShowLeaderboardUI("leaderboard_merit_point"));
  EXPECT_EQ(_view->Shown(), HeadlessGameServicesView::Screen::Leaderboard);
  EXPECT_EQ(_view->LeaderboardId(), "leaderboard_merit_point");
  ASSERT_EQ(_view->Entries().size(), 1u);
  EXPECT_EQ(_view->Entries()[0].Rank, 1);
  EXPECT_EQ(_view->Entries()[0].PlayerName, "mara");
  EXPECT_EQ(_view->Entries()[0].Score, 42);

  // A board without a score still opens, with an empty list; only being signed out makes the call
  // return false.
  ASSERT_TRUE(services->ShowLeaderboardUI("leaderboard_other"));
  EXPECT_TRUE(_view->Entries().empty());
}

TEST_F(LocalGameServicesTest, AnUnreadableAccountRecordStartsAfresh) {
  {
    auto services = Open();
    SignIn(*services);
    services->ReportScore("leaderboard_merit_point", 9);
  }
  // Damage the account's record inside an otherwise good file.
  const auto path = _dir.Path() / "game_services.json";
  std::ifstream in(path);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  const auto at = text.find("leaderboards");
  // Stops here if the word is missing, because replace would throw for a position of npos.
  ASSERT_NE(at, std::string::npos);
  // The account's record is itself JSON text stored as a string in the file. The replacement has
  // the same 12 characters as the word it covers, and its escaped quote is valid in the outer file
  // but ends a key too early once the record is unpacked, so only the inner text fails to parse.
  text.replace(at, 12, "leader\\\"oops");
  // The temporary stream is closed at the end of this statement, so the text is on disk before the
  // services open the file.
  std::ofstream(path, std::ios::trunc) << text;

  auto services = Open();
  SignIn(*services);
  EXPECT_FALSE(services->BestScore("leaderboard_merit_point"));
  EXPECT_GE(_log.Count(engine::LogLevel::Warning, "unreadable"), 1);
  // 3 is below the 9 reported earlier, so reading 3 back shows that the old best no longer counts.
  services->ReportScore("leaderboard_merit_point", 3);
  EXPECT_EQ(services->BestScore("leaderboard_merit_point"), 3);
}

// The achievements of a damaged record are never overwritten and lost: the backup copy is used
// when it reads, and the damaged text stays in the file however often the game saves after.
TEST_F(LocalGameServicesTest, ADamagedAccountRecordIsKeptAsideAndItsBackupUsed) {
  const auto path = _dir.Path() / "game_services.json";
  const std::string email = "mara@example.org";
  for (const bool withBackup : {true, false}) {
    SCOPED_TRACE(withBackup ? "with a backup" : "without a backup");
    // Both passes share one directory, so it is emptied to keep the first pass's record, backup
    // and set-aside text out of the second.
    std::filesystem::remove_all(_dir.Path());
    std::filesystem::create_directories(_dir.Path());
    {
      auto services = Open();
      SignIn(*services);
      services->UnlockAchievement("achievement_expert");
      // The second unlock saves again. Saving the damaged text below then moves the last good
      // state, with both achievements, into the backup, which is why two ids are expected back.
      if (withBackup) services->UnlockAchievement("achievement_tailor");
    }
    // Cut off in the middle: two braces are opened and none is closed, so the record does not
    // parse at all.
    const std::string damaged = "{\"achievements\":{\"achievement_tailor\":17,";
    {
      engine::KeyValueStore file(_dir.Path(), "game_services.json");
      file.SetString(email, damaged);
      ASSERT_TRUE(file.Save());
    }
    if (!withBackup) std::filesystem::remove(path.string() + ".bak");
    // Drops the lines of the setup, so the count of exactly one warning belongs to the reopening
    // alone.
    _log.Clear();
    {
      auto services = Open();
      SignIn(*services);
      std::vector<std::string> unlocked;
      for (const auto& a : services->UnlockedAchievements()) unlocked.push_back(a.Id);
      const std::vector<std::string> expected =
          withBackup ? std::vector<std::string>{"achievement_expert", "achievement_tailor"}
                     : std::vector<std::string>{};
      EXPECT_EQ(unlocked, expected);
      EXPECT_EQ(_log.Count(engine::LogLevel::Warning, "unreadable or incomplete"), 1);
      for (const auto& line : _log.Lines()) EXPECT_EQ(line.text.find(email), std::string::npos);
      // Saves enough to push anything not kept out of the main file and the backup.
      services->UnlockAchievement("achievement_daredevil");
      services->ReportScore("leaderboard_merit_point", 4);
      services->ReportScore("leaderboard_merit_point", 5);
    }
    const engine::KeyValueStore file(_dir.Path(), "game_services.json");
    // The damaged text sits under the account's key plus a suffix, next to the new record, so
    // later saves of the account do not touch it.
    EXPECT_EQ(file.GetString(email + "#unreadable"), damaged);
    EXPECT_EQ(file.GetBackupString(email + "#unreadable"), damaged);
    auto services = Open();
    SignIn(*services);
    EXPECT_EQ(services->BestScore("leaderboard_merit_point"), 5);
    // With a backup, two recovered achievements and the new one make 3; without, only the new one
    // is there.
    EXPECT_EQ(services->UnlockedAchievements().size(), withBackup ? 3u : 1u);
  }
}

// A record whose achievements are partly not numbers keeps the ones that are, and the text.
TEST_F(LocalGameServicesTest, ARecordThatReadsInPartKeepsWhatReadsAndTheText) {
  const std::string email = "mara@example.org";
  const std::string partial =
      "{\"achievements\":{\"achievement_expert\":5,\"achievement_tailor\":\"soon\"}}";
  {
    engine::KeyValueStore file(_dir.Path(), "game_services.json");
    file.SetString(email, partial);
    ASSERT_TRUE(file.Save());
  }
  auto services = Open();
  SignIn(*services);
  ASSERT_EQ(services->UnlockedAchievements().size(), 1u);
  EXPECT_EQ(services->UnlockedAchievements()[0].Id, "achievement_expert");
  services->UnlockAchievement("achievement_daredevil");
  // Read through a separate store after an unlock has saved the record, so this checks the file
  // and not the memory of the running services.
  EXPECT_EQ(
      engine::KeyValueStore(_dir.Path(), "game_services.json").GetString(email + "#unreadable"),
      partial);
}

// Without a directory the score lives in the instance: the first one returns 9 while it exists,
// and a second one for the same account starts empty.
TEST_F(LocalGameServicesTest, WithoutADataDirectoryNothingIsKept) {
  {
    LocalGameServices services(std::nullopt);
    SignIn(services);
    services.ReportScore("leaderboard_merit_point", 9);
    EXPECT_EQ(services.BestScore("leaderboard_merit_point"), 9);
  }
  LocalGameServices services(std::nullopt);
  SignIn(services);
  EXPECT_FALSE(services.BestScore("leaderboard_merit_point"));
}

}  // namespace
