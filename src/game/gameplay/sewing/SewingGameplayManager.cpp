/*
 * Routes the sew button to the point manager of the part being sewn and plays the sounds for right
 * and wrong presses. A point manager registers itself when enabled and passes null when its part
 * is finished, and the button's visibility follows each change. A press with no current manager is
 * only logged, and a missing source or clip means silence. A reset clears the current manager
 * before resetting the listed ones.
 */
#include "game/gameplay/sewing/SewingGameplayManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/gameplay/roster/DollManager.h"
#include "game/gameplay/sewing/SewPointManager.h"

namespace Velmo {

DollManager* SewingGameplayManager::GetDollManager() const {
  return DollManager.get();
}

void SewingGameplayManager::SetCurrentSewPointManager(SewPointManager* sewPointManager) {
  CurrentSewPointManager = sewPointManager;
  if (engine::GameObject* button = SewButton.get()) button->SetActive(sewPointManager != nullptr);
}

void SewingGameplayManager::SewButtonClicked() {
  if (SewPointManager* manager = CurrentSewPointManager.get()) {
    manager->SewButtonClicked();
    return;
  }
  engine::Log::Warning("no active sew point manager");
}

void SewingGameplayManager::Play(const std::shared_ptr<engine::audio::AudioClip>& clip) {
  if (engine::audio::AudioSource* source = AudioSource.get(); source && clip)
    source->PlayOneShot(clip);
}

void SewingGameplayManager::PlayCorrectAudio() {
  Play(CorrectAudio);
}
void SewingGameplayManager::PlayMistakeWrongHoleAudio() {
  Play(IncorrectWrongHoleAudio);
}
void SewingGameplayManager::PlayMistakeMissedAllHolesAudio() {
  Play(IncorrectMissedAllHolesAudio);
}

void SewingGameplayManager::ResetSewingGameplay() {
  SetCurrentSewPointManager(nullptr);
  for (const auto& ref : SewPointManagers)
    if (SewPointManager* manager = ref.get()) manager->ResetSewPoints();
}

}  // namespace Velmo
