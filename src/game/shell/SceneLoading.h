#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"

#include <string>

namespace Velmo {

/// The loading-screen overlay: a fill bar with its percent text. The bar
/// creeps towards a target at a fixed speed, so the screen stays up for at
/// least the time its caller asked for even when the work is quicker, and
/// never runs ahead of the real progress. It hides itself once the bar is
/// full. Lives on a child of the hub, so it survives scene changes. Main
/// thread only.
class SceneLoading : public engine::Behaviour {
 public:
  /// The bar: an image whose fill amount (0 to 1) is the progress.
  engine::Ref<engine::Image> Slider;
  /// The percentage under the bar.
  engine::Ref<engine::Text> ProgressText;
  /// The overlay's controller with the triggers "FadeIn" and "FadeOut".
  engine::Ref<engine::Animator> Animator;
  /// The line above the bar and its phrase key. The screen first shows
  /// before the localization table is loaded, so the line is looked up
  /// again until it has a text.
  engine::Ref<engine::Text> CaptionText;
  std::string CaptionPhrase;

  static constexpr const char* TRIGGER_FADE_IN = "FadeIn";
  static constexpr const char* TRIGGER_FADE_OUT = "FadeOut";

  /// Resets the bar to 0, shows the overlay and (re)starts its loading task,
  /// which fills the whole bar in no less than `showSeconds`.
  void Show(float showSeconds);
  /// The target the bar may move up to, clamped to 0..1. It may go down.
  void SetMaxProgress(float maxProgress);
  void AddMaxProgress(float addProgress);

  float progress() const { return _progress; }
  float maxProgress() const { return _maxProgress; }
  /// Whether the loading task runs (from `Show` until the overlay hides).
  bool isShowing() const { return _routine.IsRunning(); }
  /// Whether the hub's loading screen covers the game now, fading in or
  /// out included. Creates no hub.
  static bool IsUp();

  /// The percent text of a bar value: 0.456 reads "46 %".
  static std::string FormatPercent(float value);

 private:
  void SetSlider(float value);
  void RefreshCaption();
  engine::Task LoadingRoutine(float seconds);

  float _progress = 0;
  float _maxProgress = 0;
  engine::TaskHandle _routine;
};

}  // namespace Velmo
