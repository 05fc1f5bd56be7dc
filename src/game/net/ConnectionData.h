#pragma once

#include "engine/json/Json.h"

#include <cstdint>
#include <string>

namespace Velmo {

/// The wire records of the two web services. Written without indentation and
/// with null members left out (`WriteOptions{.OmitNulls = true}`), members in
/// declaration order.

/// A plain game-manager request. `data` is the request data record as JSON;
/// null (left out) when the request has none.
struct ConnectionData {
  std::string req_type;
  std::string user_id;
  std::string token;
  std::string game_id;
  engine::json::Value data;
};
GRIMSEW_RECORD(ConnectionData, req_type, user_id, token, game_id, data);

/// The body actually sent to the game-manager service when the envelope is
/// enciphered: `data` is `Encryption::EncryptAES` of the plain request JSON
/// under the game secret.
struct RequestEncryptedData {
  std::string game_id;
  std::string data;
};
GRIMSEW_RECORD(RequestEncryptedData, game_id, data);

/// A plain service answer: `data` is any JSON value (the result object).
struct ResponseData {
  int32_t error = 0;
  std::string message;
  engine::json::Value data;
};
GRIMSEW_RECORD(ResponseData, error, message, data);

/// An enciphered game-manager answer: `data` is the `EncryptAES` text of the
/// result object, or empty.
struct ResponseEncryptedData {
  int32_t error = 0;
  std::string message;
  std::string data;
};
GRIMSEW_RECORD(ResponseEncryptedData, error, message, data);

/// A content-service request.
struct FormData {
  std::string req_type;
  std::string name = "Apk";
  std::string app_id;
};
GRIMSEW_RECORD(FormData, req_type, name, app_id);

}  // namespace Velmo
