#include "game/ui/navigation/UiSound.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/audio/AudioManager.h"

#include <utility>

namespace Velmo {
namespace {

UiSound::Player& InstalledPlayer() {
  static UiSound::Player player;
  return player;
}

AudioManager* Audio() {
  // The audio manager lives on the hub for the whole run; it is looked up
  // again only once the one found before is gone. Looking it up never
  // creates the hub, so a screen without one stays silent.
  static engine::Ref<AudioManager> cached;
  if (!cached) cached = engine::FindObjectOfType<AudioManager>();
  return cached.get();
}

}  // namespace

void UiSound::PlayOneShot(Enum::Sound sound) {
  if (const Player& player = InstalledPlayer()) {
    player(sound);
    return;
  }
  if (AudioManager* audio = Audio()) {
    audio->PlayOneShot(sound);
    return;
  }
  engine::Log::Debug("UI sound {}: no audio manager", Enum::Name(sound));
}

void UiSound::SetPlayer(Player player) {
  InstalledPlayer() = std::move(player);
}

}  // namespace Velmo
