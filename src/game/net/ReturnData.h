#pragma once

#include "engine/json/Json.h"

#include <cstdint>
#include <string>

namespace Velmo {

/// Base of every result record of the request channel: `Error` holds the
/// exchange's error code (0 on success, see `Error`). Plain values, filled
/// from the result object by field name.
struct ReturnData {
  int32_t Error = 0;
};
GRIMSEW_RECORD(ReturnData, Error);

/// "auth.login" and "auth.refresh_token": the new server token.
struct TokenReturnData : ReturnData {
  std::string token;
};
GRIMSEW_RECORD_DERIVED(TokenReturnData, ReturnData, token);

/// "utility.get_time": the server's clock.
struct TimeReturnData : ReturnData {
  /// Milliseconds since the Unix epoch.
  int64_t timestamp = 0;
  /// The same moment as the service writes it (ISO 8601).
  std::string date_time;
};
GRIMSEW_RECORD_DERIVED(TimeReturnData, ReturnData, timestamp, date_time);

/// "user.get_user_profile" and "user.set_user_profile": the server profile.
struct UserReturnData : ReturnData {
  std::string UserId;
  int32_t TutorialStatus = 0;
  int64_t LastPlaySeconds = 0;
};
GRIMSEW_RECORD_DERIVED(UserReturnData, ReturnData, UserId, TutorialStatus, LastPlaySeconds);

/// "get_privacy": the privacy policy document.
struct PolicyReturnData : ReturnData {
  std::string name;
  std::string content;
};
GRIMSEW_RECORD_DERIVED(PolicyReturnData, ReturnData, name, content);

}  // namespace Velmo
