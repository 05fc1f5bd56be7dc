/*
 * Sends the local player's tutorial status and last play time to the server profile, gathering
 * them through chained setters that read the shared `DataSelf` user.
 */
#include "game/core/Const.h"
#include "game/core/Manager.h"
#include "game/data/DataSelf.h"
#include "game/net/RequestData.h"
#include "game/net/RequestManager.h"
#include "game/net/ReturnData.h"

namespace Velmo {

UserRequestSetting& UserRequestSetting::SetTutorialStatus() {
  // Without a loaded user the field keeps its previous value and the chain still continues.
  if (DataSelf* self = DataSelf::GetInstance(); self && self->User)
    _data.TutorialStatus = self->User->TutorialStatus;
  return *this;
}

UserRequestSetting& UserRequestSetting::SetLastPlaySeconds() {
  if (DataSelf* self = DataSelf::GetInstance(); self && self->User)
    _data.LastPlaySeconds = self->User->LastPlaySeconds;
  return *this;
}

void SendProfileProgress() {
  Manager* hub = Manager::GetInstance();
  const DataSelf* self = DataSelf::GetInstance();
  if (!hub || !hub->Request || !self || !self->User) return;
  if (!hub->Request->WouldSend(Const::USER_SET_PROFILE)) return;
  UserRequestData update = UserRequestSetting().SetTutorialStatus().SetLastPlaySeconds().Build();
  // The record names the profile it changes; an empty id could read as one
  // to clear.
  update.UserId = self->User->UserId.value_or("");
  // With a null callback `Deliver` returns null, so the answer is dropped and this function never
  // learns whether the update arrived.
  hub->Request->Post<UserReturnData>(Const::USER_SET_PROFILE, update, nullptr);
}

}  // namespace Velmo
