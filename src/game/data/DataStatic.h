#pragma once

#include "game/core/Enum.h"
#include "game/core/Singleton.h"
#include "game/data/GameDataSO.h"

#include <map>
#include <memory>

namespace engine {
class Font;
class Sprite;
}  // namespace engine

namespace Velmo {

/// Facts and configuration that do not change during a run: the device's
/// television mode and game-services availability, the game data, and the
/// font and icon tables. Set once by `Initialize` at start-up; read-only
/// afterwards. Main thread only.
class DataStatic : public Singleton<DataStatic> {
 public:
  using FontTable = std::map<Enum::Font, std::shared_ptr<engine::Font>>;
  using IconTable = std::map<Enum::Icon, std::shared_ptr<engine::Sprite>>;

  /// Reads the two device facts, loads the game data ("Data/GameDataSO")
  /// and builds the font ("Font/<name>") and icon ("Icon/<name>") tables.
  /// A missing font or icon leaves its entry empty; missing or unreadable
  /// game data is logged as an error and leaves the defaults (no scenes, no
  /// audio channels, no tutorial sections).
  void Initialize();

  bool IsAndroidTv() const { return _isAndroidTv; }
  bool IsDeviceHasPlayServices() const { return _isDeviceHasPlayServices; }
  const Velmo::GameDataSO& GameDataSO() const { return _gameDataSO; }
  /// One entry per `Enum::Font` value.
  const FontTable& FontData() const { return _fontData; }
  /// One entry per `Enum::Icon` value.
  const IconTable& IconSpriteData() const { return _iconSpriteData; }

 private:
  bool _isAndroidTv = false;
  bool _isDeviceHasPlayServices = false;
  Velmo::GameDataSO _gameDataSO;
  FontTable _fontData;
  IconTable _iconSpriteData;
};

}  // namespace Velmo
