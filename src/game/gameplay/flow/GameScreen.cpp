/*
 * Answers the Back key according to the current screen and pauses a running game when the player
 * is interrupted. Update looks for a Back press each frame and either opens the exit question,
 * presses pause or returns to the main menu, provided no popup has a claim on the key.
 * Interruptions come as platform and input events, listened to between OnEnable and OnDisable, and
 * all end in PauseForInterruption.
 */
#include "game/gameplay/flow/GameScreen.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Platform.h"
#include "engine/services/ServiceHub.h"
#include "game/audio/AudioManager.h"
#include "game/core/Enum.h"
#include "game/core/Manager.h"
#include "game/data/DataStatic.h"
#include "game/gameplay/flow/GameStatusManager.h"
#include "game/gameplay/flow/PauseButton.h"
#include "game/ui/PopupManager.h"
#include "game/ui/popup/PopupBase.h"
#include "game/ui/popup/PopupInfo.h"
#include "game/ui/popup/PopupSelection.h"

namespace Velmo {

// An empty stack is not enough: the flag also has to be clear, so that a press which has just
// triggered a popup's close does not act on the screen beneath as well.
bool GameScreen::BackIsFree() const {
  return PopupBase::PopupStack().empty() && !PopupBase::AlredyTriggerClose;
}

void GameScreen::OnEnable() {
  // The listeners capture `this`, so each handle is kept for OnDisable to remove before the object
  // goes away.
  if ((_platform = engine::Platform::Current())) {
    _focusLost = _platform->focusLost.AddListener([this] { PauseForInterruption(); });
    _background = _platform->enteredBackground.AddListener([this] { PauseForInterruption(); });
  }
  if ((_input = engine::InputSystem::Current()))
    _padLost =
        _input->gamepadInUseDisconnected.AddListener([this](int) { PauseForInterruption(); });
}

void GameScreen::OnDisable() {
  // Both outlive every object; drop the listeners with us.
  if (_platform && engine::Platform::Current() == _platform) {
    // The handles belong to the instance they were registered with, so they are removed only while
    // that same instance is still the current one.
    _platform->focusLost.RemoveListener(_focusLost);
    _platform->enteredBackground.RemoveListener(_background);
  }
  if (_input && engine::InputSystem::Current() == _input)
    _input->gamepadInUseDisconnected.RemoveListener(_padLost);
  _platform = nullptr;
  _input = nullptr;
}

void GameScreen::PauseForInterruption() {
  ::Velmo::GameStatusManager* status = GameStatusManager.get();
  // Losing focus and entering the background can both report one interruption; the pause test
  // makes the second do nothing.
  if (!status || status->GetCurrentScreen() != Screens::MainGame || status->GetPause()) return;
  ::Velmo::PauseButton* pause = status->GetPauseButton();
  // Only a run the player is playing: transitions and popups hold it already.
  if (pause && pause->IsOn) pause->PauseGame();
}

void GameScreen::Update() {
  if (!engine::Input::backKeyDown()) return;
  ::Velmo::GameStatusManager* status = GameStatusManager.get();
  if (!status) return;
  // An unset consent object counts as not shown.
  const bool consentShown = ConsentSetting && ConsentSetting->activeInHierarchy();
  switch (status->GetCurrentScreen()) {
    case Screens::MainMenu:
      // Goes straight through because OnEscape makes the popup and consent checks itself.
      OnEscape();
      break;
    case Screens::MainGame:
      // The pause popup answers Back itself while it is open.
      if (!BackIsFree()) break;
      // The key is claimed only once this screen acts on it; when a popup is open the press is
      // left for the popup.
      engine::Input::UseBackKey();
      status->PauseButtonClicked();
      break;
    case Screens::Option:
      // While the consent settings are open, Back neither leaves the screen nor is claimed.
      if (BackIsFree() && !consentShown) {
        engine::Input::UseBackKey();
        status->ToMainMenu();
      }
      break;
    case Screens::Gallery:
      if (BackIsFree()) {
        engine::Input::UseBackKey();
        status->ToMainMenu();
      }
      break;
  }
}

void GameScreen::OnEscape() {
  if (!BackIsFree()) return;
  if (ConsentSetting && ConsentSetting->activeInHierarchy()) return;
  // Claimed before the lookups below, so the press counts as used even when there is no popup to
  // show.
  engine::Input::UseBackKey();
  Manager* hub = Manager::GetInstance();
  if (!hub) return;
  if (hub->Audio) hub->Audio->PlayOneShot(Enum::Sound::CloseButton);
  PopupSelection* popup = hub->Popup ? hub->Popup->Selection() : nullptr;
  if (!popup) return;
  // SetDefault comes first so that it cannot undo the settings after it. Quitting happens only in
  // the confirm listener; showing the popup does not stop the game.
  popup->SetDefault()
      ->SetPhraseKey("ExitGame")
      ->SetConfirmListener([] { engine::Engine::Current().RequestQuit(); })
      ->SetReverse(true);
  popup->Show();
}

void GameScreen::ShowGoogleLeaderboard() {
  Manager* hub = Manager::GetInstance();
  PopupInfo* info = hub && hub->Popup ? hub->Popup->Info() : nullptr;
  DataStatic* data = DataStatic::GetInstance();
  // Checked before sign-in and returns, so a device without Play services gets one message instead
  // of two. Without a DataStatic instance this test is skipped and sign-in alone decides.
  if (data && !data->IsDeviceHasPlayServices()) {
    if (info) info->SetDefault()->SetPhraseKey("NoPlayServices")->Show();
    return;
  }
  if (!engine::services::ServiceHub::GameServices().IsAuthenticated()) {
    if (info) info->SetDefault()->SetPhraseKey("SomeFeatureDisable")->Show();
  }
}

}  // namespace Velmo
