// The request channel's answer reading, on any body a server could send.
// The first byte picks what the rest is:
//   bit 0 clear: a game-manager answer body as it arrives;
//   bit 0 set:   a content-service answer body;
//   0xFE:        the deciphered result of a game-manager answer, which is
//                enciphered under the game secret and wrapped in an answer.
// A read answer is then delivered as every result record, as callers get it.
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/json/Json.h"
#include "game/core/Const.h"
#include "game/data/Encryption.h"
#include "game/net/ConnectionData.h"
#include "game/net/RequestManager.h"
#include "game/net/ReturnData.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

constexpr const char* SECRET = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";

template <class T>
void Deliver(const engine::json::Value& answer) {
  engine::json::FieldErrors errors;
  (void)engine::json::FromJson<T>(answer, errors);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    engine::Log::SetLevel(engine::LogLevel::Off);
    Velmo::Const::DefineSettings();
    engine::Settings::Get().Set(Velmo::Const::KEY_GAME_SECRET, SECRET);
    return true;
  }();
  (void)ready;
  if (size == 0) return 0;
  const std::uint8_t mode = data[0];
  std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
  bool content = mode % 2 == 1;
  if (mode == 0xFE) {
    const auto cipher = Velmo::Encryption::EncryptAES(body, SECRET);
    if (!cipher) return 0;
    body = engine::json::Write(Velmo::ResponseEncryptedData{0, "", *cipher});
    content = false;
  }

  engine::json::Value answer;
  try {
    answer = Velmo::RequestManager::ReadResult(content, body);
  } catch (const std::runtime_error&) {
    // An unreadable answer: the channel reports it as unexpected.
    return 0;
  }
  // A read answer is an object whose "Error" is the code, as the response
  // step takes it.
  if (!answer.is_object() || !answer["Error"].is_number_integer()) __builtin_trap();
  (void)answer["Error"].get<std::int32_t>();
  Deliver<Velmo::ReturnData>(answer);
  Deliver<Velmo::TokenReturnData>(answer);
  Deliver<Velmo::TimeReturnData>(answer);
  Deliver<Velmo::UserReturnData>(answer);
  Deliver<Velmo::PolicyReturnData>(answer);
  (void)Velmo::RequestManager::MaskTokens(answer);
  return 0;
}
