#pragma once

#include "game/core/Seams.h"
#include "game/net/ConnectivityCheck.h"
#include "game/ui/popup/PopupBase.h"

#include <functional>
#include <string>

namespace engine {
class Text;
}

namespace Velmo {

class CountdownTimer;
class GameStatusManager;

/// The popup that ends every run. Asked to show, it first checks that the
/// device is online and plays an interstitial (or the no-advertisement
/// notice), and only then opens: with the revive button under a countdown on
/// the run's first game over, with retry and main menu once the revive is
/// spent or its time has run out.
class PopupGameOver : public PopupBase, public IGameOverPopup {
 public:
  /// The longest the connectivity check may take, in game seconds.
  static constexpr float CONNECTION_TIMEOUT = ConnectivityCheck::TIMEOUT;

  engine::Ref<GameStatusManager> GameStatus;
  engine::Ref<engine::Text> TitleText;
  engine::Ref<engine::Text> InfoText;
  engine::Ref<engine::Button> ReviveButton;
  engine::Ref<engine::Button> RetryButton;
  engine::Ref<engine::Button> MainMenuButton;
  /// The revive window, in seconds.
  int CountdownTime = 5;
  engine::Ref<::Velmo::CountdownTimer> CountdownTimer;
  bool HasRevived = false;
  /// What the running countdown does at zero: the `ReviveExpire` of the
  /// popup that started it.
  static inline std::function<void()> OnCountdownEnd;
  bool TimerIsDone = false;

  // IGameOverPopup.
  void SetInfoText(const std::string& text) override;
  void Show() override;
  void Close() override;
  bool IsActive() const override { return _isActive; }
  void ReviveExpire() override;
  void GameOverAdIsDone() override;
  void DisableButtons() override;
  void StopConnectionCheck() override;

  void SetHasRevived(bool newStatus) { HasRevived = newStatus; }
  ::Velmo::CountdownTimer* GetCountdownTimer() const;
  void ShowReviveButton();
  void EnableButtons();
  bool IsCheckingConnection() const { return _connectivityCheck.IsRunning(); }

 protected:
  void OnAwake() override;

 private:
  /// The check has decided: the interstitial when online, the
  /// no-advertisement notice when not, then the popup opens.
  void ConnectionDecided(bool online);
  void SetButtonsInteractable(bool interactable);
  bool CopyHasRevived();

  ConnectivityCheck _connectivityCheck;
  bool _isActive = false;
};

}  // namespace Velmo
