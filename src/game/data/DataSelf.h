#pragma once

#include "engine/core/Object.h"
#include "engine/json/Json.h"
#include "game/core/Singleton.h"
#include "game/data/DeviceData.h"
#include "game/data/GameTime.h"
#include "game/data/UserData.h"

#include <cstdint>
#include <optional>
#include <string>

namespace engine {
class Localization;
}

namespace Velmo {

/// What belongs to this player and device: the two stored tables, the
/// server time of the login and the localization table. Created by the
/// splash start-up and kept for the whole run. Main thread only.
class DataSelf : public Singleton<DataSelf> {
 public:
  /// The stored tables, named after their keys ("User", "Device"). None until
  /// the login's local-data step loads or creates them.
  std::optional<UserData> User;
  std::optional<DeviceData> Device;
  /// The server time taken at login; none before it.
  std::optional<GameTime> Time;
  /// The localization table, on a child of this object; set by Initialize.
  engine::Ref<engine::Localization> Localization;

  /// Loads the localization table under this object and refreshes every
  /// translation.
  void Initialize();
  /// Loads both tables from the store (none for a table that is absent or
  /// unreadable) and, with a device table, selects its language. A user
  /// table without a readable device table gets a default device table
  /// (stored with a flush, volumes synced), as a first launch would.
  void LoadDataFromDevice();
  /// A new player: a user table for `userId` and a default device table,
  /// both stored (the second with a flush); the volumes and the language
  /// follow the new device table.
  void CreateUser(std::string userId);
  /// `Time` = the server's clock at `serverTime` (milliseconds since the
  /// Unix epoch).
  void CreateTime(int64_t serverTime);
  /// Merges the id, tutorial status and play seconds of the server's user
  /// reply into `User` and stores it with a flush. The reply only raises
  /// progress: a finished tutorial stays finished and the play seconds are
  /// the larger of the two; a non-empty id is the server's. Every other
  /// field of the reply is ignored and every local progress field (dolls,
  /// counters, ending flags) is kept. Before any
  /// user record is loaded the stored one is read first; with none stored
  /// the reply is logged and nothing is taken or saved.
  void SetUserDataFromServer(const engine::json::Value& serverData);
  template <engine::json::Record Reply>
  void SetUserDataFromServer(const Reply& serverData) {
    SetUserDataFromServer(engine::json::ToJson(serverData));
  }

 protected:
  void OnAwake() override;

 private:
  void ApplyLanguage();
};

/// The `DataSelf` property that holds the table of record type T.
template <class T>
struct DataSelfTable;
template <>
struct DataSelfTable<UserData> {
  static constexpr auto MEMBER = &DataSelf::User;
};
template <>
struct DataSelfTable<DeviceData> {
  static constexpr auto MEMBER = &DataSelf::Device;
};

/// A record type that `DataSelf` holds a table of.
template <class T>
concept StoredTable = requires {
  DataSelfTable<T>::MEMBER;
};

}  // namespace Velmo
