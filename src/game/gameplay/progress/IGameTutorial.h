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
};

}  // namespace Velmo
