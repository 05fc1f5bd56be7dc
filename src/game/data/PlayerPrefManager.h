#pragma once

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/json/Json.h"
#include "game/data/DataSelf.h"
#include "game/data/PopulateData.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {
class KeyValueStore;
}

namespace Velmo {

/// Stores and loads the enciphered preference tables (one of the hub's
/// managers, reached as `Manager::PlayerPref`).
///
/// A table is one record, written as JSON, enciphered by `Encryption` and
/// kept as one text value of the persistent store under the record type's
/// simple name with every "Data" removed ("User", "Device"). The store is
/// opened on first use in the data directory (setting "app.data_dir", else
/// the platform's), or is the one given to `UseStore`.
///
/// A stored table that cannot be deciphered or parsed is never lost and never
/// stops the start-up: the store's backup copy of the key (the value before
/// the last save) is tried; when that fails too, the unreadable text is kept
/// under "<key>.unreadable" (".unreadable.2" and so on when that is taken),
/// an error is logged and the table reads as absent, so the game starts with
/// a new record. A key that the store file holds more than once reads as the
/// last of its values that deciphers; the others are kept aside the same way.
///
/// A save that does not reach the disk (full, read-only, no data directory)
/// keeps the session's progress in memory only: every later save point tries
/// again, the files on disk stay as they were, and the player is told once a
/// session, with the notice "SaveFailed", at the first moment no other popup,
/// loading screen or tutorial holds the screen.
///
/// Main thread only.
class PlayerPrefManager : public engine::Behaviour {
 public:
  static constexpr std::string_view UNREADABLE_SUFFIX = ".unreadable";
  /// Where a repeated key's values that read but were not chosen are kept.
  static constexpr std::string_view DUPLICATE_SUFFIX = ".duplicate";
  /// Phrase key of the notice that progress cannot be saved.
  static constexpr std::string_view SAVE_FAILED_PHRASE_KEY = "SaveFailed";
  /// The setting that names the data directory.
  static constexpr const char* DATA_DIR_SETTING = "app.data_dir";

  PlayerPrefManager();

  /// Writes `DataSelf`'s table of T (none is written as the JSON null);
  /// with `isSave` the store is flushed to disk as well.
  template <StoredTable T>
  void SaveTable(bool isSave) {
    if (!_dataSelf) _dataSelf = DataSelf::GetInstance();
    if (!_dataSelf) {
      engine::Log::Warning("[PlayerPrefManager] No DataSelf to save table {} from", GetKey<T>());
      return;
    }
    const std::optional<T>& table = (*_dataSelf).*DataSelfTable<T>::MEMBER;
    SaveText(GetKey<T>(), engine::json::Write(table), isSave);
  }

  /// Table T from the store. None when the key is absent, when the stored
  /// JSON is null, or when the table is unreadable and has no readable backup
  /// (see the class comment). JSON that does not read directly as T is read
  /// field by field: a key that names no field is ignored and a value that
  /// does not convert leaves its field at T's parameterless value, each with
  /// a warning.
  template <engine::json::Record T>
  std::optional<T> LoadTable() {
    const std::string key = GetKey<T>();
    std::optional<engine::json::Value> json = ReadStoredJson(key);
    if (!json || json->is_null()) return std::nullopt;
    return ReadTable<T>(key, *json);
  }

  /// Table T from its deciphered JSON, as `LoadTable` reads it: directly when
  /// it fits, field by field otherwise. `key` names the table in warnings.
  template <engine::json::Record T>
  T ReadTable(const std::string& key, const engine::json::Value& json) {
    engine::json::FieldErrors errors;
    T direct = engine::json::FromJson<T>(json, errors);
    if (errors.empty()) return direct;
    return ReadFieldByField<T>(key, json, errors);
  }

  /// The key of table T: the simple type name without "Data".
  template <class T>
  static std::string GetKey() {
    return TableKey(engine::DottedTypeName<T>());
  }
  /// The key rule on a type name ("Velmo.UserData" -> "User").
  static std::string TableKey(std::string_view typeName);

  /// The default table of T (`PopulateDefaults`, declared beside each
  /// record: one entry, "CountDictionary", for `TestUserData`; empty for the
  /// others).
  template <class T>
  const PopulateTable& GetPopulateData() const {
    return PopulateDefaults<T>::Get();
  }

  /// Uses `store` from now on instead of opening one (tests, tools).
  void UseStore(std::shared_ptr<engine::KeyValueStore> store);
  /// The store, opened on first use; null when no data directory can be had
  /// (logged once; saves are then dropped and loads find nothing).
  engine::KeyValueStore* Store();

  /// Whether the latest save failed, so progress of this run exists only in
  /// memory. Process-wide: the program reads it after the hub has gone.
  static bool HasUnsavedProgress() { return _unsavedProgress; }
  /// Whether the player has been shown the notice this session.
  bool SaveFailureNoticeShown() const { return _noticeShown; }

