/*
 * Keeps the signed-in account's achievements and best scores in memory and stores them as JSON
 * text under the account's address. Sign-in is queued and runs in Poll, which loads the record
 * before calling back. Unlocks and scores change the record and save it at once, but their
 * completions also wait for Poll. Before a sign-in has completed, or after it failed, reports
 * complete with false and the screens stay closed. Without a data directory there is no store, and
 * saving counts as success.
 */
#include "engine/services/local/LocalGameServices.h"

#include "engine/core/Log.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/SecureRandom.h"
#include "engine/io/KeyValueStore.h"
#include "engine/services/ServiceSettings.h"
#include "engine/services/null/HeadlessGameServicesView.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>

namespace engine::services {
namespace {

constexpr const char* DEFAULT_FILE_NAME = "game_services.json";
constexpr std::size_t ID_TOKEN_BYTES = 32;

// The file name comes from a setting; it must stay inside the data directory.
std::string SafeFileName(const std::string& name) {
  const bool plain = !name.empty() && name != "." && name != ".." &&
                     name.find_first_of("/\\") == std::string::npos &&
                     std::none_of(name.begin(), name.end(),
                                  [](char c) { return static_cast<unsigned char>(c) < 0x20; });
  if (plain) return name;
  Log::Warning("Setting {} is not a plain file name; using {}", ServiceSettings::GAME_SERVICES_FILE,
               DEFAULT_FILE_NAME);
  return DEFAULT_FILE_NAME;
}

// The limit counts bytes, and bytes from 0x80 up pass, so UTF-8 ids are accepted. Callers check
// this before they log an id or use it as a key.
bool IsValidId(const std::string& id) {
  return !id.empty() && id.size() <= LocalGameServices::MAX_ID_LENGTH &&
         std::none_of(id.begin(), id.end(), [](char c) {
           const auto u = static_cast<unsigned char>(c);
           return u < 0x20 || u == 0x7F;
         });
}

std::int64_t UnixNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// What the leaderboard screen calls the player: the part of the address before "@".
std::string PlayerName(const std::string& email) {
  const auto at = email.find('@');
  return at == std::string::npos || at == 0 ? email : email.substr(0, at);
}

// Every integer of `object` into `out`; false when something had to be left out.
bool ReadIntegers(const nlohmann::json& object, std::map<std::string, std::int64_t>& out) {
  if (!object.is_object()) return false;
  // A bad member does not stop the reading: {"a": 5, "b": "x"} stores a = 5 and returns false.
  bool whole = true;
  for (auto it = object.begin(); it != object.end(); ++it) {
    if (it.value().is_number_integer())
      out[it.key()] = it.value().get<std::int64_t>();
    else
      whole = false;
  }
  return whole;
}

// Kept aside under the account's key and this suffix; no address ends in "#".
constexpr const char* UNREADABLE_SUFFIX = "#unreadable";
constexpr int MAX_KEPT_COPIES = 1000;

}  // namespace

LocalGameServices::LocalGameServices(std::optional<std::filesystem::path> dataDirectory,
                                     std::unique_ptr<IGameServicesView> view)
    : _view(std::move(view)) {
  // The settings must be defined before the file name is read from them below.
  ServiceSettings::Define();
  // From here on the view is never null, so the screen methods call it without a check.
  if (!_view) _view = std::make_unique<HeadlessGameServicesView>();
  if (dataDirectory && !dataDirectory->empty()) {
    _store = std::make_unique<KeyValueStore>(
        *dataDirectory, SafeFileName(ServiceSettings::Text(ServiceSettings::GAME_SERVICES_FILE)));
  } else {
    Log::Warning("Local game services have no data directory; achievements last for this run only");
  }
}

LocalGameServices::~LocalGameServices() = default;

void LocalGameServices::SignIn(SignInPrompt prompt, std::function<void(const SignInResult&)> done) {
  // The account settings are read when Poll runs this task, not when SignIn is called.
  _pending.Post([this, prompt, done = std::move(done)] {
    const SignInResult result = CompleteSignIn(prompt);
    if (done) done(result);
  });
}

SignInResult LocalGameServices::CompleteSignIn(SignInPrompt prompt) {
  SignInResult result;
  const std::string email = ServiceSettings::Text(ServiceSettings::ACCOUNT_EMAIL);
  if (email.empty()) {
    result.Status = SignInStatus::NoAccount;
  } else if (prompt == SignInPrompt::Always &&
             ServiceSettings::Flag(ServiceSettings::SIGN_IN_CANCEL, false)) {
    result.Status = SignInStatus::Cancelled;
  } else {
    result.Status = SignInStatus::Success;
    result.Email = email;
  }
  Log::Info("Local game-services sign-in: {}", SignInStatusName(result.Status));
  // A failed or cancelled attempt also signs out the account that was signed in before it.
  if (result.Status != SignInStatus::Success) {
    SignOut();
    return result;
  }

  // The address must be set before LoadAccount, which uses it as the key of the record.
  _email = email;
  _signedIn = true;
  // Cleared first, so a failed generation leaves an empty token instead of the previous one. The
  // sign-in itself still succeeds.
  _idToken.clear();
  if (auto bytes = crypto::SecureRandom::Generate(ID_TOKEN_BYTES))
    _idToken = crypto::Base64::Encode(bytes.Value());
  else
    Log::Error("Local game services could not make an ID token: {}", bytes.Error());
  LoadAccount();
  return result;
}

void LocalGameServices::SignOut() {
  _signedIn = false;
  _email.clear();
  _idToken.clear();
  _account = {};
}

// Returns true only when everything present could be read. On false, `out` still holds the
// readable part, which LoadAccount may fall back on.
bool LocalGameServices::ReadAccount(const std::string& text, AccountRecord& out) {
  out = {};
  // With exceptions switched off, malformed text yields a discarded value, which is not an object
  // and fails the next test.
  const auto json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object()) return false;
  bool whole = true;
  // A missing section is not an error, so "{}" reads whole as an empty record.
  if (const auto it = json.find("achievements"); it != json.end())
    whole = ReadIntegers(*it, out.Achievements) && whole;
  // ReadIntegers stands to the left of &&, so the leaderboards are read even when the achievements
  // were incomplete.
  if (const auto it = json.find("leaderboards"); it != json.end())
    whole = ReadIntegers(*it, out.Leaderboards) && whole;
  return whole;
}

