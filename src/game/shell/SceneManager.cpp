/*
 * Carries out scene changes and tells other managers whether the screen is free for a notice.
 * ChangeScene does the checks and then starts one task, whose handle doubles as the "change under
 * way" flag that refuses a second request. The task pauses the music, swaps the asset sets, loads
 * the scene with activation held and moves the loading bar's target as it goes. CurrentScene is
 * kept in step both by that task and by a listener on the engine's scene event, which is attached
 * while the component is enabled.
 */
#include "game/shell/SceneManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/audio/AudioManager.h"
#include "game/core/Const.h"
#include "game/core/Manager.h"
#include "game/data/AddressableManager.h"
#include "game/data/DataStatic.h"
#include "game/data/SceneData.h"
#include "game/shell/SceneLoading.h"
#include "game/tutorial/TutorialBox.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialOverlay.h"
#include "game/ui/popup/PopupBase.h"
#include "game/ui/popup/PopupInfo.h"
#include "game/ui/popup/PopupManager.h"

#include <memory>
#include <optional>
#include <string>

namespace Velmo {

void SceneManager::Awake() {
  // Build indices are cast straight to Enum::Scene, so the enum's values must match the engine's
  // scene indices. A negative index has no enum value and leaves CurrentScene alone.
  const int active = engine::SceneManager::Current().GetActiveScene().buildIndex;
  if (active >= 0) CurrentScene = static_cast<Enum::Scene>(active);
}

void SceneManager::OnEnable() {
  // A second registration would overwrite the stored id, and OnDisable could then remove just the
  // newer listener.
  if (_listening) return;
  // The listener holds a reference instead of a bare `this`, so an event that arrives after the
  // component is gone does nothing.
  const engine::Ref<SceneManager> self(this);
  _sceneLoadedListener = engine::SceneManager::Current().sceneLoaded.AddListener(
      [self](const engine::LoadedScene& scene) {
        if (SceneManager* me = self.get()) me->OnSceneLoaded(scene);
      });
  _listening = true;
}

void SceneManager::OnDisable() {
  if (!_listening) return;
  engine::SceneManager::Current().sceneLoaded.RemoveListener(_sceneLoadedListener);
  _listening = false;
}

void SceneManager::OnSceneLoaded(const engine::LoadedScene& scene) {
  if (scene.buildIndex >= 0) CurrentScene = static_cast<Enum::Scene>(scene.buildIndex);
}

void SceneManager::ChangeScene(Enum::Scene nextScene) {
  const std::string_view name = Name(nextScene);
  if (_routine.IsRunning()) {
    engine::Log::Warning("[SCENE] Change to scene {} ignored: another scene change is under way",
                         name);
    return;
  }
  if (nextScene == CurrentScene) {
    engine::Log::Warning("[SCENE] Change to scene {} ignored: it is already the active scene",
                         name);
    return;
  }
  // The table is walked as a whole: a later entry for the same scene wins.
  const DataStatic* statics = DataStatic::GetInstance();
  // Without an entry for the scene being left this stays null and the change still goes ahead;
  // without one for the next scene it is refused, which also covers missing game data.
  const SceneData* currentData = nullptr;
  const SceneData* nextData = nullptr;
  if (statics) {
    for (const SceneData& entry : statics->GameDataSO().SceneData) {
      if (entry.Scene == CurrentScene)
        currentData = &entry;
      else if (entry.Scene == nextScene)
        nextData = &entry;
    }
  }
  if (!nextData) {
    engine::Log::Warning(
        "[SCENE] Change to scene {} ignored: the game data (Data/GameDataSO, SceneData) has no "
        "entry for it",
        name);
    return;
  }
  if (!engine::SceneManager::Current().HasScene(static_cast<int>(nextScene))) {
    engine::Log::Warning("[SCENE] Change to scene {} ignored: no scene is built for it", name);
    return;
  }
  // The next scene's entry is copied into the task because it is read again after waits. The
  // current one stays a pointer and is used once, before the task's first wait.
  _routine = StartTask(ChangeSceneRoutine(nextScene, currentData, *nextData));
}

engine::Task SceneManager::ChangeSceneRoutine(Enum::Scene nextScene, const SceneData* currentData,
                                              SceneData nextData) {
  Manager* hub = Manager::GetInstance();
  engine::audio::AudioSource* source =
      hub && hub->Audio ? hub->Audio->GetAudioSource(Enum::Sound::MainBGM) : nullptr;
  // The audio source may be gone by the time the load ends, so it is looked up again through this
  // reference.
  const engine::Ref<engine::audio::AudioSource> music(source);
  bool paused = false;
  if (source && source->isPlaying()) {
    source->Pause();
    paused = true;
  }

  SceneLoading* loading = nextData.ShowLoading ? _sceneLoading.get() : nullptr;
  // Show resets the bar and its target to 0, so progress left from an earlier use does not count
  // towards this change.
  if (loading) loading->Show(Const::DUR_LOADING_MINIMUM);

  // The left scene's assets go before the next one's come, so the two sets
  // are never held at once.
  if (hub && hub->Assets) {
    hub->Assets->ReleaseAssetsFromSceneData(currentData);
    co_await hub->Assets->LoadAssetsFromSceneData(&nextData);
  }

  std::shared_ptr<engine::AsyncOperation> load =
      engine::SceneManager::Current().LoadSceneAsync(static_cast<int>(nextScene));
  if (!load) co_return;
  // Holding activation keeps the old scene running until the loop below sees that the next one has
  // been read.
  load->SetAllowSceneActivation(false);
  while (true) {
    if (load->isDone()) {
      CurrentScene = nextScene;
      // Music paused above resumes where it stopped; music that was not playing is started. If
      // something else has started it meanwhile, it is left alone.
      if (engine::audio::AudioSource* bgm = music.get(); bgm && !bgm->isPlaying()) {
        if (paused)
          bgm->UnPause();
        else
          bgm->Play();
      }
      co_return;
    }
    SceneLoading* bar = _sceneLoading.get();
    // Below 0.9 the bar's target follows the load: progress 0.45 sets the target to 0.45. From 0.9
    // on the scene may activate and the target jumps to 1. Without that jump the bar would stop
    // short of the value at which SceneLoading hides itself. Completion is seen on a later pass,
    // at the top of the loop.
    if (load->progress() >= 0.9f) {
      load->SetAllowSceneActivation(true);
      if (nextData.ShowLoading && bar) bar->SetMaxProgress(1);
    } else if (nextData.ShowLoading && bar) {
      bar->SetMaxProgress(load->progress());
    }
    co_await engine::NextFrame();
  }
}

bool SceneManager::IsQuietMoment() const {
  if (!PopupBase::PopupStack().empty() || PopupBase::AlredyTriggerClose) return false;
  const Manager* hub = Manager::GetInstance();
  // With no hub or popup manager there is nothing to show a notice in, so the moment does not
  // count as quiet. The overlays and tutorial parts below are optional, and a missing one blocks
  // nothing.
  if (!hub || !hub->Popup) return false;
  if (hub->SceneLoading && hub->SceneLoading->isShowing()) return false;
  // Checked apart from the loading screen, because a change whose entry has ShowLoading off runs
  // without one.
  if (hub->Scene && hub->Scene->isChanging()) return false;
  if (hub->FrontLoading && hub->FrontLoading->activeInHierarchy()) return false;
  if (const TutorialManager* tutorial = hub->Tutorial.get()) {
    if (tutorial->Overlay && tutorial->Overlay->gameObject()->activeInHierarchy()) return false;
    if (tutorial->Box && tutorial->Box->IsPopupActive()) return false;
  }
  return true;
}

bool SceneManager::LoadingScreenIsUp() const {
  return SceneLoading::IsUp();
}

bool SceneManager::CanShowNotice() const {
  const Manager* hub = Manager::GetInstance();
  return hub && hub->Popup && hub->Popup->Info();
}

void SceneManager::ShowNotice(std::string_view phraseKey) {
  const Manager* hub = Manager::GetInstance();
  PopupInfo* info = hub && hub->Popup ? hub->Popup->Info() : nullptr;
  // Without an information popup the notice is dropped silently; CanShowNotice tells a caller
  // beforehand.
  if (info) info->SetPhraseKey(phraseKey)->Show();
}

}  // namespace Velmo
