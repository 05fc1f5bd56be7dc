/*
 * Starts the login sequence on a tap and redraws the caption from the manager's connection flag
 * once the sequence completes.
 */
#include "game/net/LoginButton.h"

#include "engine/core/Log.h"
#include "game/core/Manager.h"
#include "game/net/LoginManager.h"
#include "game/ui/popup/Phrase.h"

namespace Velmo {

void LoginButton::LoginButtonClicked() {
  Manager* hub = Manager::GetInstance();
  if (!hub || !hub->Login) return;
  const engine::Ref<LoginButton> self(this);
  // If a sequence is already running, the manager drops this request and neither callback is
  // called. The button is looked up again on completion because it may be gone by then.
  hub->Login->DoLoginSequence(
      [self] {
        engine::Log::Info("Login Complete");
        if (LoginButton* button = self.get()) button->ChangeLoginText();
      },
      [] { engine::Log::Info("A login sequence has been completed"); });
}

void LoginButton::ChangeLoginText() {
  engine::Text* text = LoginButtonText.get();
  if (!text) return;
  Manager* hub = Manager::GetInstance();
  const bool connected = hub && hub->Login && hub->Login->IsConnectedToGooglePlayServices;
  Phrase::Set(text, connected ? "Login/Connected" : "Login/Login");
  text->SetFontSize(connected ? ConnectedFontSize : LoginFontSize);
}

}  // namespace Velmo
