/*
 * Sets up the hub, the player data and the static data, then lays the privacy controls over a
 * backdrop on one canvas. The controls do the rest themselves; no driver or update runs here. The
 * data has to be in place before they are added.
 */
#include "app/demos/PrivacyDemo.h"

#include "engine/core/GameObject.h"
#include "engine/render/Image.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/core/Helper.h"
#include "game/core/Manager.h"
#include "game/core/ScreenBase.h"
#include "game/data/DataSelf.h"
#include "game/data/DataStatic.h"
#include "game/net/PrivacyPrefabs.h"
#include "game/shell/StartupArt.h"
#include "game/ui/kit/Kit.h"

namespace app {

namespace {

class PrivacyDemoScreen : public Velmo::ScreenBase {
 protected:
  // Hands the engine's start-up hooks on to the base screen's set-up.
  void Awake() override { OnCreate(); }
  void Start() override { OnFirstFrame(); }
};

}  // namespace

void BuildPrivacyDemo() {
  using engine::GameObject;
  auto* events = GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
  auto* screen = GameObject::Create("PrivacyDemoScreen")->AddComponent<PrivacyDemoScreen>();
  screen->EventSystem = events;

  Velmo::Manager* hub = Velmo::Manager::GetInstance();
  hub->Initialize();
  Velmo::DataSelf* data = Velmo::DataSelf::GetInstance();
  data->Initialize();
  Velmo::DataStatic::GetInstance()->Initialize();
  hub->LoadAsset();
  // Creates a fresh device record in memory. Consent is set after the defaults, which could
  // otherwise overwrite it.
  data->Device.emplace();
  data->Device->SetDefault();
  data->Device->IsConsentData = true;

  GameObject* canvas = Velmo::Kit::OverlayCanvas("PrivacyDemoCanvas", nullptr, 0);
  screen->CanvasRect = canvas->rectTransform();
  GameObject* backdrop = Velmo::Kit::Stretched("Backdrop", canvas->transform());
  backdrop->AddComponent<engine::Image>()->SetSprite(
      Velmo::StartupArt::Load("screens", "LoadingBackground"));
  GameObject* privacy = Velmo::AddPrivacyControls(canvas->transform());
  // The toggle is found by object name. If the controls or the toggle are absent, nothing is
  // selected and the screen still stands.
  if (engine::Transform* toggle = privacy ? privacy->transform()->Find("ConsentToggle") : nullptr)
    Velmo::Helper::SetSelectSelectable(toggle->gameObject()->GetComponent<engine::Button>());
}

}  // namespace app
