#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Graphic.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Navigation.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Image;
class RectTransform;
class Sprite;

/// How a control shows its state.
enum class Transition { None, ColorTint, SpriteSwap, Animation };

/// The state a control shows, in order of precedence: Disabled (not
/// interactable), Pressed (a pointer is held on it), Selected (the event
/// system's selection), Highlighted (a pointer is over it), Normal.
enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

/// Tints for the colour transition. The tint multiplies the target
/// graphic's own colour (`Graphic::SetTint`), so the game may animate the
/// colour freely.
struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color selectedColor{0.96f, 0.96f, 0.96f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  /// Scales every tint (brightens above 1).
  float colorMultiplier = 1.0f;
  /// Seconds of real time a change of tint takes (0: at once).
  float fadeDuration = 0.1f;
};

/// Sprites for the sprite-swap transition, shown as the target image's
/// override sprite (`Image::SetOverrideSprite`); a state without one shows
/// the image's own sprite, whatever the game set it to meanwhile.
struct SpriteState {
  std::shared_ptr<Sprite> highlightedSprite;
  std::shared_ptr<Sprite> pressedSprite;
  std::shared_ptr<Sprite> selectedSprite;
  std::shared_ptr<Sprite> disabledSprite;
};

/// Trigger names for the animation transition; an empty name sends nothing.
struct AnimationTriggers {
  std::string normalTrigger = "Normal";
  std::string highlightedTrigger = "Highlighted";
  std::string pressedTrigger = "Pressed";
  std::string selectedTrigger = "Selected";
  std::string disabledTrigger = "Disabled";
};

/// Base of every control that can be selected, navigated to and pressed.
///
/// State transitions run when the state changes (and at once when the
/// control is enabled). The animation transition reaches the object's
/// animator by name: for each state change it calls the handlers registered
/// under "ResetTrigger" with every other trigger name, then those under
/// "SetTrigger" with the new state's name (`Component::RegisterCall`); an
/// `Animator` on the object registers both. An object without a
/// "SetTrigger" handler is left alone, silently.
///
/// Interactable is the control's own flag and every enclosing canvas group's.
/// Pointers never select a control; the game selects with `Select` or
/// `EventSystem::SetSelectedGameObject`. Main thread only.
class Selectable : public Behaviour,
                   public IMoveHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  Selectable() = default;
  ~Selectable() override;

  /// Every enabled selectable on an active object, in enable order.
  static const std::vector<Selectable*>& allSelectables();

  bool interactable() const { return _interactable; }
  void SetInteractable(bool value);
  /// The own flag and every enclosing canvas group allow interaction.
  bool IsInteractable() const;
  /// Enabled on an active object.
  bool IsActive() const { return isActiveAndEnabled(); }

  Transition transition() const { return _transition; }
  void SetTransition(Transition t);
  /// The graphic that shows the state (by default the first graphic on this
  /// object, found when the control wakes).
  Graphic* targetGraphic() const { return _targetGraphic.get(); }
  void SetTargetGraphic(Graphic* graphic);
  /// The target graphic when it is an image.
  Image* image() const;
  const ColorBlock& colors() const { return _colors; }
  void SetColors(const ColorBlock& colors);
  const SpriteState& spriteState() const { return _spriteState; }
  void SetSpriteState(const SpriteState& state);
  const AnimationTriggers& animationTriggers() const { return _triggers; }
  void SetAnimationTriggers(const AnimationTriggers& triggers);

  const Navigation& navigation() const { return _navigation; }
  void SetNavigation(const Navigation& navigation) { _navigation = navigation; }

  /// The control a move in that direction leads to (see `Navigation`);
  /// null when there is none.
  Selectable* FindSelectableOnLeft() const;
  Selectable* FindSelectableOnRight() const;
  Selectable* FindSelectableOnUp() const;
  Selectable* FindSelectableOnDown() const;
  /// The nearest interactable control in a world-space direction.
  Selectable* FindSelectable(Vec2 direction) const;

  /// Makes this control the current event system's selection.
  virtual void Select();

  SelectionState currentSelectionState() const { return _state; }
  bool IsPressed() const { return _pointerDown; }
  bool IsHighlighted() const { return _pointerInside; }

  void OnMove(AxisEventData& eventData) override;
  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;
  void OnSelect(BaseEventData& eventData) override;
  void OnDeselect(BaseEventData& eventData) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  /// For controls with a value along one axis (sliders, scrollbars): a move
  /// along that axis with no neighbour set that way changes the value by
  /// `step` (negative towards left or down) through `change`; any other move
  /// navigates as usual.
  template <class ChangeValue>
  void MoveValueOrNavigate(AxisEventData& eventData, bool horizontal, float step,
                           ChangeValue&& change) {
    bool along = false;
    Selectable* neighbour = nullptr;
    float delta = 0;
    switch (eventData.moveDir) {
      case MoveDirection::Left:
        along = horizontal;
        neighbour = FindSelectableOnLeft();
        delta = -step;
        break;
      case MoveDirection::Right:
        along = horizontal;
        neighbour = FindSelectableOnRight();
        delta = step;
        break;
      case MoveDirection::Up:
        along = !horizontal;
        neighbour = FindSelectableOnUp();
        delta = step;
        break;
      case MoveDirection::Down:
        along = !horizontal;
        neighbour = FindSelectableOnDown();
        delta = -step;
        break;
      case MoveDirection::None:
        return;
    }
    if (along && !neighbour)
      change(delta);
    else
      Selectable::OnMove(eventData);
  }

  /// Shows the pressed state for `seconds` of real time (a submitted
  /// button's flash).
  void HoldPressed(float seconds);
  /// Recomputes the state and runs the transition if it changed.
  void EvaluateAndTransition(bool instant = false);
  virtual void DoStateTransition(SelectionState state, bool instant);
  /// Selects `target` in the event system that sent the move.
  void Navigate(AxisEventData& eventData, Selectable* target);

 private:
  SelectionState ComputeState() const;
  Selectable* FindOn(MoveDirection dir) const;
  Selectable* Neighbour(MoveDirection dir) const;
  void StartTint(Color target, bool instant);
  void SwapSprite(const std::shared_ptr<Sprite>& sprite);
  void TriggerAnimation(const std::string& trigger);
  void ClearState();

  bool _interactable = true;
  Transition _transition = Transition::ColorTint;
  Ref<Graphic> _targetGraphic;
  ColorBlock _colors;
  SpriteState _spriteState;
  AnimationTriggers _triggers;
  Navigation _navigation;

  SelectionState _state = SelectionState::Normal;
  bool _stateShown = false;
  bool _pointerDown = false;
  bool _pointerInside = false;
  bool _hasSelection = false;
  float _pressedHold = 0;

  Color _tintFrom = Color::White();
  Color _tintTo = Color::White();
  float _tintElapsed = 0;
  float _tintDuration = 0;
  bool _tinting = false;

  /// The image that shows a state sprite as its override, if any.
  Ref<Image> _swappedImage;
};

}  // namespace engine
