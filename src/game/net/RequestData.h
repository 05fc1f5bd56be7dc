#pragma once

#include "engine/json/Json.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Velmo {

/// Empty base of the request data records (the `data` of a game-manager
/// request).
struct RequestData {};
GRIMSEW_RECORD(RequestData);

/// "auth.login" (the platform ID token) and "auth.refresh_token" (the stored
/// server token).
struct TokenRequestData : RequestData {
  std::string token;
};
GRIMSEW_RECORD_DERIVED(TokenRequestData, RequestData, token);

/// "user.set_user_profile": the fields to change; unset ones are left out of
/// the JSON, so an update may carry only some of them.
struct UserRequestData : RequestData {
  std::string UserId;
  std::optional<int32_t> TutorialStatus;
  std::optional<int64_t> LastPlaySeconds;
};
GRIMSEW_RECORD_DERIVED(UserRequestData, RequestData, UserId, TutorialStatus, LastPlaySeconds);

/// Builds a partial profile update from the local user record (`DataSelf`).
/// A setter with no local user leaves its field unset.
class UserRequestSetting {
 public:
  UserRequestSetting& SetTutorialStatus();
  UserRequestSetting& SetLastPlaySeconds();
  UserRequestData Build() const { return _data; }

 private:
  UserRequestData _data;
};

/// Tells the game-manager service the progress its profile carries (the
/// local tutorial status and play seconds, under the local user id) in one
/// "user.set_user_profile" without callback, so it shows no popup and the
/// player waits for nothing. Quiet when the channel would refuse it (no
/// game id configured, or nobody signed in) or no user record exists.
void SendProfileProgress();

}  // namespace Velmo
