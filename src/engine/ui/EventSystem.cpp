#include "engine/ui/EventSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/ExecuteEvents.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Enabled event systems in enable order; the last one is current.
std::vector<Ref<EventSystem>>& Registry() {
  static std::vector<Ref<EventSystem>> systems;
  return systems;
}

void Unregister(const EventSystem* system) {
  std::erase_if(Registry(),
                [system](const Ref<EventSystem>& r) { return !r || r.get() == system; });
}

// A stick or key must pass this much of its range to count as a direction.
constexpr float MOVE_THRESHOLD = 0.5f;
// Two presses on the same object within this many seconds count as a double click.
constexpr double DOUBLE_CLICK_TIME = 0.3;
constexpr double TIME_EPSILON = 1e-6;

GameObject* FindCommonRoot(GameObject* a, GameObject* b) {
  if (!a || !b) return nullptr;
  for (Transform* t1 = a->transform(); t1; t1 = t1->parent())
    for (Transform* t2 = b->transform(); t2; t2 = t2->parent())
      if (t1 == t2) return t1->gameObject();
  return nullptr;
}

}  // namespace

// BaseEventData lives here: it only needs the event system.
BaseEventData::BaseEventData(EventSystem* system) : _system(system) {}
EventSystem* BaseEventData::eventSystem() const {
  return _system.get();
}
GameObject* BaseEventData::selectedObject() const {
  return _system ? _system->currentSelectedGameObject() : nullptr;
}

EventSystem::~EventSystem() {
  Unregister(this);
}

EventSystem* EventSystem::current() {
  auto& systems = Registry();
  std::erase_if(systems, [](const Ref<EventSystem>& r) { return !r; });
  for (auto it = systems.rbegin(); it != systems.rend(); ++it)
    if ((*it)->isActiveAndEnabled()) return it->get();
  return nullptr;
}

void EventSystem::SetCurrent(EventSystem* system) {
  if (!system || !system->isActiveAndEnabled()) return;
  Unregister(system);
  Registry().emplace_back(system);
}

void EventSystem::OnEnable() {
  Unregister(this);
  Registry().emplace_back(this);
}

void EventSystem::OnDisable() {
  Unregister(this);
  ClearPointers();
}

void EventSystem::ClearPointers() {
  // Hovered and pressed controls must not stay lit once nobody routes to them.
  for (auto& [id, data] : _pointers) {
    if (data->pointerPress) {
      ExecuteEvents::Execute<IPointerUpHandler>(
          data->pointerPress, [&](IPointerUpHandler& h) { h.OnPointerUp(*data); });
    }
    HandlePointerExitAndEnter(*data, nullptr);
  }
  _pointers.clear();
  _heldDirection = MoveDirection::None;
  _consecutiveMoves = 0;
}

void EventSystem::SetSelectedGameObject(GameObject* selected) {
  BaseEventData data(this);
  SetSelectedGameObject(selected, data);
}

void EventSystem::SetSelectedGameObject(GameObject* selected, BaseEventData& eventData) {
  if (_selecting) {
    Log::Warning("Cannot select '{}' while the selection is already changing",
                 selected ? selected->name() : std::string("nothing"));
    return;
  }
  if (selected == _selected.get()) return;
  _selecting = true;
  Ref<GameObject> previous = _selected;
  ExecuteEvents::Execute<IDeselectHandler>(previous,
                                           [&](IDeselectHandler& h) { h.OnDeselect(eventData); });
  _selected = selected;
  ExecuteEvents::Execute<ISelectHandler>(_selected,
                                         [&](ISelectHandler& h) { h.OnSelect(eventData); });
  _selecting = false;
}

bool EventSystem::IsPointerOverGameObject(int64_t pointerId) const {
  const PointerEventData* data = GetPointerData(pointerId);
  return data && data->pointerEnter;
}

const PointerEventData* EventSystem::GetPointerData(int64_t pointerId) const {
  auto it = _pointers.find(pointerId);
  return it == _pointers.end() ? nullptr : it->second.get();
}

void EventSystem::RaycastAll(Vec2 screenPoint, std::vector<RaycastResult>& out) const {
  out.clear();
  static thread_local std::vector<GraphicHit> hits;
  Canvas::RaycastAll(screenPoint, hits);
  for (const GraphicHit& hit : hits) {
    if (!hit.graphic) continue;
    RaycastResult r;
    r.gameObject = hit.graphic->gameObject();
    r.graphic = hit.graphic;
    r.canvas = hit.canvas;
    r.depth = hit.depth;
    r.screenPosition = screenPoint;
    out.push_back(std::move(r));
  }
}

RaycastResult EventSystem::RaycastTop(Vec2 screenPoint) const {
  static thread_local std::vector<RaycastResult> results;
  RaycastAll(screenPoint, results);
  return results.empty() ? RaycastResult{} : results.front();
}