// Finds a key that is free or already holds this same text, so loading the same damaged record
// again adds no further copy. Different texts go under "#unreadable", then "#unreadable-2",
// "#unreadable-3" and so on. The caller has to save the store.
std::string LocalGameServices::KeepAside(const std::string& text) {
  std::string key = _email + UNREADABLE_SUFFIX;
  for (int copy = 2; copy <= MAX_KEPT_COPIES; ++copy) {
    if (!_store->HasKey(key) || _store->GetString(key) == text) break;
    key = _email + UNREADABLE_SUFFIX + "-" + std::to_string(copy);
  }
  _store->SetString(key, text);
  return key;
}

void LocalGameServices::LoadAccount() {
  _account = {};
  if (!_store || !_store->HasKey(_email)) return;
  // The record in the file, then (a hand-edited file) the earlier values of the same key, then
  // the backup: the first that reads whole is the account's. Whatever else was there is kept
  // aside in the store before anything is saved, so the next save cannot lose it.
  std::vector<std::string> candidates = _store->DuplicateValues(_email);
  candidates.push_back(_store->GetString(_email));
  // After the reversal, index 0 is the value the store currently returns for the account.
  std::reverse(candidates.begin(), candidates.end());
  _store->ForgetDuplicates(_email);
  // Counted before the backup is added: indexes below inFile come from the main file, and the
  // backup, if there is one, sits at inFile.
  const std::size_t inFile = candidates.size();
  if (auto backup = _store->GetBackupString(_email)) candidates.push_back(std::move(*backup));

  // One past the last candidate means that none of them reads whole.
  std::size_t chosen = candidates.size();
  AccountRecord partial;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    AccountRecord record;
    if (ReadAccount(candidates[i], record)) {
      chosen = i;
      _account = std::move(record);
      break;
    }
    // What reads of the record itself is better than nothing when nothing reads whole.
    if (i == 0) partial = std::move(record);
  }
  // The ordinary case: a single record that reads whole needs no repair, no write and no warning.
  if (chosen == 0 && inFile == 1) return;
  if (chosen == candidates.size()) _account = std::move(partial);

  int kept = 0;
  // If the file's last value is damaged and the one before it reads, chosen is 1, the value at
  // index 0 is kept aside and kept becomes 1. An unused backup is not copied, as the loop stops at
  // inFile.
  for (std::size_t i = 0; i < inFile; ++i) {
    if (i == chosen) continue;
    KeepAside(candidates[i]);
    ++kept;
  }
  // Makes the chosen text the account's record again. When nothing read whole, the old text stays
  // under the key until the next SaveAccount.
  if (chosen < candidates.size()) _store->SetString(_email, candidates[chosen]);
  // A failed save only changes the warning; the account loaded in memory is used either way.
  const bool saved = static_cast<bool>(_store->Save());
  // The address is personal: the log names neither it nor the keys made from it.
  Log::Warning(
      "Local game-services record of the account {}; {}, and {} stored text{} kept aside in {}{}",
      inFile > 1 ? "appears more than once" : "is unreadable or incomplete",
      chosen == candidates.size() ? "what could be read of it is used"
      : chosen == 0               ? "the last value is used"
      : chosen < inFile           ? "an earlier value that reads is used"
                                  : "its backup copy is used",
      kept, kept == 1 ? " is" : "s are", _store->MainPath().filename().string(),
      saved ? "" : " (not yet on disk: the save failed)");
}

