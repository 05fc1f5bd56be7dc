#pragma once

#include "engine/core/Task.h"
#include "engine/render/Graphic.h"
#include "engine/render/Image.h"
#include "game/core/ScreenBase.h"

#include <functional>
#include <string>
#include <vector>

namespace Velmo {

class SceneLoading;

/// The splash scene's screen: fades the background in, then the logo, holds
/// them, fades both out, and then runs the start-up: the hub and its
/// overlays, the loading screen, the two data holders, the managers' assets
/// and the login sequence, the loading bar moving a tenth at each stage.
/// When the login completes it fills the bar and changes to the game scene.
/// Main thread only.
class SplashScreen : public ScreenBase {
 public:
  engine::Ref<engine::Image> Background;
  engine::Ref<engine::Image> Logo;
  /// Pictures and texts drawn with the logo (the maker's mark, the title);
  /// they take the logo's alpha every frame.
  std::vector<engine::Ref<engine::Graphic>> LogoCompanions;

  float BackgroundFadeInDuration = 1;
  float LogoFadeInDuration = 1;
  float ShowDuration = 0.5f;
  float FadeOutDuration = 1;
  /// Shows the screen of a refused content file (set by the scene builder);
  /// the start-up stops there.
  std::function<void(const std::string&)> ShowContentError;

  /// Whether the start-up after the fades has begun.
  bool isInitializing() const { return _initializing; }

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;

 private:
  engine::Task FadeRoutine();
  engine::Task Initialize();
  void Login(engine::Ref<SceneLoading> loading);

  bool _initializing = false;
};

}  // namespace Velmo
