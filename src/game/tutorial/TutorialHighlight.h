#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "engine/core/Transform.h"
#include "engine/render/Image.h"

#include <vector>

namespace Velmo {

class TutorialManager;

/// Lifts its interface element above the tutorial overlay during chosen
/// steps: one frame after such a step begins the element moves onto the
/// tutorial canvas, and it goes back home (parent, sibling index, anchored
/// position) when a step that does not list it begins.
class TutorialHighlight : public engine::Behaviour {
 public:
  /// The element's home parent (set in scene data).
  engine::Ref<engine::Transform> Parent;
  engine::Ref<engine::RectTransform> Rect;
  /// Set in scene data; the kit does not read it.
  engine::Ref<engine::Image> Image;
  /// The steps during which the element is lifted.
  std::vector<int> Steps;
  /// Lifted on top of everything on the tutorial canvas, the overlay too.
  bool IsPriority = false;

  /// Bound to the element: advances when the kit is initialized and the
  /// current step lists this element.
  void NextStep();
  /// Bound to the element: in the same case hides the kit, puts the element
  /// back and advances unless the step waits for a trigger.
  void CheckNextStep();
  /// Puts the element back home.
  void SetOriginParent();
  /// The answer to a step change.
  void CheckHighlight();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  bool ListsCurrentStep() const;
  engine::Task Lift();

  bool _isChange = false;
  int _childIndex = 0;
  engine::Vec2 _originPosition{0, 0};
  engine::Ref<TutorialManager> _tutorial;
  engine::ListenerId _listener = 0;
};

}  // namespace Velmo
