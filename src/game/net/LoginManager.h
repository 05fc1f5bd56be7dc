#pragma once

#include "engine/core/Component.h"
#include "game/ui/util/SequenceAction.h"

#include <functional>
#include <string>

namespace Velmo {

/// The start-up login (one of the hub's managers, `Manager::Login`): the
/// platform sign-in, the local records loaded or created, the server time,
/// a server token for the platform's ID token, the profile reconciled with
/// the service, stored volumes and token, the advertising service, and the
/// data-collection consent.
///
/// Every step is tolerant: a failed or refused step logs, shows at most an
/// informational popup, and the sequence goes on, so the game always reaches
/// its game scene; what failed keeps its local or empty value. Main thread
/// only; the sign-in and the service answers arrive as main-thread callbacks.
class LoginManager : public engine::Behaviour {
 public:
  /// True when the last platform sign-in succeeded.
  bool IsConnectedToGooglePlayServices = false;

  /// Runs the seven steps in order. `onEverySequence` (may be empty) runs
  /// each time a step has been started; `onComplete` runs once after the
  /// last. A call while a sequence runs is refused with a warning (neither
  /// action runs).
  void DoLoginSequence(std::function<void()> onComplete,
                       std::function<void()> onEverySequence = nullptr);

  /// From the start of a sequence until its last step.
  bool IsLoginSequence() const { return _isLoginSequence; }
  /// Whether the platform sign-in is authenticated now (asked each time).
  bool IsPlatformLogin() const;

  /// Applies a data-collection answer: logged, then passed to the analytics
  /// switches and to the advertising service.
  static void SetConsent(bool isConsent);

  const std::string& userId() const { return _userId; }
  const std::string& serverToken() const { return _serverToken; }

 private:
  void ActivatePlatform();
  void CheckLocalData();
  void InitializeServer();
  void CheckServerData();
  void PopulateDynamicData();
  void AskConsent();
  void EndSequence();

  void Next() { _sequence.NextSequence(); }
  /// The info popup of `key`, whose close button goes on; without popups
  /// the sequence goes on at once.
  void ShowInfoThenNext(std::string_view key);
  void AdoptServerToken(std::string token);
  void SaveDevice(bool flush);

  SequenceAction _sequence;
  std::function<void()> _onComplete;
  std::string _userId;
  std::string _serverToken;
  bool _isLoginSequence = false;
};

}  // namespace Velmo
