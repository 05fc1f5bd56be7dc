/*
 * Runs the start-up login as a chain of seven steps, each of which must lead to exactly one
 * Next(), at once or from a callback. The order matters: the sign-in fills _userId, which the
 * local record and the request channel then use; the server token must be adopted before the
 * profile is asked for; and the local record must be loaded before it is compared with the
 * service's. A step that lacks a manager or gets an error falls back to a local or empty value and
 * still goes on. Callbacks hold a Ref to the manager, so a late answer finds null instead of a
 * destroyed object.
 */
#include "game/net/LoginManager.h"

#include "engine/core/Log.h"
#include "engine/services/ServiceHub.h"
#include "game/ads/AdsManager.h"
#include "game/audio/AudioManager.h"
#include "game/core/Const.h"
#include "game/core/Manager.h"
#include "game/core/Util.h"
#include "game/data/DataSelf.h"
#include "game/data/DataStatic.h"
#include "game/data/PlayerPrefManager.h"
#include "game/net/AnalyticsData.h"
#include "game/net/Error.h"
#include "game/net/RequestData.h"
#include "game/net/RequestManager.h"
#include "game/net/ReturnData.h"
#include "game/ui/PopupManager.h"
#include "game/ui/popup/PopupConsent.h"
#include "game/ui/popup/PopupInfo.h"

#include <chrono>
#include <memory>
#include <optional>
#include <utility>

