// The game's configuration file (Data/GameDataSO): the reader, then the
// look-ups the game makes of what it read.
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "game/data/GameDataSO.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    engine::Log::SetLevel(engine::LogLevel::Off);
    return true;
  }();
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto json = engine::json::Parse(text);
  if (!json) return 0;
  std::vector<std::string> errors;
  const auto game = Velmo::GameDataSO::FromJson(*json, errors);
  if (!game) return 0;
  for (int sound = -1; sound < 64; ++sound) {
    (void)game->GetAudioType(static_cast<Velmo::Enum::Sound>(sound));
  }
  return 0;
}
