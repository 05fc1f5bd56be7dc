/*
 * Gives narrative tests a complete scene that they can step frame by frame. SetUp prepares
 * settings, services, popups, phrases, a user and the roster, but builds no scene, so a test can
 * still change the user record first. BuildNarrativeScene then creates the canvases, hands the
 * same objects to Flow and to the narrative builder, and runs one frame. RestartNarrative throws
 * the scene and the records in memory away and builds again from what is on disk.
 */
#pragma once

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioInstall.h"
#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/input/InputInstall.h"
#include "engine/io/Resources.h"
#include "engine/render/RenderInstall.h"
#include "engine/runtime/Runtime.h"
#include "engine/services/ServiceHub.h"
#include "engine/services/ServicesSystem.h"
#include "engine/services/local/LocalAds.h"
#include "engine/text/Localization.h"
#include "engine/ui/EventSystem.h"
#include "game/ads/AdsManager.h"
#include "game/core/Const.h"
#include "game/core/Seams.h"
#include "game/gameplay/flow/GameplayUI.h"
#include "game/gameplay/gameover/PopupGameOver.h"
#include "game/gameplay/progress/SceneLogicFixture.h"
#include "game/gameplay/roster/DollsData.h"
#include "game/narrative/GameStoryManager.h"
#include "game/narrative/JumpscareManager.h"
#include "game/narrative/NarrativeBuilder.h"
#include "game/ui/PopupManager.h"
#include "game/ui/kit/Kit.h"
#include "game/ui/popup/PopupBase.h"
#include "game/ui/popup/PopupPrefabs.h"

#include <gtest/gtest.h>

namespace Velmo::testing {

/// The progress store, roster and flow controller of the scene-logic
/// fixture with the narrative pieces built onto them by the game's own
/// builder, on a headless engine with animations, null audio, the shared
/// popups, the English phrases and the local advertising service.
class NarrativeFixture : public SceneLogicFixture {
 protected:
  void SetUp() override {
    SceneLogicFixture::SetUp();
    // Popup state is static and outlives a single test, so it is cleared here, in TearDown and at
    // a restart.
    PopupBase::ResetForNewRun();
    Const::DefineSettings();
    auto& settings = engine::Settings::Get();
    // Written after the settings are defined and before LocalAds is created, so the service finds
    // these values whenever it reads them.
    settings.Set("ads.ready_delay", "0.5");
    settings.Set("ads.rewarded_seconds", "1.0");
    settings.Set("ads.interstitial_seconds", "1.0");
    settings.Set("ads.fill", "always");
    InstallGameSystems({.audioAndServices = true});
    RegisterPopupPrefabs();
    CreateEventSystem();
    LoadPhrases();
    auto local = std::make_unique<engine::services::LocalAds>();
    // Taken before the move, which leaves the unique_ptr empty. The hub owns the service from then
    // on; this pointer only observes it.
    LocalAdsService = local.get();
    engine::services::ServiceHub::SetAds(std::move(local));
    Manager::GetInstance()->Popup->LoadAsset();
    engine::GameObject* front =
        engine::GameObject::CreateUI("FrontLoading", Manager::GetInstance()->transform());
    front->SetActive(false);
    Manager::GetInstance()->FrontLoading = front;
    Self()->CreateUser("u-1");
    auto roster = DollsData::Load();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with an unread
    // roster.
    ASSERT_TRUE(roster) << roster.Error;
    Roster = *roster.Data;
    WithStory = false;
  }

  void TearDown() override {
    SceneLogicFixture::TearDown();
    // The time scale is global; a test that left it at 0 would freeze game time for the next one.
    engine::Time::SetTimeScale(1);
    PopupBase::ResetForNewRun();
    engine::Resources::Reset();
  }

  /// The scene with its narrative; the first frame runs the start-up.
  void BuildNarrativeScene() {
    {
      // The inner block ends this scope before the Step below, so the first frame meets a scene
      // whose building is finished.
      engine::BuildScope scope;
      BuildScene();
      engine::Transform* root = Root->transform();
      PopupCanvas =
          Kit::OverlayCanvas("GamePopupCanvas", root, Theme::Order::GAME_POPUPS)->transform();
      Gallery = Kit::OverlayCanvas("GalleryUI", root, Theme::Order::MENU);
      engine::GameObject* game = Kit::OverlayCanvas("MainGameUI", root, Theme::Order::GAME);
      // A canvas root's scale belongs to its canvas; the interface hides
      // by the scale of the object under it.
      UI = Kit::Stretched("Interface", game->transform())->AddComponent<GameplayUI>();
      PartButtons = engine::GameObject::CreateUI("PartButtons", game->transform());
      Flow->GameplayUI = UI;
      Flow->MainGameUI = game;
      Flow->GalleryUI = Gallery;
      NarrativeScene scene;
      scene.Root = Root;
      scene.Managers = Flow->gameObject();
      scene.Status = Flow;
      scene.Data = Data;
      scene.Dolls = Dolls;
      scene.GameplayUI = UI;
      scene.Anger = Bar;
      scene.Pause = Pause;
      scene.PopupCanvas = PopupCanvas;
      scene.GalleryUI = Gallery;
      scene.PartButtons = PartButtons;
      // Passed by address, so the roster is a member of the fixture and not a local of this
      // method.
      scene.DollsData = &Roster;
      const std::string error = BuildNarrative(scene);
      // An empty string means success. On an error the method returns here, before the gallery is
      // switched off and the first frame runs.
      ASSERT_EQ(error, "");
      Gallery->SetActive(false);
    }
    Step();
  }

  /// What a later run finds: the scene gone, the records read from disk.
  void RestartNarrative() {
    // Pointers into the old scene are dead after this line, so a test has to fetch its popups
    // again through the accessors.
    engine::DestroyImmediate(Root);
    Step();
    PopupBase::ResetForNewRun();
    // Emptied so that what the new run knows about the user and the device has to come from the
    // store.
    Self()->User.reset();
    Self()->Device.reset();
    // The store is read back from disk and handed to the preferences before LoadDataFromDevice; in
    // the other order the old store would be the one that is read.
    _store = std::shared_ptr<engine::KeyValueStore>(ReadDisk().release());
    Prefs()->UseStore(_store);
    Self()->LoadDataFromDevice();
    BuildNarrativeScene();
  }

  // Null when Flow holds nothing or an object of another type. The same goes for the two accessors
  // below, which are of use only once the scene is built.
  PopupGameOver* GameOverPopup() const {
    return dynamic_cast<PopupGameOver*>(Flow->PopupGameOver.get());
  }
  JumpscareManager* Jumpscares() const {
    return dynamic_cast<JumpscareManager*>(Flow->JumpscareManager.get());
  }
  GameStoryManager* StoryManager() const {
    return dynamic_cast<GameStoryManager*>(Flow->GameStoryManager.get());
  }

  DollsData Roster;
  // Owned by the service hub, not by the fixture.
  engine::services::LocalAds* LocalAdsService = nullptr;
  engine::Transform* PopupCanvas = nullptr;
  engine::GameObject* Gallery = nullptr;
  engine::GameObject* PartButtons = nullptr;
  // Null, like the other scene pointers here, until BuildNarrativeScene has run.
  GameplayUI* UI = nullptr;
};

}  // namespace Velmo::testing