namespace Velmo {

namespace {

int64_t DeviceClockMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

const char* BoolText(bool value) {
  return value ? "True" : "False";
}

}  // namespace

// Both callbacks of a refused call are dropped unrun, so a caller that waits for onComplete has to
// check IsLoginSequence() first. The flag is raised before StartSequence because a step may finish
// at once, inside that call.
void LoginManager::DoLoginSequence(std::function<void()> onComplete,
                                   std::function<void()> onEverySequence) {
  if (_isLoginSequence) {
    engine::Log::Warning("[LOGIN] A login sequence is already running; this one is not started");
    return;
  }
  _isLoginSequence = true;
  _onComplete = std::move(onComplete);
  const engine::Ref<LoginManager> self(this);
  // Wraps a member function as a plain callback that does nothing once the manager is gone.
  auto step = [self](void (LoginManager::*member)()) {
    return [self, member] {
      if (LoginManager* me = self.get()) (me->*member)();
    };
  };
  _sequence.StartSequence(
      {step(&LoginManager::ActivatePlatform), step(&LoginManager::CheckLocalData),
       step(&LoginManager::InitializeServer), step(&LoginManager::CheckServerData),
       step(&LoginManager::PopulateDynamicData), step(&LoginManager::AskConsent),
       step(&LoginManager::EndSequence)},
      [self] {
        if (LoginManager* me = self.get()) Util::ExecuteCallback(me->_onComplete);
      },
      std::move(onEverySequence));
}

bool LoginManager::IsPlatformLogin() const {
  return engine::services::GameServices().IsAuthenticated();
}

// Takes one of two ways on: the popup's button calls Next(), or, when there is no popup to show,
// this method does. Callers must therefore not call Next() themselves afterwards.
void LoginManager::ShowInfoThenNext(std::string_view key) {
  Manager* hub = Manager::GetInstance();
  PopupInfo* info = hub && hub->Popup ? hub->Popup->Info() : nullptr;
  if (!info) {
    Next();
    return;
  }
  const engine::Ref<LoginManager> self(this);
  info->SetPhraseKey(key)
      ->SetButtonListener([self] {
        if (LoginManager* me = self.get()) me->Next();
      })
      ->Show();
}

void LoginManager::ActivatePlatform() {
  const DataStatic* statics = DataStatic::GetInstance();
  if (!statics || !statics->IsDeviceHasPlayServices()) {
    // A sequence can be run again, so what an earlier sign-in left behind is cleared here.
    _userId.clear();
    IsConnectedToGooglePlayServices = false;
    ShowInfoThenNext("NoPlayServices");
    return;
  }
  const engine::Ref<LoginManager> self(this);
  engine::services::GameServices().SignIn(
      engine::services::SignInPrompt::Always, [self](const engine::services::SignInResult& result) {
        LoginManager* me = self.get();
        if (!me) return;
        // The flag records how this attempt ended, while the way on is chosen by
        // IsPlatformLogin(), which asks the service afresh.
        me->IsConnectedToGooglePlayServices =
            result.Status == engine::services::SignInStatus::Success;
        me->_userId = result.Email;
        engine::Log::Info("[LOGIN] Platform sign-in: {}",
                          engine::services::SignInStatusName(result.Status));
        if (me->IsPlatformLogin())
          me->Next();
        else
          me->ShowInfoThenNext("NotLoginPlayServices");
      });
}

// Loads the device's records first, then settles the clock. A user record that already has an id
// keeps it; only an empty id takes the one from the sign-in. Without a request channel, or without
// a usable answer, the clock starts from the device's own time in milliseconds.
void LoginManager::CheckLocalData() {
  DataSelf* self = DataSelf::GetInstance();
  if (self) {
    self->LoadDataFromDevice();
    if (!self->User)
      self->CreateUser(_userId);
    else if (self->User->UserId.value_or("").empty())
      self->User->UserId = _userId;
  }
  Manager* hub = Manager::GetInstance();
  if (!hub || !hub->Request) {
    if (self) self->CreateTime(DeviceClockMilliseconds());
    Next();
    return;
  }
  const engine::Ref<LoginManager> me(this);
  hub->Request->Post<TimeReturnData>(
      Const::UTILITY_GET_TIME, std::nullopt, [me](TimeReturnData answer) {
        // An answer without a moment in it is no better than none.
        const bool fromServer = answer.Error == 0 && answer.timestamp > 0;
        // An answer with Error 0 and timestamp 0, for instance, uses the device clock just as
        // Error 9001 (NoConnection) does. Both sources go to the same CreateTime, so they have to
        // share one unit.
        if (DataSelf* data = DataSelf::GetInstance())
          data->CreateTime(fromServer ? answer.timestamp : DeviceClockMilliseconds());
        if (LoginManager* login = me.get()) login->Next();
      });
}

// Keeps the manager's copy and the request channel's copy of the token the same. An empty token is
// passed on too, which removes one left from an earlier sequence.
void LoginManager::AdoptServerToken(std::string token) {
  _serverToken = std::move(token);
  if (Manager* hub = Manager::GetInstance(); hub && hub->Request)
    hub->Request->SetServerToken(_serverToken);
}

void LoginManager::InitializeServer() {
  Manager* hub = Manager::GetInstance();
  if (!hub || !hub->Request) {
    _serverToken.clear();
    Next();
    return;
  }
  // Initialize comes before the AUTH_LOGIN post, so the channel knows the user id by the time it
  // sends its first authenticated request.
  hub->Request->Initialize(_userId);
  if (!IsPlatformLogin()) {
    AdoptServerToken({});
    Next();
    return;
  }
  // The platform's ID token is a credential: it goes to the service and
  // nowhere else.
  TokenRequestData request;
  request.token = engine::services::GameServices().GetIdToken();
  const engine::Ref<LoginManager> me(this);
  hub->Request->Post<TokenReturnData>(Const::AUTH_LOGIN, request, [me](TokenReturnData answer) {
    LoginManager* login = me.get();
    if (!login) return;
    login->AdoptServerToken(answer.Error == 0 ? std::move(answer.token) : std::string());
    login->Next();
  });
}

// Reads the profile and hands the answer to adopt, which is the one place that calls Next() once a
// request has been sent. If the service does not know the player, the chain is get, set, get
// again, and the second get goes straight to adopt. A second UserNotExist is therefore logged and
// passed over instead of starting another round.
void LoginManager::CheckServerData() {
  Manager* hub = Manager::GetInstance();
  if (!hub || !hub->Request) {
    Next();
    return;
  }
  const engine::Ref<LoginManager> me(this);
  auto adopt = [me](const UserReturnData& answer) {
    if (answer.Error == 0) {
      DataSelf* data = DataSelf::GetInstance();
      if (data) data->SetUserDataFromServer(answer);
      // Progress made while the service could not hear (offline, or a
      // write it lost) goes to it now, or it would stay behind for good.
      if (data && data->User &&
          (data->User->TutorialStatus > answer.TutorialStatus ||
           data->User->LastPlaySeconds > answer.LastPlaySeconds))
        SendProfileProgress();
    } else {
      engine::Log::Warning(
          "[CHECK SERVER DATA] Unexpected error when get data from server. Error:[{0}]",
          answer.Error);
    }
    if (LoginManager* login = me.get()) login->Next();
  };
  hub->Request->Post<UserReturnData>(
      Const::USER_GET_PROFILE, std::nullopt, [me, adopt](UserReturnData answer) {
        // Other errors go to adopt as well, which logs them and leaves the local profile alone.
        if (answer.Error != Error::Code(Error::Type::UserNotExist)) {
          adopt(answer);
          return;
        }
        // A player the service has not met yet: give it the local profile,
        // then read back what it keeps.
        Manager* current = Manager::GetInstance();
        const DataSelf* data = DataSelf::GetInstance();
        if (!current || !current->Request || !data || !data->User) {
          adopt(answer);
          return;
        }
        UserRequestData profile;
        profile.UserId = data->User->UserId.value_or("");
        profile.TutorialStatus = data->User->TutorialStatus;
        profile.LastPlaySeconds = data->User->LastPlaySeconds;
        // The result of the write is not looked at; the read that follows shows what the service
        // really holds.
        current->Request->Post<UserReturnData>(
            Const::USER_SET_PROFILE, profile, [adopt](UserReturnData) {
              Manager* again = Manager::GetInstance();
              if (!again || !again->Request) {
                // No second answer can come, so one is made up with code 9999, which sends adopt
                // down its logging branch and on to Next().
                adopt(UserReturnData{{Error::Code(Error::Type::Unexpected)}});
                return;
              }
              again->Request->Post<UserReturnData>(Const::USER_GET_PROFILE, std::nullopt, adopt);
            });
      });
}

void LoginManager::SaveDevice(bool flush) {
  if (Manager* hub = Manager::GetInstance(); hub && hub->PlayerPref)
    hub->PlayerPref->SaveTable<DeviceData>(flush);
}

// Brings the results of the earlier steps into the saved records and the managers that depend on
// them. The token is stored even when empty, so the device does not keep one from an earlier
// login.
void LoginManager::PopulateDynamicData() {
  Manager* hub = Manager::GetInstance();
  DataSelf* data = DataSelf::GetInstance();
  if (data && data->User && data->User->UserId.value_or("").empty() && !_userId.empty()) {
    data->User->UserId = _userId;
    if (hub && hub->PlayerPref) hub->PlayerPref->SaveTable<UserData>(true);
  }
  if (hub && hub->Audio) hub->Audio->SyncVolume();
  if (data && data->Device) {
    data->Device->ServerToken = _serverToken;
    SaveDevice(true);
  }
  if (hub && hub->Ads) hub->Ads->Initialize();
  Next();
}

void LoginManager::AskConsent() {
  DataSelf* data = DataSelf::GetInstance();
  // A device without the platform's services is asked like any other:
  // consent is the player's to give, never assumed.
  if (data && data->Device && data->Device->IsConsentData) {
    SetConsent(*data->Device->IsConsentData);
    Next();
    return;
  }
  Manager* hub = Manager::GetInstance();
  PopupConsent* popup = hub && hub->Popup ? hub->Popup->Consent() : nullptr;
  if (!popup) {
    // Nobody can be asked: collect nothing and ask again next time.
    engine::Log::Warning("[LOGIN] The consent question cannot be shown; nothing is collected");
    // Only the live switches are set. IsConsentData stays empty, and that is what makes the next
    // sequence ask.
    SetConsent(false);
    Next();
    return;
  }
  const engine::Ref<LoginManager> me(this);
  // The popup keeps its callback; only the first answer counts, so the
  // sequence cannot be pushed on twice.
  auto answered = std::make_shared<bool>(false);
  popup->SetDefault()->Show([me, answered](bool isConsent) {
    if (*answered) return;
    *answered = true;
    if (DataSelf* current = DataSelf::GetInstance(); current && current->Device) {
      current->Device->IsConsentData = isConsent;
      if (LoginManager* login = me.get()) login->SaveDevice(true);
    }
    // SetConsent is static and needs no manager object, so the answer takes effect even if this
    // one is gone; only the saving and Next() depend on it.
    SetConsent(isConsent);
    if (LoginManager* login = me.get()) login->Next();
  });
}

void LoginManager::SetConsent(bool isConsent) {
  engine::Log::Info("Set User Consent: {}", BoolText(isConsent));
  AnalyticsData::SetConsent(isConsent);
  if (Manager* hub = Manager::GetInstance(); hub && hub->Ads) hub->Ads->SetConsent(isConsent);
}

void LoginManager::EndSequence() {
  // The flag drops before Next() hands over, so what runs from there already sees
  // IsLoginSequence() as false.
  _isLoginSequence = false;
  Next();
}

}  // namespace Velmo
