/*
 * Fills the start-up tables in one pass: the device facts, then the game data, then the fonts and
 * icons. Unreadable game data is logged and does not stop the steps after it.
 */
#include "game/data/DataStatic.h"

#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/Sprite.h"
#include "game/core/Const.h"
#include "game/core/EnumTables.h"
#include "game/core/Helper.h"

#include <fmt/format.h>

namespace Velmo {

void DataStatic::Initialize() {
  _isDeviceHasPlayServices = Helper::IsPlayServicesAvailable();
  _isAndroidTv = Helper::IsAndroidTv();

  const std::string path(Const::RESLOC_DATA_GAMEINIT);
  std::vector<std::string> errors;
  // `errors` can be filled on success too, and its entries are then only warnings. When nothing
  // loads, `_gameDataSO` is not assigned and keeps what it held.
  if (auto data = Velmo::GameDataSO::Load(path, errors)) {
    _gameDataSO = std::move(*data);
    for (const auto& error : errors) engine::Log::Warning("[DataStatic] {}: {}", path, error);
  } else {
    for (const auto& error : errors) engine::Log::Error("[DataStatic] {}: {}", path, error);
    engine::Log::Error("[DataStatic] {} could not be read; the game runs without its data", path);
  }

  _fontData = EnumTables::BuildDictionaryTypesFromEnum<Enum::Font, engine::Font>(
      [](Enum::Font font) { return fmt::format("Font/{0}", Enum::Name(font)); });
  _iconSpriteData = EnumTables::BuildDictionaryTypesFromEnum<Enum::Icon, engine::Sprite>(
      [](Enum::Icon icon) { return fmt::format("Icon/{0}", Enum::Name(icon)); });
}

}  // namespace Velmo
