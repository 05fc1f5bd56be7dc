#pragma once

#include "engine/services/IGameServices.h"
#include "engine/services/IPolledService.h"
#include "engine/services/PendingCalls.h"
#include "engine/services/local/IGameServicesView.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class KeyValueStore;
}

namespace engine::services {

/// Game services on desktop. The account is the e-mail in
/// "services.account_email" (empty: the device has no account);
/// "services.sign_in_cancel" makes the player dismiss every prompted sign-in.
/// Each sign-in makes a fresh random ID token.
///
/// Achievements and best scores are kept per account in one file
/// ("services.game_services_file") in the data directory, saved crash-safely
/// after every change; without a data directory they last for the run only.
/// A record that does not read whole is never overwritten and lost: its
/// backup copy is used when that reads, and the stored text is kept aside
/// under "<account>#unreadable" ("#unreadable-2" and so on).
///
/// Main thread only; completions run at the next `Poll`.
class LocalGameServices final : public IGameServices, public IPolledService {
 public:
  /// Longest achievement or leaderboard id accepted.
  static constexpr std::size_t MAX_ID_LENGTH = 128;

  /// `dataDirectory`: where the file lives (none: nothing is kept). With no
  /// view the screens are headless.
  explicit LocalGameServices(std::optional<std::filesystem::path> dataDirectory,
                             std::unique_ptr<IGameServicesView> view = nullptr);
  ~LocalGameServices() override;
  LocalGameServices(const LocalGameServices&) = delete;
  LocalGameServices& operator=(const LocalGameServices&) = delete;

  void SignIn(SignInPrompt prompt, std::function<void(const SignInResult&)> done) override;
  void SignOut() override;
  bool IsAuthenticated() const override { return _signedIn; }
  std::string AccountEmail() const override { return _signedIn ? _email : std::string(); }
  std::string GetIdToken() const override { return _signedIn ? _idToken : std::string(); }
  void UnlockAchievement(const std::string& achievementId, Completion done = {}) override;
  void ReportScore(const std::string& leaderboardId, std::int64_t score,
                   Completion done = {}) override;
  bool ShowAchievementsUI() override;
  bool ShowLeaderboardUI(const std::string& leaderboardId) override;
  /// Handed to the screens.
  void SetDisplayTable(const GameServicesDisplayTable& table) override;

  void Poll(double realSeconds) override;

  /// The signed-in account's unlocked achievements, oldest first.
  std::vector<AchievementEntry> UnlockedAchievements() const;
  /// The signed-in account's best score on a leaderboard, if it has one.
  std::optional<std::int64_t> BestScore(const std::string& leaderboardId) const;

 private:
  struct AccountRecord {
    std::map<std::string, std::int64_t> Achievements;  // id -> unlock time
    std::map<std::string, std::int64_t> Leaderboards;  // id -> best score
  };

  SignInResult CompleteSignIn(SignInPrompt prompt);
  void LoadAccount();
  /// The record in `text`; false when it is not one or something in it had to be left out.
  static bool ReadAccount(const std::string& text, AccountRecord& out);
  /// Keeps `text` under the first free "<account>#unreadable" key; returns that key.
  std::string KeepAside(const std::string& text);
  bool SaveAccount();
  void Complete(Completion done, bool ok);

  std::unique_ptr<KeyValueStore> _store;
  std::unique_ptr<IGameServicesView> _view;
  PendingCalls _pending;
  AccountRecord _account;
  std::string _email;
  std::string _idToken;
  bool _signedIn = false;
};

}  // namespace engine::services