 protected:
  void Update() override;
  /// Leaving is the last save point: a failed save is tried once more.
  void OnApplicationQuit() override;

 private:
  void SaveText(const std::string& key, const std::string& json, bool isSave);
  /// Flushes the store, or notes that it could not be (`why`).
  void Flush(engine::KeyValueStore* store);
  void NoteSaveFailure(const std::string& why);
  /// No popup open or animating, no loading screen, no scene change, and no
  /// tutorial on screen or still to come in this scene (the tutorial draws
  /// above the popups and would cover the notice's button).
  bool IsQuietMoment() const;
  /// The parsed JSON of the stored table (null or an object), going to the
  /// backup copy and keeping unreadable text as described above; none when
  /// the key is absent or nothing readable is left.
  std::optional<engine::json::Value> ReadStoredJson(const std::string& key);
  std::optional<engine::json::Value> Decipher(const std::string& stored, std::string& why) const;
  /// Puts `stored` under the first unreadable-copy key of `key` that is free
  /// or already holds it, in memory (the caller saves); returns that key.
  std::string KeepUnreadable(const std::string& key, const std::string& stored);
  /// As `KeepUnreadable`, under "<key><suffix>", ".2" and so on.
  std::string KeepAside(const std::string& key, const std::string& stored, std::string_view suffix);
  /// A key the store file held more than once: the latest of its values
  /// that deciphers goes under the key, every other one is kept aside
  /// (unreadable ones as unreadable). None when no value reads.
  std::optional<engine::json::Value> ChooseAmongDuplicates(const std::string& key);
  /// Keeps the stored text of a table that was read with losses, as an
  /// unreadable one is kept, and flushes the store.
  void KeepRecoveredOriginal(const std::string& key);

  template <engine::json::Record T>
  T ReadFieldByField(const std::string& key, const engine::json::Value& json,
                     const engine::json::FieldErrors& directErrors) {
    engine::Log::Warning(
        "[PlayerPrefManager] Table {} does not read directly ({}: {}); reading it field by field",
        key, directErrors.front().Field, directErrors.front().Message);
    T record{};
    if (!json.is_object()) return record;
    bool lost = false;
    const PopulateTable& defaults = GetPopulateData<T>();
    for (auto it = json.begin(); it != json.end(); ++it) {
      const std::string& name = it.key();
      const engine::json::Value* value = &it.value();
      if (auto entry = defaults.find(name); entry != defaults.end()) {
        if (!entry->second.IsDeclaredType(*value)) {
          value = &entry->second.DefaultValue;
          lost = true;
        }
      }
      engine::json::FieldErrors errors;
      switch (
          engine::json::SetField(record, name, *value, engine::json::Conversion::Lenient, errors)) {
        case engine::json::SetFieldResult::Set:
          break;
        case engine::json::SetFieldResult::UnknownField:
          engine::Log::Warning(
              "[PlayerPrefManager] Table {}: stored key {} names no field; ignored", key, name);
          break;
        case engine::json::SetFieldResult::Failed:
          lost = true;
          if (value->is_array() && KeepConvertibleElements(record, key, name, *value)) break;
          engine::Log::Warning(
              "[PlayerPrefManager] Table {}: stored {} does not convert ({}); left at its default",
              key, name, errors.empty() ? std::string("no reason") : errors.front().Message);
          break;
      }
    }
    // The next save writes the recovered record over the stored text; what
    // could not be taken must survive it.
    if (lost) KeepRecoveredOriginal(key);
    return record;
  }

  /// A list with elements that do not convert keeps the ones that do, in
  /// their order; false when even that does not fit the field (it is not a
  /// list).
  template <engine::json::Record T>
  static bool KeepConvertibleElements(T& record, const std::string& key, const std::string& name,
                                      const engine::json::Value& list) {
    engine::json::Value kept = engine::json::Value::array();
    for (std::size_t i = 0; i < list.size(); ++i) {
      engine::json::Value one = engine::json::Value::array();
      one.push_back(list[i]);
      T probe{};
      engine::json::FieldErrors errors;
      if (engine::json::SetField(probe, name, one, engine::json::Conversion::Lenient, errors) ==
          engine::json::SetFieldResult::Set) {
        kept.push_back(list[i]);
        continue;
      }
      engine::Log::Warning(
          "[PlayerPrefManager] Table {}: stored {}[{}] does not convert ({}); dropped from the "
          "list",
          key, name, i, errors.empty() ? std::string("no reason") : errors.front().Message);
    }
    engine::json::FieldErrors errors;
    return engine::json::SetField(record, name, kept, engine::json::Conversion::Lenient, errors) ==
           engine::json::SetFieldResult::Set;
  }

  engine::Ref<DataSelf> _dataSelf;
  std::shared_ptr<engine::KeyValueStore> _store;
  bool _storeFailed = false;
  bool _noticeDue = false;
  bool _noticeShown = false;
  static inline bool _unsavedProgress = false;
};

}  // namespace Velmo
