/*
 * Plays the splash fades and then takes the game from a bare scene to its first scene change.
 * Start launches the fade task, which launches Initialize when it ends; Initialize prepares the
 * hub and data and passes the loading overlay to Login, whose completion callback asks the scene
 * manager for the game scene. The background and logo alphas are the fades' only state, and
 * LateUpdate copies the logo's to its companions.
 */
#include "game/shell/SplashScreen.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "game/core/Const.h"
#include "game/core/Manager.h"
#include "game/data/DataSelf.h"
#include "game/data/DataStatic.h"
#include "game/data/StartupContent.h"
#include "game/net/LoginManager.h"
#include "game/shell/SceneLoading.h"
#include "game/shell/SceneManager.h"

namespace Velmo {

namespace {

// One frame of a fade; a duration of 0 completes it in that frame.
float Faded(float alpha, float seconds, float direction) {
  if (seconds <= 0) return direction > 0 ? 1.0f : 0.0f;
  // At a frame time of 0.02 s and a duration of 1 s, alpha 0.5 becomes 0.52 fading in or 0.48
  // fading out. The clamp makes it land exactly on 1 or 0, which the fade loops test for.
  return engine::math::Clamp01(alpha + direction * engine::Time::deltaTime() / seconds);
}

float AlphaOf(const engine::Image* image) {
  return image ? image->alpha() : 0.0f;
}

}  // namespace

void SplashScreen::Awake() {
  if (engine::Image* background = Background.get()) background->SetAlpha(0);
  if (engine::Image* logo = Logo.get()) logo->SetAlpha(0);
  // Called by hand so the companions are already transparent before the first regular update.
  LateUpdate();
  OnCreate();
}

void SplashScreen::Start() {
  StartTask(FadeRoutine());
  OnFirstFrame();
}

void SplashScreen::LateUpdate() {
  const float alpha = AlphaOf(Logo.get());
  for (const auto& companion : LogoCompanions)
    if (engine::Graphic* graphic = companion.get()) graphic->SetAlpha(alpha);
}

engine::Task SplashScreen::FadeRoutine() {
  engine::Image* background = Background.get();
  engine::Image* logo = Logo.get();
  // Missing pictures count as already faded, so the start-up never waits on them.
  while (background && background->alpha() < 1) {
    background->SetAlpha(Faded(background->alpha(), BackgroundFadeInDuration, 1));
    co_await engine::NextFrame();
  }
  while (logo && logo->alpha() < 1) {
    logo->SetAlpha(Faded(logo->alpha(), LogoFadeInDuration, 1));
    co_await engine::NextFrame();
  }
  co_await engine::WaitForSeconds(ShowDuration);
  while (background && logo && background->alpha() > 0 && logo->alpha() > 0) {
    background->SetAlpha(Faded(background->alpha(), FadeOutDuration, -1));
    logo->SetAlpha(Faded(logo->alpha(), FadeOutDuration, -1));
    co_await engine::NextFrame();
  }
  StartTask(Initialize());
}

engine::Task SplashScreen::Initialize() {
  _initializing = true;
  // Nothing starts on content that does not read: it would wait forever on
  // an event that never comes, or show a black screen.
  if (const std::string problem = CheckStartupContent(); !problem.empty()) {
    engine::Log::Error("The game is not started: {}", problem);
    if (ShowContentError) ShowContentError(problem);
    co_return;
  }
  Manager* hub = Manager::GetInstance();
  if (!hub) co_return;  // the application is quitting
  // The overlays must exist before the bar is shown here and before LoadAsset hands them to the
  // managers.
  hub->Initialize();
  const engine::Ref<SceneLoading> loading = hub->SceneLoading;
  if (SceneLoading* bar = loading.get()) {
    bar->Show(Const::DUR_LOADING_MINIMUM);
    // Added after Show, which sets the target to 0. The three additions in this method bring it to
    // about 0.3 before the login starts.
    bar->AddMaxProgress(0.1f);
  }
  co_await engine::WaitForSeconds(0.25f);

  if (DataSelf* self = DataSelf::GetInstance()) self->Initialize();
  if (DataStatic* statics = DataStatic::GetInstance()) statics->Initialize();
  if (SceneLoading* bar = loading.get()) bar->AddMaxProgress(0.1f);
  hub->LoadAsset();
  if (SceneLoading* bar = loading.get()) bar->AddMaxProgress(0.1f);
  Login(loading);
}

void SplashScreen::Login(engine::Ref<SceneLoading> loading) {
  Manager* hub = Manager::GetInstance();
  if (!hub || !hub->Login) return;
  // Both callbacks capture only the overlay reference and fetch the hub again, so they do not
  // depend on this screen still existing.
  hub->Login->DoLoginSequence(
      [loading] {
        if (SceneLoading* bar = loading.get()) bar->SetMaxProgress(1);
        if (Manager* current = Manager::GetInstance(); current && current->Scene)
          current->Scene->ChangeScene(Enum::Scene::Game);
      },
      [loading] {
        if (SceneLoading* bar = loading.get()) bar->AddMaxProgress(0.1f);
      });
}

}  // namespace Velmo
