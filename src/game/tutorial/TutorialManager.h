#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace Velmo {

class GameTutorialManager;
class TutorialArrow;
class TutorialBox;
class TutorialOverlay;

/// The tutorial overlay kit's step counter. The hub adds it to its own object
/// and keeps it as its `Tutorial` manager for the whole run.
///
/// A step is section * MULTIPLIER + pace; both count from 1, and step 1000
/// is the starting point before the first step. The number of paces of each
/// section and the steps a tap does not advance come from the game data
/// (`TutorialSectionStep`, `TutorialExcludeStepArray`).
///
/// Every advance schedules, with no delay, the call "Step_<step>" on this
/// object: a host attaches its step handler with `RegisterCall` on any
/// component of the hub's object. Unregistered steps log the engine's
/// warning and show nothing. Nothing works before `Initialize`: the queries
/// report false and the markers stay passive. Main thread only.
class TutorialManager : public engine::Behaviour {
 public:
  static constexpr int MULTIPLIER = 1000;

  /// The tutorial canvas, built by `Initialize`; lifted elements go under it.
  engine::Ref<engine::GameObject> Parent;
  /// Raised after every advance, once the new step is current.
  engine::Event<> OnChangeStep;
  bool IsInitialize = false;
  int CurrentStep = MULTIPLIER;
  engine::Ref<TutorialArrow> Arrow;
  engine::Ref<TutorialBox> Box;
  engine::Ref<TutorialOverlay> Overlay;
  /// The in-game script of the loaded scene, which the step calls reach;
  /// the script sets it when it wakes or starts.
  engine::Ref<GameTutorialManager> Running;

  /// The first call builds the canvas under this object and the box, arrow
  /// and overlay on it. Every call closes the open popups and begins the
  /// tutorial again at its first step.
  void Initialize();
  /// Begins again at the first step; needs `Initialize` first (else a warning).
  void FromStart();
  /// Hides the kit and advances one step (see the class comment).
  void NextStep();
  bool CheckNextStep() { return CheckNextStep(CurrentStep); }
  /// Advances unless the kit is not initialized or `step` is excluded from
  /// taps; true when it advanced.
  bool CheckNextStep(int step);
  /// Advances when the kit is initialized and `trigger` is the current step;
  /// true when it advanced.
  bool CheckTriggerStep(int trigger);
  /// Closes the box and hides the arrow and the overlay.
  void Hide();
  /// Puts back every lifted element that lists the current step.
  void HideCurrentHighlightObject();

  int CurrentSection() const { return GetSection(CurrentStep); }
  int CurrentPace() const { return GetPace(CurrentStep); }
  static int JoinStep(int section, int pace) { return section * MULTIPLIER + pace; }
  static int GetSection(int step) { return step / MULTIPLIER; }
  static int GetPace(int step) { return step % MULTIPLIER; }
};

}  // namespace Velmo
