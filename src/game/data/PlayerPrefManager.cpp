/*
 * Keeps the player's tables as enciphered JSON in a key-value store that is opened on first use.
 * SaveText enciphers a table, sets it under its key and flushes when asked. ReadStoredJson tries
 * the value under the key, together with its duplicates if there are any, and then the backup, and
 * sets unreadable text aside under another key. A failed save raises _unsavedProgress until a
 * flush succeeds; Update turns it into a single notice to the player at a quiet moment, and
 * OnApplicationQuit tries the save once more.
 */
#include "game/data/PlayerPrefManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/io/DataDirectory.h"
#include "engine/io/KeyValueStore.h"
#include "game/core/Manager.h"
#include "game/data/Encryption.h"

#include <algorithm>
#include <vector>

namespace Velmo {
namespace {

constexpr std::string_view DATA_WORD = "Data";
// Far more unreadable copies of one table than any player will ever have;
// the bound only keeps a broken store from looping.
constexpr int MAX_UNREADABLE_COPIES = 1000;

}  // namespace

PlayerPrefManager::PlayerPrefManager() = default;

std::string PlayerPrefManager::TableKey(std::string_view typeName) {
  const std::size_t dot = typeName.rfind('.');
  std::string key(dot == std::string_view::npos ? typeName : typeName.substr(dot + 1));
  // The search resumes where the word was cut out, so a repeated "Data" goes too: "Velmo.UserData"
  // gives "UserData" and then "User". The result is the key in the store, so a different rule here
  // would no longer find tables already saved.
  for (std::size_t at = key.find(DATA_WORD); at != std::string::npos;
       at = key.find(DATA_WORD, at)) {
    key.erase(at, DATA_WORD.size());
  }
  return key;
}

void PlayerPrefManager::UseStore(std::shared_ptr<engine::KeyValueStore> store) {
  _store = std::move(store);
  // Clearing the flag lets Store() look for the data directory again if the store passed in is
  // null.
  _storeFailed = false;
}

engine::KeyValueStore* PlayerPrefManager::Store() {
  if (_store) return _store.get();
  // A missing directory is remembered, so the search and its error message are not repeated at
  // every save.
  if (_storeFailed) return nullptr;
  auto& settings = engine::Settings::Get();
  settings.Define(DATA_DIR_SETTING, "", "directory of the saved game");
  const auto directory = engine::DataDirectory::Resolve(settings.GetString(DATA_DIR_SETTING));
  if (!directory) {
    engine::Log::Error(
        "[PlayerPrefManager] No data directory; the preference tables will not be kept");
    _storeFailed = true;
    return nullptr;
  }
  _store = std::make_shared<engine::KeyValueStore>(*directory);
  return _store.get();
}

void PlayerPrefManager::SaveText(const std::string& key, const std::string& json, bool isSave) {
  engine::KeyValueStore* store = Store();
  if (!store) {
    NoteSaveFailure("there is no data directory");
    return;
  }
  auto stored = Encryption::Encrypt(json);
  if (!stored) {
    engine::Log::Error("[PlayerPrefManager] Table {} not saved: {}", key, stored.Error());
    NoteSaveFailure(stored.Error());
    return;
  }
  if (!store->SetString(key, stored.Value())) {
    NoteSaveFailure("the store refused the table");
    return;
  }
  // Without isSave the table waits in the store for a later flush. Setting it does not clear
  // _unsavedProgress; only a successful Flush does.
  if (isSave) Flush(store);
}

void PlayerPrefManager::Flush(engine::KeyValueStore* store) {
  // The store leaves its files as they were when a save fails and stays
  // dirty, so the next save point writes everything again.
  const auto result = store->Save();
  if (!result) {
    NoteSaveFailure(result.Error);
    return;
  }
  if (_unsavedProgress)
    engine::Log::Info("[PlayerPrefManager] Progress is saved again after failed saves");
  _unsavedProgress = false;
}

void PlayerPrefManager::NoteSaveFailure(const std::string& why) {
  if (!_unsavedProgress)
    engine::Log::Error(
        "[PlayerPrefManager] Progress could not be saved ({}); it is kept in memory and saved "
        "again at the next save point",
        why);
  _unsavedProgress = true;
  // Later failures keep asking for the notice until Update has shown it, and none asks again after
  // that.
  if (!_noticeShown) _noticeDue = true;
}

bool PlayerPrefManager::IsQuietMoment() const {
  const Manager* hub = Manager::GetInstance();
  const IScreenNotices* screen = hub ? hub->Seams.ScreenNotices.get() : nullptr;
  if (!screen || !screen->IsQuietMoment()) return false;
  // A game scene with the tutorial unfinished is in it, or about to start it.
  const DataSelf* self = DataSelf::GetInstance();
  // With no user table loaded the answer is no, so a notice that falls due before then waits.
  return self && self->User && self->User->TutorialStatus != 0;
}

void PlayerPrefManager::Update() {
  if (!_noticeDue || !IsQuietMoment()) return;
  // Neither pointer is tested here because IsQuietMoment has just returned true, which it does
  // only with a hub and a ScreenNotices present.
  IScreenNotices* screen = Manager::GetInstance()->Seams.ScreenNotices.get();
  if (!screen->CanShowNotice()) return;
  _noticeDue = false;
  _noticeShown = true;
  engine::Log::Warning("[PlayerPrefManager] Telling the player that progress cannot be saved");
  screen->ShowNotice(SAVE_FAILED_PHRASE_KEY);
}

void PlayerPrefManager::OnApplicationQuit() {
  // Uses _store rather than Store(), so quitting never opens a store that was not in use.
  if (_unsavedProgress && _store) Flush(_store.get());
}

std::optional<engine::json::Value> PlayerPrefManager::Decipher(const std::string& stored,
                                                               std::string& why) const {
  auto text = Encryption::Decrypt(stored);
  if (!text) {
    why = text.Error();
    return std::nullopt;
  }
  engine::json::FieldErrors errors;
  auto json = engine::json::Parse(text.Value(), errors);
  if (!json) {
    why = "the deciphered text is not JSON";
    return std::nullopt;
  }
  // A stored JSON null passes and is returned as a value, which differs from the empty optional of
  // a failure. Arrays, numbers and strings are refused.
  if (!json->is_object() && !json->is_null()) {
    why = "the deciphered JSON is not an object";
    return std::nullopt;
  }
  return json;
}

std::optional<engine::json::Value> PlayerPrefManager::ReadStoredJson(const std::string& key) {
  engine::KeyValueStore* store = Store();
  if (!store || !store->HasKey(key)) return std::nullopt;
  const std::string stored = store->GetString(key);
  std::string why;
  if (store->DuplicateValues(key).empty()) {
    if (auto json = Decipher(stored, why)) return json;
  } else if (auto json = ChooseAmongDuplicates(key)) {
    return json;
  } else {
    // Run only to fill `why` for the warning below, since ChooseAmongDuplicates gives no reason.
    // Its result is dropped.
    Decipher(stored, why);
  }

  engine::Log::Warning("[PlayerPrefManager] Table {} cannot be read ({}); trying its backup copy",
                       key, why);
  // Read the backup before anything is saved: a save makes the current file
  // the backup.
  const std::optional<std::string> backup = store->GetBackupString(key);
  // The unreadable text is copied aside before the backup can overwrite it under the key. One
  // Flush below then writes both changes.
  const std::string keptKey = KeepUnreadable(key, stored);
  if (backup && *backup != stored) {
    std::string backupWhy;
    if (auto json = Decipher(*backup, backupWhy)) {
      // The good value goes back under the key, so a save of the other table
      // cannot make the unreadable one the next backup.
      store->SetString(key, *backup);
      Flush(store);
      engine::Log::Warning(
          "[PlayerPrefManager] Table {} restored from its backup copy; the unreadable value is "
          "kept as {}",
          key, keptKey);
      return json;
    }
    engine::Log::Warning(
        "[PlayerPrefManager] The backup copy of table {} cannot be read either ({})", key,
        backupWhy);
  }
  // The key itself still holds the unreadable text, so a later read comes this way again until a
  // new table is saved; KeepAside then finds its earlier copy and adds no other.
  Flush(store);
  engine::Log::Error(
      "[PlayerPrefManager] Table {} is unreadable and has no readable backup; it is kept as {} "
      "and the game starts without it",
      key, keptKey);
  return std::nullopt;
}

void PlayerPrefManager::KeepRecoveredOriginal(const std::string& key) {
  engine::KeyValueStore* store = Store();
  if (!store || !store->HasKey(key)) return;
  const std::string keptKey = KeepUnreadable(key, store->GetString(key));
  Flush(store);
  engine::Log::Warning(
      "[PlayerPrefManager] Table {} was read with losses; its stored text is kept as {}", key,
      keptKey);
}

std::optional<engine::json::Value> PlayerPrefManager::ChooseAmongDuplicates(
    const std::string& key) {
  engine::KeyValueStore* store = Store();
  // The file's last value first: it is the one a plain reader takes.
  std::vector<std::string> candidates = store->DuplicateValues(key);
  // With values A, B and C in file order, the candidates become C, B, A. If C does not read and B
  // does, B goes back under the key, C is kept as unreadable, and A is kept as a duplicate if it
  // reads.
  candidates.push_back(store->GetString(key));
  std::reverse(candidates.begin(), candidates.end());
  store->ForgetDuplicates(key);

  std::optional<engine::json::Value> chosen;
  std::size_t chosenAt = candidates.size();
  for (std::size_t i = 0; i < candidates.size() && !chosen; ++i) {
    std::string why;
    if ((chosen = Decipher(candidates[i], why))) chosenAt = i;
  }
  std::string kept;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    // Without a value that reads, the last one goes the way of any
    // unreadable table (the caller's), after the others.
    if (i == chosenAt || (i == 0 && !chosen)) continue;
    std::string why;
    const bool reads = Decipher(candidates[i], why).has_value();
    const std::string keptKey =
        KeepAside(key, candidates[i], reads ? DUPLICATE_SUFFIX : UNREADABLE_SUFFIX);
    kept += (kept.empty() ? "" : ", ") + keptKey;
  }
  if (!chosen) {
    engine::Log::Warning(
        "[PlayerPrefManager] The store holds table {} {} times and none of the values reads; "
        "the earlier ones are kept as {}",
        key, candidates.size(), kept);
    // Nothing is flushed on this path; ReadStoredJson goes on to the backup and its Flush also
    // writes the copies kept here.
    return std::nullopt;
  }
  if (chosenAt != 0) store->SetString(key, candidates[chosenAt]);
  Flush(store);
  engine::Log::Warning(
      "[PlayerPrefManager] The store holds table {} {} times; {} and the others are kept as {}",
      key, candidates.size(),
      chosenAt == 0 ? "the last value is used" : "the latest value that reads is used", kept);
  return chosen;
}

std::string PlayerPrefManager::KeepUnreadable(const std::string& key, const std::string& stored) {
  return KeepAside(key, stored, UNREADABLE_SUFFIX);
}

std::string PlayerPrefManager::KeepAside(const std::string& key, const std::string& stored,
                                         std::string_view suffix) {
  engine::KeyValueStore* store = Store();
  const std::string base = key + std::string(suffix);
  std::string candidate = base;
  for (int copy = 2; copy <= MAX_UNREADABLE_COPIES; ++copy) {
    // Stops at a free name or at one that already holds this text. If the base name holds other
    // text the copy goes to base.2, then base.3, so earlier copies are not overwritten and the
    // same text is not stored twice.
    if (!store->HasKey(candidate) || store->GetString(candidate) == stored) break;
    candidate = base + "." + std::to_string(copy);
  }
  store->SetString(candidate, stored);
  return candidate;
}

}  // namespace Velmo
