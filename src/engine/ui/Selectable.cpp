/*
 * Keeps the enabled controls in a list per world, derives one visible state for each from its
 * input flags, and finds the control a directional move leads to. Event callbacks and setters
 * change a flag and then call `EvaluateAndTransition`, which runs `DoStateTransition` only if the
 * state differs or `_stateShown` was cleared. `Update` advances timed holds and tint fades and
 * evaluates again. Moves go from `OnMove` through `FindOn`, which follows explicit links or
 * searches the list by geometry, to `Navigate`, which hands the selection to the event system.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Graphic.h"
#include "engine/render/Image.h"
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

struct EnabledSelectables {
  std::vector<Selectable*> list;
};

// The list lives in the current world's state, so worlds do not share controls. It holds plain
// pointers without ownership, which is why both disabling and destruction must remove the entry.
std::vector<Selectable*>& Registry() {
  return World::Current().State<EnabledSelectables>().list;
}

void Unregister(Selectable* s) {
  std::erase(Registry(), s);
}

// Alpha is scaled too: a disabled alpha of 0.5 with a multiplier of 2 becomes 1.
Color Scaled(Color c, float m) {
  return {c.r * m, c.g * m, c.b * m, c.a * m};
}

// The point where a ray from the rectangle's centre in `dir` leaves it.
Vec2 PointOnRectEdge(const Rect& rect, Vec2 dir) {
  // Dividing by the larger component puts the direction on the edge of a square, which half the
  // size then stretches to the rectangle. For 100 by 40 and (0.6, 0.8), this gives (0.75, 1) and
  // an offset of (37.5, 20) from the centre. A zero direction yields the centre.
  const float m = std::max(std::fabs(dir.x), std::fabs(dir.y));
  if (m > 0) dir = dir / m;
  return rect.center() + Vec2::Scale(rect.size(), dir * 0.5f);
}

// Positive angles turn x towards y: (1, 0) by 90 degrees becomes (0, 1).
Vec2 Rotate(Vec2 v, float degrees) {
  const float r = degrees * DEG2RAD;
  const float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

// Removing an entry that is already gone does nothing, so this may follow `OnDisable`.
Selectable::~Selectable() {
  Unregister(this);
}

const std::vector<Selectable*>& Selectable::allSelectables() {
  return Registry();
}

// A graphic assigned before waking is kept.
void Selectable::Awake() {
  if (!_targetGraphic) _targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  // Removing first prevents a duplicate entry and puts the control at the end of the enable order.
  Unregister(this);
  Registry().push_back(this);
  EventSystem* system = EventSystem::Current();
  // `OnDisable` cleared this flag, and the object may be the current selection without a new
  // `OnSelect` arriving, so the event system is asked.
  _hasSelection = system && system->currentSelectedGameObject() == gameObject();
  _stateShown = false;
  EvaluateAndTransition(true);
}

void Selectable::OnDisable() {
  Unregister(this);
  ClearState();
}

// Drops input flags and running effects, then undoes what the current transition shows. Clearing
// `_stateShown` makes the next evaluation apply a state even if it is Normal again.
void Selectable::ClearState() {
  _pointerDown = false;
  _pointerInside = false;
  _hasSelection = false;
  _pressedHold = 0;
  _tinting = false;
  switch (_transition) {
    case Transition::ColorTint:
      if (Graphic* g = targetGraphic()) g->SetTint(Color::White());
      break;
    case Transition::SpriteSwap:
      SwapSprite(nullptr);
      break;
    case Transition::Animation:
      TriggerAnimation(_triggers.normalTrigger);
      break;
    case Transition::None:
      break;
  }
  _state = SelectionState::Normal;
  _stateShown = false;
}

void Selectable::Update() {
  // Unscaled time lets holds and fades run on while game time is slowed or stopped.
  const float dt = Time::unscaledDeltaTime();
  if (_pressedHold > 0) _pressedHold = std::max(0.0f, _pressedHold - dt);
  if (_tinting) {
    _tintElapsed += dt;
    // A fade of 0.1 seconds that has run for 0.025 is at t = 0.25. Clamping makes a long frame
    // land exactly on the target.
    const float t = _tintDuration > 0 ? math::Clamp01(_tintElapsed / _tintDuration) : 1.0f;
    if (Graphic* g = targetGraphic()) g->SetTint(Color::Lerp(_tintFrom, _tintTo, t));
    if (t >= 1) _tinting = false;
  }
  // Canvas groups change without telling anyone; catch that here.
  EvaluateAndTransition(false);
}

void Selectable::SetInteractable(bool value) {
  if (_interactable == value) return;
  _interactable = value;
  // A control that cannot be used must not keep the remote's selection.
  if (!value) {
    EventSystem* system = EventSystem::Current();
    if (system && !system->alreadySelecting() &&
        system->currentSelectedGameObject() == gameObject())
      system->SetSelectedGameObject(nullptr);
  }
  EvaluateAndTransition(false);
}

bool Selectable::IsInteractable() const {
  return _interactable && CanvasGroup::EffectiveInteractable(gameObject());
}

// The cleanup must run before `_transition` changes, because `ClearState` uses the old mode to
// decide what to undo.
void Selectable::SetTransition(Transition t) {
  if (_transition == t) return;
  ClearState();
  _transition = t;
  EvaluateAndTransition(true);
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
  _targetGraphic = graphic;
  _stateShown = false;
  EvaluateAndTransition(true);
}

Image* Selectable::image() const {
  return dynamic_cast<Image*>(targetGraphic());
}

void Selectable::SetColors(const ColorBlock& colors) {
  _colors = colors;
  // The state itself has not changed, so the flag is cleared to get the new colours applied.
  // Unlike the other setters here, this one lets the tint fade.
  _stateShown = false;
  EvaluateAndTransition(false);
}

void Selectable::SetSpriteState(const SpriteState& state) {
  _spriteState = state;
  _stateShown = false;
  EvaluateAndTransition(true);
}

void Selectable::SetAnimationTriggers(const AnimationTriggers& triggers) {
  _triggers = triggers;
  _stateShown = false;
  EvaluateAndTransition(true);
}

void Selectable::HoldPressed(float seconds) {
  // Taking the longer time means a short hold cannot cut off one already running.
  _pressedHold = std::max(_pressedHold, seconds);
  EvaluateAndTransition(false);
}

// The order of the tests is the precedence: a selected control under the pointer shows Selected,
// and Pressed once it is held down. A timed hold counts as pressed without setting `_pointerDown`.
SelectionState Selectable::ComputeState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (_pointerDown || _pressedHold > 0) return SelectionState::Pressed;
  if (_hasSelection) return SelectionState::Selected;
  if (_pointerInside) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

// Does nothing while inactive; `OnEnable` forces a fresh evaluation later. The state is recorded
// before the transition runs, so a nested evaluation during it does not repeat the same
// transition.
void Selectable::EvaluateAndTransition(bool instant) {
  if (!IsActive()) return;
  const SelectionState state = ComputeState();
  if (_stateShown && state == _state) return;
  _state = state;
  _stateShown = true;
  DoStateTransition(state, instant);
}

namespace {

// Every per-state table below is indexed by SelectionState, whose order the
// static_asserts pin down.
constexpr size_t StateIndex(SelectionState state) {
  return static_cast<size_t>(state);
}
static_assert(StateIndex(SelectionState::Normal) == 0 &&
              StateIndex(SelectionState::Highlighted) == 1 &&
              StateIndex(SelectionState::Pressed) == 2 &&
              StateIndex(SelectionState::Selected) == 3 &&
              StateIndex(SelectionState::Disabled) == 4);

}  // namespace

// The order of each array must match `SelectionState`, since the state's number picks the entry.
void Selectable::DoStateTransition(SelectionState state, bool instant) {
  const size_t i = StateIndex(state);
  switch (_transition) {
    case Transition::ColorTint: {
      const Color* tints[] = {&_colors.normalColor, &_colors.highlightedColor,
                              &_colors.pressedColor, &_colors.selectedColor,
                              &_colors.disabledColor};
      StartTint(Scaled(*tints[i], _colors.colorMultiplier), instant);
      break;
    }
    case Transition::SpriteSwap: {
      // Normal shows the image's own sprite: no override.
      static const std::shared_ptr<Sprite> NONE;
      const std::shared_ptr<Sprite>* sprites[] = {
          &NONE, &_spriteState.highlightedSprite, &_spriteState.pressedSprite,
          &_spriteState.selectedSprite, &_spriteState.disabledSprite};
      SwapSprite(*sprites[i]);
      break;
    }
    case Transition::Animation: {
      const std::string* triggers[] = {&_triggers.normalTrigger, &_triggers.highlightedTrigger,
                                       &_triggers.pressedTrigger, &_triggers.selectedTrigger,
                                       &_triggers.disabledTrigger};
      TriggerAnimation(*triggers[i]);
      break;
    }
    case Transition::None:
      break;
  }
}

void Selectable::StartTint(Color target, bool instant) {
  Graphic* g = targetGraphic();
  if (!g) return;
  if (instant || _colors.fadeDuration <= 0) {
    g->SetTint(target);
    _tinting = false;
    return;
  }
  // Starting from the tint now on the graphic lets a new state interrupt a fade without a jump.
  _tintFrom = g->tint();
  _tintTo = target;
  _tintElapsed = 0;
  _tintDuration = _colors.fadeDuration;
  _tinting = true;
}

// A null sprite only removes the override. When the same image gets another sprite, the old
// override is replaced directly, without being cleared in between.
void Selectable::SwapSprite(const std::shared_ptr<Sprite>& sprite) {
  Image* img = image();
  // Only the override this control put there is taken away, also from an
  // image that is no longer its target.
  if (Image* swapped = _swappedImage.get(); swapped && (swapped != img || !sprite))
    swapped->SetOverrideSprite(nullptr);
  _swappedImage = nullptr;
  if (img && sprite) {
    img->SetOverrideSprite(sprite);
    _swappedImage = img;
  }
}

// Without a "SetTrigger" handler nothing is sent, not even resets. The resets skip names equal to
// `trigger`, since several states may share one name.
void Selectable::TriggerAnimation(const std::string& trigger) {
  GameObject* object = gameObject();
  if (trigger.empty() || !object || !object->HasCall("SetTrigger")) return;
  if (object->HasCall("ResetTrigger")) {
    for (const std::string* name :
         {&_triggers.normalTrigger, &_triggers.highlightedTrigger, &_triggers.pressedTrigger,
          &_triggers.selectedTrigger, &_triggers.disabledTrigger})
      if (!name->empty() && *name != trigger) object->SendMessage("ResetTrigger", *name);
  }
  object->SendMessage("SetTrigger", trigger);
}

void Selectable::Select() {
  EventSystem* system = EventSystem::Current();
  if (!system || system->alreadySelecting()) return;
  system->SetSelectedGameObject(gameObject());
}

// An explicit link is returned even if its control is unusable; `FindOn` does that filtering.
// Other modes go to `FindOn`, which calls back here only in explicit mode, so the two do not
// recurse endlessly.
Selectable* Selectable::Neighbour(MoveDirection dir) const {
  if (_navigation.mode != Navigation::Mode::Explicit) return FindOn(dir);
  switch (dir) {
    case MoveDirection::Left:
      return _navigation.selectOnLeft.get();
    case MoveDirection::Right:
      return _navigation.selectOnRight.get();
    case MoveDirection::Up:
      return _navigation.selectOnUp.get();
    case MoveDirection::Down:
      return _navigation.selectOnDown.get();
    case MoveDirection::None:
      break;
  }
  return nullptr;
}

Selectable* Selectable::FindOn(MoveDirection dir) const {
  using Mode = Navigation::Mode;
  const bool horizontal = dir == MoveDirection::Left || dir == MoveDirection::Right;
  switch (_navigation.mode) {
    case Mode::None:
      return nullptr;
    case Mode::Horizontal:
      if (!horizontal) return nullptr;
      break;
    case Mode::Vertical:
      if (horizontal) return nullptr;
      break;
    case Mode::Automatic:
      break;
    case Mode::Explicit: {
      // Pass over unusable neighbours along their own navigation; a ring of
      // them ends the search.
      std::vector<const Selectable*> seen{this};
      // Each control passed over answers with its own mode, so the chain can leave explicit links
      // and continue by geometry.
      for (Selectable* s = Neighbour(dir); s; s = s->Neighbour(dir)) {
        if (s->IsActive() && s->IsInteractable()) return s;
        if (std::find(seen.begin(), seen.end(), s) != seen.end()) return nullptr;
        seen.push_back(s);
      }
      return nullptr;
    }
  }
  Vec2 local;
  switch (dir) {
    case MoveDirection::Left:
      local = {-1, 0};
      break;
    case MoveDirection::Right:
      local = {1, 0};
      break;
    case MoveDirection::Up:
      local = {0, 1};
      break;
    case MoveDirection::Down:
      local = {0, -1};
      break;
    case MoveDirection::None:
      return nullptr;
  }
  // Directions are relative to the control: on one rotated by 90 degrees, Right searches upwards
  // in the world.
  return FindSelectable(Rotate(local, transform()->rotation()));
}

Selectable* Selectable::FindSelectableOnLeft() const {
  return FindOn(MoveDirection::Left);
}
Selectable* Selectable::FindSelectableOnRight() const {
  return FindOn(MoveDirection::Right);
}
Selectable* Selectable::FindSelectableOnUp() const {
  return FindOn(MoveDirection::Up);
}
Selectable* Selectable::FindSelectableOnDown() const {
  return FindOn(MoveDirection::Down);
}

// Measures from this control's edge to the centres of the others, so its own size does not count
// as distance. A zero direction finds nothing.
Selectable* Selectable::FindSelectable(Vec2 direction) const {
  const Vec2 dir = direction.Normalized();
  if (dir.SqrLength() == 0) return nullptr;
  auto centre = [](const Selectable* s) -> Vec2 {
    if (const RectTransform* rt = s->gameObject()->rectTransform())
      return rt->TransformPoint(Vec3(rt->rect().center())).xy();
    return s->transform()->position().xy();
  };
  Vec2 origin = transform()->position().xy();
  if (const RectTransform* rt = gameObject()->rectTransform()) {
    // The rectangle is in local space, so the rotation is taken out of the direction before the
    // edge point is found, and `TransformPoint` then brings that point back to world space.
    const Vec2 localDir = Rotate(dir, -rt->rotation());
    origin = rt->TransformPoint(Vec3(PointOnRectEdge(rt->rect(), localDir))).xy();
  }
  Selectable* best = nullptr;
  float bestScore = -std::numeric_limits<float>::infinity();
  for (Selectable* s : Registry()) {
    // The list holds enabled controls only, so activity needs no test here. Mode None keeps a
    // control from being reached by this search as well as from leading anywhere.
    if (s == this || !s->IsInteractable() || s->_navigation.mode == Navigation::Mode::None)
      continue;
    const Vec2 toward = centre(s) - origin;
    const float dot = Vec2::Dot(dir, toward);
    // Skips what lies behind or exactly sideways, and also a centre equal to the origin, which
    // would make the division below 0 / 0.
    if (dot <= 0) continue;
    // Favour what is straight ahead and near: the projection over the
    // squared distance.
    const float score = dot / toward.SqrLength();
    if (score > bestScore) {
      bestScore = score;
      best = s;
    }
  }
  return best;
}

// Without an active target the selection stays where it is. The event system that sent the move is
// preferred over the current one.
void Selectable::Navigate(AxisEventData& eventData, Selectable* target) {
  if (!target || !target->IsActive()) return;
  EventSystem* system = eventData.eventSystem() ? eventData.eventSystem() : EventSystem::Current();
  if (system) system->SetSelectedGameObject(target->gameObject(), eventData);
}

void Selectable::OnMove(AxisEventData& eventData) {
  switch (eventData.moveDir) {
    case MoveDirection::Left:
      Navigate(eventData, FindSelectableOnLeft());
      break;
    case MoveDirection::Right:
      Navigate(eventData, FindSelectableOnRight());
      break;
    case MoveDirection::Up:
      Navigate(eventData, FindSelectableOnUp());
      break;
    case MoveDirection::Down:
      Navigate(eventData, FindSelectableOnDown());
      break;
    case MoveDirection::None:
      break;
  }
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left) return;
  _pointerDown = true;
  EvaluateAndTransition(false);
}

// Only the left button's release ends the press, matching `OnPointerDown`, so letting go of
// another button leaves the control pressed.
void Selectable::OnPointerUp(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left) return;
  _pointerDown = false;
  EvaluateAndTransition(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
  _pointerInside = true;
  EvaluateAndTransition(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
  _pointerInside = false;
  EvaluateAndTransition(false);
}

// The flag follows the event system's callbacks; `Select` does not set it directly.
void Selectable::OnSelect(BaseEventData&) {
  _hasSelection = true;
  EvaluateAndTransition(false);
}

void Selectable::OnDeselect(BaseEventData&) {
  _hasSelection = false;
  EvaluateAndTransition(false);
}

}  // namespace engine
