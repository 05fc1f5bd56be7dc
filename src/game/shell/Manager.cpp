/*
 * Assembles the hub: it adds the managers as components, creates the two loading overlays under
 * its own transform, and hands those overlays to the managers that drive them. The calls go in the
 * order OnAwake, Initialize, LoadAsset, because LoadAsset passes on the references that Initialize
 * fills.
 */
#include "game/core/Manager.h"

#include "engine/io/Resources.h"
#include "game/ads/AdsManager.h"
#include "game/audio/AudioManager.h"
#include "game/core/Const.h"
#include "game/core/WorkerManager.h"
#include "game/data/AddressableManager.h"
#include "game/data/PlayerPrefManager.h"
#include "game/net/LoginManager.h"
#include "game/net/RequestManager.h"
#include "game/shell/SceneManager.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/PopupManager.h"

namespace Velmo {

void Manager::OnAwake() {
  // The order is part of start-up: each manager's own creation step runs as
  // it is added, so later managers may rely on earlier ones existing.
  engine::GameObject* self = gameObject();
  Ads = self->AddComponent<AdsManager>();
  Assets = self->AddComponent<AddressableManager>();
  Scene = self->AddComponent<SceneManager>();
  Popup = self->AddComponent<PopupManager>();
  Request = self->AddComponent<RequestManager>();
  PlayerPref = self->AddComponent<PlayerPrefManager>();
  Login = self->AddComponent<LoginManager>();
  Audio = self->AddComponent<AudioManager>();
  Tutorial = self->AddComponent<TutorialManager>();
  Worker = self->AddComponent<WorkerManager>();
  // These come after the managers are added, since they publish the components just created; code
  // that knows only the two interfaces reaches the audio and the screen state this way.
  Seams.AudioLevels = Audio;
  Seams.ScreenNotices = Scene;
}

void Manager::Initialize() {
  engine::Transform* parent = transform();
  // An overlay that cannot be instantiated leaves its field as it was, and start-up goes on
  // without it.
  if (auto* loading =
          engine::Resources::Instantiate(std::string(Const::RESLOC_LOADING_SCENE), parent))
    SceneLoading = loading->GetComponent<::Velmo::SceneLoading>();
  if (auto* front =
          engine::Resources::Instantiate(std::string(Const::RESLOC_LOADING_FRONT), parent))
    FrontLoading = front;
}

void Manager::LoadAsset() {
  if (Scene) Scene->LoadAsset(SceneLoading);
  if (Popup) Popup->LoadAsset();
  if (Request) Request->LoadAsset(FrontLoading);
  if (Audio) Audio->LoadAsset();
}

}  // namespace Velmo
