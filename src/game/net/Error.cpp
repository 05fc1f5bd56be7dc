/*
 * Sorts service and game error codes into the few scopes that decide what the player sees, and
 * names those scopes as text. Neighbouring codes can differ: 3001 is AuthServer, but 3002, an
 * expired token, is Expected.
 */
#include "game/net/Error.h"

namespace Velmo {

Error::Scope Error::GetScope(int32_t code) {
  // The enum has a fixed underlying type, so casting an unlisted code is well defined; such a code
  // matches no case and reaches the last return. Leaving out a default lets the compiler warn
  // about a new enumerator without a case.
  switch (static_cast<Type>(code)) {
    case Type::NoError:
      return Scope::Success;
    case Type::UserNotExist:
    case Type::UserAlreadyExist:
    case Type::InsufficientCoin:
    case Type::AchievementAlreadyRedeem:
    case Type::AchievementUnfinish:
    case Type::CheatDetected:
    case Type::ItemAlreadyPurchased:
    case Type::TokenExpired:
      return Scope::Expected;
    case Type::NoConnection:
    case Type::RequestNotValid:
      return Scope::Connection;
    case Type::AuthError:
      return Scope::AuthServer;
    // A failed purchase check is the service's fault, not the player's, unlike
    // its neighbours.
    case Type::TransactionIdNotValid:
    case Type::Undefined:
    case Type::WrongBodyData:
    case Type::RequestTypeNotFound:
    case Type::DatabaseError:
    case Type::WrongHeaderData:
    case Type::JSON:
    case Type::Unexpected:
      return Scope::Unexpected;
  }
  return Scope::Unexpected;
}

std::string_view Error::ScopeName(Scope scope) {
  switch (scope) {
    case Scope::Success:
      return "Success";
    case Scope::Expected:
      return "Expected";
    case Scope::Connection:
      return "Connection";
    case Scope::AuthServer:
      return "AuthServer";
    case Scope::Unexpected:
      return "Unexpected";
  }
  return "Unexpected";
}

}  // namespace Velmo
