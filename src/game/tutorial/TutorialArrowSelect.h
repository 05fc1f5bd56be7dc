#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Task.h"
#include "engine/core/Transform.h"
#include "game/tutorial/TutorialArrow.h"

namespace Velmo {

class TutorialManager;

/// Points the kit's arrow at a rectangle during one step: two frames after
/// that step begins (after its step handler has run), if it is still the
/// current step.
class TutorialArrowSelect : public engine::Behaviour {
 public:
  /// The rectangle the arrow points at.
  engine::Ref<engine::RectTransform> Rect;
  TutorialArrow::Direction Direction = TutorialArrow::Direction::Bottom;
  int Step = 0;

  /// The answer to a step change.
  void CheckArrow();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Task ShowArrow();

  engine::Ref<TutorialManager> _tutorial;
  engine::ListenerId _listener = 0;
};

}  // namespace Velmo
