#pragma once

#include "engine/core/GameObject.h"
#include "game/core/Seams.h"
#include "game/core/Singleton.h"

namespace Velmo {

class AdsManager;
class AddressableManager;
class SceneManager;
class PopupManager;
class RequestManager;
class PlayerPrefManager;
class LoginManager;
class AudioManager;
class TutorialManager;
class WorkerManager;
class SceneLoading;

/// The service hub: every long-lived manager of the game lives on its object
/// and is reached through the field of that name.
class Manager : public Singleton<Manager> {
 public:
  engine::Ref<AdsManager> Ads;
  engine::Ref<AddressableManager> Assets;
  engine::Ref<SceneManager> Scene;
  engine::Ref<PopupManager> Popup;
  engine::Ref<RequestManager> Request;
  engine::Ref<PlayerPrefManager> PlayerPref;
  engine::Ref<LoginManager> Login;
  engine::Ref<AudioManager> Audio;
  engine::Ref<TutorialManager> Tutorial;
  engine::Ref<WorkerManager> Worker;

  /// The front busy overlay (shown while waiting for an advertisement or a request).
  engine::Ref<engine::GameObject> FrontLoading;
  /// The loading-screen overlay with its progress bar.
  engine::Ref<::Velmo::SceneLoading> SceneLoading;
  /// What the managers below the start-up shell ask of the ones above them.
  HubSeams Seams;

  /// Instantiates the two loading overlays under the hub.
  void Initialize();
  /// Hands the overlays and assets to the managers that need them.
  void LoadAsset();

 protected:
  void OnAwake() override;
};

}  // namespace Velmo
