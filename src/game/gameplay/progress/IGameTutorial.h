#pragma once

namespace Velmo {

/// What the dolls ask of the in-game tutorial script: whether it runs, and
/// the step it takes when its doll has reached the table. The tutorial
/// script implements it.
class IGameTutorial {
 public:
  virtual ~IGameTutorial() = default;

  virtual bool TutorialIsActive() const = 0;
  virtual void AdvanceTutorial() = 0;

  /// What the table and its needle ask while the tutorial runs. The step is
  /// 1 to 13, 0 when no tutorial runs.
  virtual int GetCurrentTutorialStep() const { return 0; }
  /// Advances only while the tutorial runs, so normal play never moves it.
  virtual void ConditionalAdvanceTutorial() {}
  /// The needle stands on the step's target: the sew-point arrow points.
  virtual void CheckPlayArrowSewPointAnim() {}
  /// A right press on the step's point: that arrow stops for good.
  virtual void CheckStopArrowSewPointAnim() {}
};

}  // namespace Velmo
