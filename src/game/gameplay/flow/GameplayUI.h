#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/core/Seams.h"

#include <string>
#include <vector>

namespace engine {
class Animator;
class Canvas;
}  // namespace engine

namespace Velmo {

class CameraZoom;
class CameraShake;

/// The root of the main-game interface: shows and hides it, plays the
/// per-doll pre-jumpscare animation and, at its marked frames, flips and
/// shakes the camera.
class GameplayUI : public engine::Behaviour {
 public:
  /// Raised when the main-game interface becomes active or inactive.
  static engine::Event<>& GameplayUIEnabled();
  static engine::Event<>& GameplayUIDisabled();

  engine::Ref<::Velmo::CameraZoom> CameraZoom;
  engine::Ref<::Velmo::CameraShake> CameraShake;
  /// The jumpscares (a component implementing `IJumpscares`); may be unset.
  SeamRef<IJumpscares> JumpscareManager;
  engine::Ref<engine::Animator> Animator;
  std::string PreJumpscareAnim = "PreJumpscare";
  /// One state per doll id.
  std::vector<std::string> PreJumpscareAnims;
  std::string PreJumpscareAnimSilentDollPart2 = "PreJumpscareSilentDollPart2";
  engine::Ref<engine::Canvas> MainCanvas;

  void ShowGameplayUI();
  void HideGameplayUI();
  void PlayPreJumpscareAnim(int dollId);
  void PlayPreJumpscareAnim();
  void PreJumpscareAnimFinished();
  void RotateCamera();
  void ResetGameplayUIRotation();
  void BeginCameraShake();
  void ReadyCanvasForShake();
  void ResetCanvas();
  void CameraShakeIsDone();
  void PlaySfx(int sfxIndex);
  bool IsShown() const;

 protected:
  void Awake() override;
  void OnEnable() override { GameplayUIEnabled().Invoke(); }
  void OnDisable() override { GameplayUIDisabled().Invoke(); }
};

}  // namespace Velmo
