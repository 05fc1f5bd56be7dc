#pragma once

#include <cstdint>
#include <string_view>

namespace Velmo {

/// Error codes of a web-service exchange and the scope that decides what the
/// player sees. Codes 9001, 9002 and 9999 are made by the game; the others
/// come from the services.
struct Error {
  enum class Scope : int32_t {
    Success = 0,
    Expected = 1,
    Connection = 2,
    AuthServer = 3,
    Unexpected = 9,
  };

  enum class Type : int32_t {
    NoError = 0,
    Undefined = 1001,
    WrongBodyData = 1002,
    RequestTypeNotFound = 1003,
    DatabaseError = 1004,
    WrongHeaderData = 1005,
    JSON = 1901,
    UserNotExist = 2001,
    UserAlreadyExist = 2002,
    TransactionIdNotValid = 2501,
    InsufficientCoin = 2502,
    AchievementAlreadyRedeem = 2503,
    AchievementUnfinish = 2504,
    CheatDetected = 2505,
    ItemAlreadyPurchased = 2506,
    AuthError = 3001,
    TokenExpired = 3002,
    NoConnection = 9001,
    RequestNotValid = 9002,
    Unexpected = 9999,
  };

  /// The scope of a code; any code the table does not know is `Unexpected`.
  static Scope GetScope(int32_t code);
  static Scope GetScope(Type type) { return GetScope(static_cast<int32_t>(type)); }
  static std::string_view ScopeName(Scope scope);

  static constexpr int32_t Code(Type type) { return static_cast<int32_t>(type); }
};

}  // namespace Velmo
