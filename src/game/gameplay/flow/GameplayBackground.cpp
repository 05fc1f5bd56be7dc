/*
 * Switches the background image on and off in answer to the two static events of GameplayUI.
 */
#include "game/gameplay/flow/GameplayBackground.h"

#include "game/gameplay/flow/GameplayUI.h"

namespace Velmo {

void GameplayBackground::Awake() {
  _enabled = GameplayUI::GameplayUIEnabled().AddListener([this] {
    if (engine::GameObject* image = GameplayBackgroundImage.get()) image->SetActive(true);
  });
  _disabled = GameplayUI::GameplayUIDisabled().AddListener([this] {
    if (engine::GameObject* image = GameplayBackgroundImage.get()) image->SetActive(false);
  });
}

// The events are static and the listeners capture this object, so they must be removed before it
// goes away.
void GameplayBackground::OnDestroy() {
  GameplayUI::GameplayUIEnabled().RemoveListener(_enabled);
  GameplayUI::GameplayUIDisabled().RemoveListener(_disabled);
}

}  // namespace Velmo