PointerEventData& EventSystem::Pointer(int64_t id, bool& created) {
  auto& slot = _pointers[id];
  created = !slot;
  if (created) {
    slot = std::make_unique<PointerEventData>(this);
    slot->pointerId = id;
  }
  return *slot;
}

void EventSystem::Process() {
  if (!isActiveAndEnabled()) return;
  if (const InputSystem* input = InputSystem::Current()) {
    // A finger and the mouse it drives must not both press the same control.
    if (!input->touches().empty())
      ProcessTouches(*input);
    else if (input->mousePresent())
      ProcessMouse(*input);
  }
  if (_sendNavigationEvents) {
    ProcessNavigation();
    ProcessSubmit();
  }
}

void EventSystem::ProcessTouches(const InputSystem& input) {
  const std::vector<Touch> touches = input.touches();
  for (const Touch& t : touches) {
    bool created = false;
    PointerEventData& data = Pointer(t.fingerId, created);
    data.Reset();
    data.button = PointerEventData::InputButton::Left;
    data.delta = created || t.pressedThisFrame ? Vec2{} : t.position - data.position;
    data.position = t.position;
    data.scrollDelta = {};
    data.pointerCurrentRaycast = RaycastTop(t.position);
    if (t.pressedThisFrame) ProcessPress(data, true);
    if (t.releasedThisFrame) {
      ProcessRelease(data, true);
      _pointers.erase(t.fingerId);
    } else {
      ProcessDrag(data);
    }
  }
}

void EventSystem::ProcessMouse(const InputSystem& input) {
  const Vec2 position = input.mousePosition();
  const RaycastResult hit = RaycastTop(position);
  PointerEventData* left = nullptr;
  for (int b = 0; b < static_cast<int>(MouseButton::COUNT); ++b) {
    const auto button = static_cast<MouseButton>(b);
    bool created = false;
    PointerEventData& data = Pointer(MOUSE_LEFT_ID - b, created);
    data.Reset();
    data.button = static_cast<PointerEventData::InputButton>(b);
    data.delta = created ? Vec2{} : position - data.position;
    data.position = position;
    data.scrollDelta = button == MouseButton::Left ? input.mouseScrollDelta() : Vec2{};
    data.pointerCurrentRaycast = hit;
    // A mouse gets to a place before it presses or releases there.
    if (button == MouseButton::Left) {
      HandlePointerExitAndEnter(data, hit.gameObject.get());
      left = &data;
    }
    if (input.GetMouseButtonDown(button)) ProcessPress(data, false);
    if (input.GetMouseButtonUp(button)) ProcessRelease(data, false);
    ProcessDrag(data);
  }
  if (left && left->IsScrolling()) {
    ExecuteEvents::ExecuteHierarchy<IScrollHandler>(hit.gameObject.get(),
                                                    [&](IScrollHandler& h) { h.OnScroll(*left); });
  }
}

