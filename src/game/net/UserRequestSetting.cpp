/*
 * Copies values of the current player into the request being built; with no player, the field
 * stays as it was, and calls can be chained.
 */
#include "game/data/DataSelf.h"
#include "game/net/RequestData.h"

namespace Velmo {

UserRequestSetting& UserRequestSetting::SetTutorialStatus() {
  if (DataSelf* self = DataSelf::GetInstance(); self && self->User)
    _data.TutorialStatus = self->User->TutorialStatus;
  return *this;
}

UserRequestSetting& UserRequestSetting::SetLastPlaySeconds() {
  if (DataSelf* self = DataSelf::GetInstance(); self && self->User)
    _data.LastPlaySeconds = self->User->LastPlaySeconds;
  return *this;
}

}  // namespace Velmo