bool LocalGameServices::SaveAccount() {
  // With nowhere to save, keeping the record in memory is all that is asked, so completions report
  // success.
  if (!_store) return true;
  // Both maps become JSON objects from id to integer, the shape ReadAccount expects.
  nlohmann::json json = {{"achievements", _account.Achievements},
                         {"leaderboards", _account.Leaderboards}};
  if (!_store->SetString(_email, json.dump())) return false;
  return static_cast<bool>(_store->Save());
}

// Queues the callback instead of calling it, so it never runs inside the method that was given it.
// An empty callback is dropped.
void LocalGameServices::Complete(Completion done, bool ok) {
  if (done) _pending.Post([done = std::move(done), ok] { done(ok); });
}

void LocalGameServices::UnlockAchievement(const std::string& achievementId, Completion done) {
  if (!IsValidId(achievementId)) {
    Log::Warning("Achievement id is empty, too long or has control characters; not reported");
    return Complete(std::move(done), false);
  }
  if (!_signedIn) {
    Log::Debug("Achievement {} dropped: not signed in", achievementId);
    return Complete(std::move(done), false);
  }
  // A repeated unlock keeps the first time and succeeds without another save.
  if (_account.Achievements.count(achievementId)) return Complete(std::move(done), true);
  _account.Achievements[achievementId] = UnixNow();
  Log::Info("Achievement {} unlocked", achievementId);
  Complete(std::move(done), SaveAccount());
}

void LocalGameServices::ReportScore(const std::string& leaderboardId, std::int64_t score,
                                    Completion done) {
  if (!IsValidId(leaderboardId)) {
    Log::Warning("Leaderboard id is empty, too long or has control characters; score not reported");
    return Complete(std::move(done), false);
  }
  if (!_signedIn) {
    Log::Debug("Score for {} dropped: not signed in", leaderboardId);
    return Complete(std::move(done), false);
  }
  const auto it = _account.Leaderboards.find(leaderboardId);
  // Higher is better, and a tie changes nothing: with a best of 500, reports of 300 and 500
  // succeed unsaved, while 501 replaces it. A first score is stored whatever its value, even a
  // negative one.
  if (it != _account.Leaderboards.end() && it->second >= score)
    return Complete(std::move(done), true);
  _account.Leaderboards[leaderboardId] = score;
  Log::Info("New best score {} on {}", score, leaderboardId);
  Complete(std::move(done), SaveAccount());
}

std::vector<AchievementEntry> LocalGameServices::UnlockedAchievements() const {
  std::vector<AchievementEntry> entries;
  if (!_signedIn) return entries;
  for (const auto& [id, at] : _account.Achievements) entries.push_back({id, at});
  // The map yields ids in order, and the stable sort keeps that order among achievements unlocked
  // in the same second.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const AchievementEntry& a, const AchievementEntry& b) {
                     return a.UnlockedAt < b.UnlockedAt;
                   });
  return entries;
}

// None means signed out or no score yet, which keeps both apart from a real score of 0.
std::optional<std::int64_t> LocalGameServices::BestScore(const std::string& leaderboardId) const {
  if (!_signedIn) return std::nullopt;
  const auto it = _account.Leaderboards.find(leaderboardId);
  if (it == _account.Leaderboards.end()) return std::nullopt;
  return it->second;
}

bool LocalGameServices::ShowAchievementsUI() {
  if (!_signedIn) {
    Log::Warning("Achievements screen not shown: not signed in");
    return false;
  }
  _view->ShowAchievements(UnlockedAchievements());
  return true;
}

bool LocalGameServices::ShowLeaderboardUI(const std::string& leaderboardId) {
  if (!_signedIn) {
    Log::Warning("Leaderboard screen not shown: not signed in");
    return false;
  }
  if (!IsValidId(leaderboardId)) {
    Log::Warning("Leaderboard screen not shown: bad leaderboard id");
    return false;
  }
  std::vector<LeaderboardEntry> entries;
  // The local player is the only entry, hence rank 1. Without a score the screen still opens, with
  // an empty list.
  if (const auto best = BestScore(leaderboardId)) entries.push_back({1, PlayerName(_email), *best});
  _view->ShowLeaderboard(leaderboardId, entries);
  return true;
}

void LocalGameServices::SetDisplayTable(const GameServicesDisplayTable& table) {
  _view->SetDisplayTable(table);
}

// Queued sign-ins and completions run here, on the polling thread; the elapsed time is not needed.
void LocalGameServices::Poll(double) {
  _pending.RunAll();
}

}  // namespace engine::services
