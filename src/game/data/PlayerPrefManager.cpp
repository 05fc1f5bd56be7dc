/*
 * Carries each preference table between JSON text and the key-value store, enciphering on save and
 * deciphering on load. Both directions get the store from Store(), which opens it once and
 * remembers a failure. A load that cannot read the current value turns to the store's backup copy,
 * and the unreadable text is set aside under a key of its own whichever way that ends. Tables
 * share one store, so flushing one also writes what the others have pending.
 */
#include "game/data/PlayerPrefManager.h"

#include "engine/core/Settings.h"
#include "engine/io/DataDirectory.h"
#include "engine/io/KeyValueStore.h"
#include "game/data/Encryption.h"

namespace Velmo {
namespace {

constexpr std::string_view DATA_WORD = "Data";
// Far more unreadable copies of one table than any player will ever have;
// the bound only keeps a broken store from looping.
constexpr int MAX_UNREADABLE_COPIES = 1000;

}  // namespace

PlayerPrefManager::PlayerPrefManager() = default;

std::string PlayerPrefManager::TableKey(std::string_view typeName) {
  // "Velmo.TestUserData" is cut after the dot to "TestUserData" and ends as "TestUser"; a name
  // without a dot is used whole. Stored tables are found by this key, so another rule would make
  // existing values read as absent.
  const std::size_t dot = typeName.rfind('.');
  std::string key(dot == std::string_view::npos ? typeName : typeName.substr(dot + 1));
  // The search goes on from the cut, not from the start, so a "Data" formed by joining the two
  // sides stays: "DaDatata" becomes "Data".
  for (std::size_t at = key.find(DATA_WORD); at != std::string::npos;
       at = key.find(DATA_WORD, at)) {
    key.erase(at, DATA_WORD.size());
  }
  return key;
}

void PlayerPrefManager::UseStore(std::shared_ptr<engine::KeyValueStore> store) {
  _store = std::move(store);
  // Matters when `store` is null: the next Store() call then tries the data directory again
  // instead of returning null at once.
  _storeFailed = false;
}

engine::KeyValueStore* PlayerPrefManager::Store() {
  if (_store) return _store.get();
  // One failed attempt is final until UseStore is called, which keeps the error below from being
  // logged on every save and load.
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
  if (!store) return;
  auto stored = Encryption::Encrypt(json);
  if (!stored) {
    // SetString has not been reached, so the value already under the key stays as it was.
    engine::Log::Error("[PlayerPrefManager] Table {} not saved: {}", key, stored.Error());
    return;
  }
  store->SetString(key, stored.Value());
  // Without `isSave` the new value waits in the store until a later Save, possibly one made for
  // another table.
  if (isSave) store->Save();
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
  // A JSON null is accepted because SaveTable writes an absent table that way; refusing it would
  // send a validly empty table down the recovery path.
  if (!json->is_object() && !json->is_null()) {
    why = "the deciphered JSON is not an object";
    return std::nullopt;
  }
  return json;
}

std::optional<engine::json::Value> PlayerPrefManager::ReadStoredJson(const std::string& key) {
  engine::KeyValueStore* store = Store();
  // An absent key is the normal first start: nothing is logged and no backup is tried.
  if (!store || !store->HasKey(key)) return std::nullopt;
  const std::string stored = store->GetString(key);
  std::string why;
  if (auto json = Decipher(stored, why)) return json;

  engine::Log::Warning("[PlayerPrefManager] Table {} cannot be read ({}); trying its backup copy",
                       key, why);
  // Read the backup before anything is saved: a save makes the current file
  // the backup.
  const std::optional<std::string> backup = store->GetBackupString(key);
  // Changes the store in memory only; the Save on either path below writes it out.
  const std::string keptKey = KeepUnreadable(key, stored);
  // A backup equal to the current text would fail to decipher in the same way, so it is not tried.
  if (backup && *backup != stored) {
    std::string backupWhy;
    if (auto json = Decipher(*backup, backupWhy)) {
      // The good value goes back under the key, so a save of the other table
      // cannot make the unreadable one the next backup.
      store->SetString(key, *backup);
      // One flush writes both the restored value and the set-aside copy.
      store->Save();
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
  // The unreadable text also stays under its own key until the table is next saved. Another start
  // before then finds it again, and KeepUnreadable reuses the copy that already holds the same
  // text.
  store->Save();
  engine::Log::Error(
      "[PlayerPrefManager] Table {} is unreadable and has no readable backup; it is kept as {} "
      "and the game starts without it",
      key, keptKey);
  return std::nullopt;
}

void PlayerPrefManager::KeepRecoveredOriginal(const std::string& key) {
  engine::KeyValueStore* store = Store();
  if (!store || !store->HasKey(key)) return;
  // Takes whatever the key holds now: after a restore in ReadStoredJson that is the backup's text,
  // not the unreadable one. It must run before the recovered record is saved over it.
  const std::string keptKey = KeepUnreadable(key, store->GetString(key));
  store->Save();
  engine::Log::Warning(
      "[PlayerPrefManager] Table {} was read with losses; its stored text is kept as {}", key,
      keptKey);
}

// Uses the store without a null check, so callers must have obtained one from Store() first, as
// both do.
std::string PlayerPrefManager::KeepUnreadable(const std::string& key, const std::string& stored) {
  engine::KeyValueStore* store = Store();
  std::string candidate = key + std::string(UNREADABLE_SUFFIX);
  for (int copy = 2; copy <= MAX_UNREADABLE_COPIES; ++copy) {
    // With "User.unreadable" holding a different text, the next candidate is "User.unreadable.2";
    // a candidate with the same text ends the search and is simply written again.
    if (!store->HasKey(candidate) || store->GetString(candidate) == stored) break;
    candidate = key + std::string(UNREADABLE_SUFFIX) + "." + std::to_string(copy);
  }
  store->SetString(candidate, stored);
  return candidate;
}

}  // namespace Velmo
