#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine::services {

/// Whether a sign-in may show the platform's account prompt.
enum class SignInPrompt {
  /// Sign in only if no prompt is needed.
  Never,
  /// The player may be asked to pick or confirm an account every time.
  Always,
};

enum class SignInStatus {
  Success,
  /// The device has no account to sign in with.
  NoAccount,
  /// The player dismissed the prompt.
  Cancelled,
};

/// "Success", "NoAccount" or "Cancelled".
const char* SignInStatusName(SignInStatus status);

struct SignInResult {
  SignInStatus Status = SignInStatus::NoAccount;
  /// The account's e-mail address on success; empty otherwise.
  std::string Email;
};

/// How the game presents one achievement: its name, a line on how it is
/// earned, and the picture beside it (a resource path, "Sprite/...").
struct AchievementDisplay {
  std::string Id;
  std::string Name;
  std::string Description;
  std::string Icon;
};

/// How the game presents one leaderboard: its name, what its scores count,
/// and the picture beside a score.
struct LeaderboardDisplay {
  std::string Id;
  std::string Name;
  std::string ScoreName;
  std::string Icon;
};

/// The game's achievements and leaderboards in the game's own words, for a
/// platform whose screens the game's data must describe. Achievements are
/// listed in this order.
struct GameServicesDisplayTable {
  std::vector<AchievementDisplay> Achievements;
  std::vector<LeaderboardDisplay> Leaderboards;

  const AchievementDisplay* FindAchievement(const std::string& id) const;
  const LeaderboardDisplay* FindLeaderboard(const std::string& id) const;
};

/// The platform's game services: sign-in, an ID token for our own server,
/// achievements and leaderboards, and the platform's screens for them.
///
/// Main thread only; every completion callback runs on the main thread during
/// the frame loop, never inside the call that started it. Reports made while
/// not signed in are dropped (their callback hears false), as the platform
/// does.
class IGameServices {
 public:
  using Completion = std::function<void(bool ok)>;

  virtual ~IGameServices() = default;

  virtual void SignIn(SignInPrompt prompt, std::function<void(const SignInResult&)> done) = 0;
  virtual void SignOut() = 0;
  virtual bool IsAuthenticated() const = 0;
  /// The signed-in account's e-mail address; empty when not signed in.
  virtual std::string AccountEmail() const = 0;
  /// An opaque token that proves the sign-in to our own server; empty when
  /// not signed in. It is a credential: never log it.
  virtual std::string GetIdToken() const = 0;

  /// Marks an achievement as reached (100 percent). Repeats are harmless.
  virtual void UnlockAchievement(const std::string& achievementId, Completion done = {}) = 0;
  /// Posts a score; the leaderboard keeps the player's best (highest).
  virtual void ReportScore(const std::string& leaderboardId, std::int64_t score,
                           Completion done = {}) = 0;

  /// Opens the platform's achievements screen; false (with a warning) when
  /// it cannot be opened, e.g. while not signed in.
  virtual bool ShowAchievementsUI() = 0;
  /// Opens the platform's screen of one leaderboard; false as above.
  virtual bool ShowLeaderboardUI(const std::string& leaderboardId) = 0;

  /// Names and pictures for the screens above. A platform that keeps its
  /// own (set up in its console) ignores them; the local services draw
  /// their screens from them, and fall back to the bare ids without.
  virtual void SetDisplayTable(const GameServicesDisplayTable& table) { (void)table; }
};

}  // namespace engine::services
