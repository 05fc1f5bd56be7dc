#include "game/data/DataSelf.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/services/ServiceHub.h"
#include "engine/text/Localization.h"
#include "engine/text/SystemLanguage.h"
#include "game/core/Const.h"
#include "game/core/Enum.h"
#include "game/core/Manager.h"
#include "game/data/PlayerPrefManager.h"

#include <array>
#include <string_view>

namespace Velmo {
namespace {

PlayerPrefManager* Prefs() {
  Manager* hub = Manager::GetInstance();
  return hub ? hub->PlayerPref.get() : nullptr;
}

// A new device table hands its volumes to the audio channels, when the hub
// has them.
void SyncVolume() {
  Manager* hub = Manager::GetInstance();
  if (IAudioLevels* audio = hub ? hub->Seams.AudioLevels.get() : nullptr) audio->SyncVolume();
}

// Only the fields the server's user reply owns; everything else in the
// record is local progress that a login must never wipe.
constexpr std::array<std::string_view, 3> SERVER_FIELDS = {"UserId", "TutorialStatus",
                                                           "LastPlaySeconds"};

// The service may be behind this device: a tutorial finished offline, a
// profile made before the progress existed, a server that lost a write.
// Its reply can raise what the player has reached but never lower it, so a
// finished tutorial is not taught again at the next launch.
void TakeServerProfile(UserData& user, const UserData& reply, bool hasId, bool hasTutorial,
                       bool hasPlaySeconds) {
  if (hasId && !reply.UserId.value_or("").empty()) user.UserId = reply.UserId;
  if (hasTutorial) {
    const int32_t done = static_cast<int32_t>(Enum::TutorialStatus::Done);
    const int32_t notYet = static_cast<int32_t>(Enum::TutorialStatus::NotYet);
    if (reply.TutorialStatus != done && reply.TutorialStatus != notYet) {
      engine::Log::Warning(
          "[DataSelf] The server's TutorialStatus {} is no tutorial status; kept ours",
          reply.TutorialStatus);
    } else if (reply.TutorialStatus == done) {
      user.TutorialStatus = done;
    } else if (user.TutorialStatus == done) {
      engine::Log::Info(
          "[DataSelf] The server has the tutorial not yet done; this device's finished one is "
          "kept");
    }
  }
  if (hasPlaySeconds && reply.LastPlaySeconds > user.LastPlaySeconds)
    user.LastPlaySeconds = reply.LastPlaySeconds;
}

}  // namespace

void DataSelf::OnAwake() {
  // The game is watched more than touched (stories, a TV remote): the
  // display must not dim while it runs.
  engine::services::SystemServices().SetKeepScreenOn(true);
}

void DataSelf::Initialize() {
  engine::Localization* localization = Localization.get();
  if (!localization) {
    engine::GameObject* holder =
        engine::GameObject::Create("Localization", gameObject()->transform());
    localization = holder->AddComponent<engine::Localization>();
    Localization = localization;
  }
  const std::string path(Const::RESLOC_DATA_LOCALIZATION);
  if (auto text = engine::Resources::Load<engine::TextAsset>(path)) {
    localization->LoadFromText(text->text(), path);
  }
  localization->RefreshTranslations();
}

void DataSelf::LoadDataFromDevice() {
  PlayerPrefManager* prefs = Prefs();
  if (!prefs) {
    engine::Log::Warning("[DataSelf] No preference manager; the stored tables are not loaded");
    return;
  }
  User = prefs->LoadTable<UserData>();
  Device = prefs->LoadTable<DeviceData>();
  if (User && !Device) {
    // A player whose device table is gone (or unreadable, and kept aside by
    // the store) still needs one: without it every channel stays silent and
    // the token and the consent answer have nowhere to go. Start it as a
    // first launch would.
    engine::Log::Warning(
        "[DataSelf] No readable device table beside the user table; a default "
        "one is created");
    Device = DeviceData{};
    Device->SetDefault();
    prefs->SaveTable<DeviceData>(true);
    SyncVolume();
  }
  if (Device) ApplyLanguage();
}

void DataSelf::CreateUser(std::string userId) {
  PlayerPrefManager* prefs = Prefs();
  User = UserData(std::move(userId));
  if (prefs) prefs->SaveTable<UserData>(false);
  engine::Log::Info("CREATE NEW USER. {}", engine::json::Write(*User));

  Device = DeviceData{};
  Device->SetDefault();
  if (prefs) prefs->SaveTable<DeviceData>(true);

  SyncVolume();
  ApplyLanguage();
}

void DataSelf::CreateTime(int64_t serverTime) {
  Time.emplace(serverTime);
}

void DataSelf::SetUserDataFromServer(const engine::json::Value& serverData) {
  PlayerPrefManager* prefs = Prefs();
  // The stored table holds the player's progress; a reply taken into an
  // empty record would overwrite it. Read it first, and with nothing stored
  // there is no player to take the reply into.
  if (!User && prefs) User = prefs->LoadTable<UserData>();
  if (!User) {
    engine::Log::Warning(
        "[DataSelf] The server's user reply came before any user record; nothing taken or saved");
    return;
  }
  if (serverData.is_object()) {
    // Read into a scratch record first: the reply is merged, never copied.
    UserData reply;
    std::array<bool, SERVER_FIELDS.size()> read{};
    for (size_t i = 0; i < SERVER_FIELDS.size(); ++i) {
      const std::string_view name = SERVER_FIELDS[i];
      const auto it = serverData.find(std::string(name));
      if (it == serverData.end()) continue;
      engine::json::FieldErrors errors;
      read[i] = engine::json::SetField(reply, name, *it, engine::json::Conversion::Lenient,
                                       errors) == engine::json::SetFieldResult::Set;
      if (!read[i])
        engine::Log::Warning("[DataSelf] The server's {} does not fit the user record; kept ours",
                             name);
    }
    TakeServerProfile(*User, reply, read[0], read[1], read[2]);
  } else {
    engine::Log::Warning("[DataSelf] The server's user reply is not an object; nothing taken");
  }
  if (prefs) prefs->SaveTable<UserData>(true);
}

void DataSelf::ApplyLanguage() {
  if (!Localization || !Device) return;
  Localization->SetLanguage(engine::SystemLanguageName(Device->Language));
}

}  // namespace Velmo