void EventSystem::ProcessPress(PointerEventData& data, bool isTouch) {
  const Ref<GameObject> over = data.pointerCurrentRaycast.gameObject;
  data.eligibleForClick = true;
  data.delta = {};
  data.dragging = false;
  data.useDragThreshold = true;
  data.pressPosition = data.position;
  data.pointerPressRaycast = data.pointerCurrentRaycast;

  if (isTouch) HandlePointerExitAndEnter(data, over.get());

  Ref<GameObject> pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
      over.get(), [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
  const Ref<GameObject> click = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over.get());
  if (!pressed) pressed = click;

  const double now = Time::unscaledTime();
  if (pressed && pressed == data.lastPress && now - data.clickTime < DOUBLE_CLICK_TIME)
    ++data.clickCount;
  else
    data.clickCount = 1;
  data.clickTime = now;

  data.pointerPress = pressed;
  data.lastPress = pressed;
  data.rawPointerPress = over;
  data.pointerClick = click;
  data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over.get());
  if (data.pointerDrag) {
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(
        data.pointerDrag,
        [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
  }
}

void EventSystem::ProcessRelease(PointerEventData& data, bool isTouch) {
  const Ref<GameObject> over = data.pointerCurrentRaycast.gameObject;
  ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress,
                                            [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
  const GameObject* upClick = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over.get());
  if (data.pointerClick && data.pointerClick.get() == upClick && data.eligibleForClick) {
    ExecuteEvents::Execute<IPointerClickHandler>(
        data.pointerClick, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
  }
  if (data.pointerDrag && data.dragging) {
    ExecuteEvents::Execute<IEndDragHandler>(data.pointerDrag,
                                            [&](IEndDragHandler& h) { h.OnEndDrag(data); });
  }
  data.eligibleForClick = false;
  data.pointerPress.Reset();
  data.rawPointerPress.Reset();
  data.pointerClick.Reset();
  data.pointerDrag.Reset();
  data.dragging = false;
  if (isTouch) HandlePointerExitAndEnter(data, nullptr);
}

void EventSystem::ProcessDrag(PointerEventData& data) {
  if (!data.pointerDrag || !data.IsPointerMoving()) return;
  if (!data.dragging) {
    const float threshold = data.useDragThreshold ? static_cast<float>(_dragThreshold) : 0.0f;
    if ((data.pressPosition - data.position).SqrLength() >= threshold * threshold) {
      ExecuteEvents::Execute<IBeginDragHandler>(data.pointerDrag,
                                                [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
      data.dragging = true;
    }
  }
  if (!data.dragging) return;
  // A drag that another object handles takes the press away from the pressed one.
  if (data.pointerPress && data.pointerPress != data.pointerDrag) {
    ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress,
                                              [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    data.eligibleForClick = false;
    data.pointerPress.Reset();
    data.rawPointerPress.Reset();
    data.pointerClick.Reset();
  }
  ExecuteEvents::Execute<IDragHandler>(data.pointerDrag, [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnter) {
  auto exit = [&](GameObject* object) {
    ExecuteEvents::Execute<IPointerExitHandler>(
        object, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
  };
  // Leaving everything (or arriving from nowhere): exit all that is
  // hovered, innermost first.
  if (!newEnter || !data.pointerEnter) {
    std::vector<Ref<GameObject>> hovered = std::move(data.hovered);
    data.hovered.clear();
    for (Transform* t = data.pointerEnter ? data.pointerEnter->transform() : nullptr; t;
         t = t->parent()) {
      GameObject* object = t->gameObject();
      auto it = std::find_if(hovered.begin(), hovered.end(),
                             [object](const Ref<GameObject>& h) { return h.get() == object; });
      if (it == hovered.end()) continue;
      hovered.erase(it);
      exit(object);
    }
    for (const Ref<GameObject>& h : hovered) exit(h.get());
    if (!newEnter) {
      data.pointerEnter.Reset();
      return;
    }
  }
  if (data.pointerEnter.get() == newEnter) return;

  const Ref<GameObject> enter = newEnter;
  GameObject* common = FindCommonRoot(data.pointerEnter.get(), newEnter);
  // Exit from the old object up to (not including) the common parent.
  if (GameObject* old = data.pointerEnter.get()) {
    for (Transform* t = old->transform(); t; t = t->parent()) {
      if (common && t == common->transform()) break;
      GameObject* object = t->gameObject();
      exit(object);
      std::erase_if(data.hovered, [object](const Ref<GameObject>& h) { return h.get() == object; });
    }
  }
  data.pointerEnter = enter;
  // Enter from the new object up to (not including) the common parent.
  std::vector<Ref<GameObject>> entering;
  for (Transform* t = enter ? enter->transform() : nullptr; t; t = t->parent()) {
    if (common && t == common->transform()) break;
    entering.emplace_back(t->gameObject());
  }
  for (const Ref<GameObject>& object : entering) {
    if (!object) continue;
    ExecuteEvents::Execute<IPointerEnterHandler>(
        object, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
    data.hovered.push_back(object);
  }
}

void EventSystem::ProcessNavigation() {
  const float h = Input::GetAxisRaw("Horizontal");
  const float v = Input::GetAxisRaw("Vertical");
  MoveDirection direction = MoveDirection::None;
  if (std::max(std::fabs(h), std::fabs(v)) >= MOVE_THRESHOLD) {
    if (std::fabs(h) > std::fabs(v))
      direction = h > 0 ? MoveDirection::Right : MoveDirection::Left;
    else
      direction = v > 0 ? MoveDirection::Up : MoveDirection::Down;
  }
  if (direction == MoveDirection::None) {
    _heldDirection = MoveDirection::None;
    _consecutiveMoves = 0;
    return;
  }

  const double now = Time::unscaledTime();
  if (direction != _heldDirection || _consecutiveMoves == 0) {
    _consecutiveMoves = 0;
    _lastMoveTime = now;
  } else {
    const double delay = _consecutiveMoves == 1 ? _repeatDelay : 1.0 / _actionsPerSecond;
    const double due = _lastMoveTime + delay;
    if (now + TIME_EPSILON < due) return;
    // Keep the cadence steady across frames, but do not try to catch up
    // after a stall.
    _lastMoveTime = now - due < delay ? due : now;
  }
  _heldDirection = direction;
  ++_consecutiveMoves;

  if (!_selected) return;
  AxisEventData data(this);
  data.moveVector = {h, v};
  data.moveDir = direction;
  ExecuteEvents::Execute<IMoveHandler>(_selected,
                                       [&](IMoveHandler& handler) { handler.OnMove(data); });
}

void EventSystem::ProcessSubmit() {
  if (!_selected || !Input::submitDown()) return;
  BaseEventData data(this);
  ExecuteEvents::Execute<ISubmitHandler>(_selected, [&](ISubmitHandler& h) { h.OnSubmit(data); });
}

void EventSystemDriver::OnEvents() {
  if (EventSystem* system = EventSystem::current()) system->Process();
}

}  // namespace engine
