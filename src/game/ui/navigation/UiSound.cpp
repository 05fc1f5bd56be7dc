#include "game/ui/navigation/UiSound.h"

#include "engine/core/Log.h"

#include <utility>

namespace Velmo {
namespace {

UiSound::Player& InstalledPlayer() {
  static UiSound::Player player;
  return player;
}

}  // namespace

void UiSound::PlayOneShot(Enum::Sound sound) {
  if (const Player& player = InstalledPlayer()) {
    player(sound);
    return;
  }
  engine::Log::Debug("UI sound {} (no player installed)", Enum::Name(sound));
}

void UiSound::SetPlayer(Player player) {
  InstalledPlayer() = std::move(player);
}

}  // namespace Velmo
