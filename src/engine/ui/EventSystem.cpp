#include "engine/ui/EventSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/ExecuteEvents.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

// Enabled event systems in enable order; the last one is current.
struct EnabledEventSystems {
  std::vector<Ref<EventSystem>> list;
};

std::vector<Ref<EventSystem>>& Registry() {
  return World::Current().State<EnabledEventSystems>().list;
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

EventSystem* EventSystem::Current() {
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

namespace {

auto SameAs(const Ref<GameObject>& object) {
  return [object](const Ref<GameObject>& h) { return h.get() == object.get(); };
}

// Everything hovered, in the order to exit it: the entered object's chain
// innermost first, then the rest.
std::vector<Ref<GameObject>> HoveredExitOrder(const PointerEventData& data) {
  std::vector<Ref<GameObject>> order;
  for (Transform* t = data.pointerEnter ? data.pointerEnter->transform() : nullptr; t;
       t = t->parent()) {
    const Ref<GameObject> object(t->gameObject());
    if (std::find_if(data.hovered.begin(), data.hovered.end(), SameAs(object)) !=
        data.hovered.end())
      order.push_back(object);
  }
  for (const Ref<GameObject>& h : data.hovered)
    if (std::find_if(order.begin(), order.end(), SameAs(h)) == order.end()) order.push_back(h);
  return order;
}

// `from` and its parents up to (not including) `common`.
std::vector<Ref<GameObject>> ChainBelow(GameObject* from, const GameObject* common) {
  std::vector<Ref<GameObject>> chain;
  for (Transform* t = from ? from->transform() : nullptr; t; t = t->parent()) {
    if (common && t == common->transform()) break;
    chain.emplace_back(t->gameObject());
  }
  return chain;
}

// Moves the pointer's hover from what it is in to `newEnter` (null: out of
// everything): exit events innermost first up to the common parent, then
// enter events. Every chain is taken before its first handler runs, so
// handlers may re-parent or destroy objects. An object leaves `hovered` just
// before its exit and joins it just before its enter, so a clean-up that a
// handler sets off exits exactly what is still hovered. Returns false as
// soon as `live()` says routing stopped. This is the engine's dispatch rule
// (engine/core/Dispatch.h) for a pointer: the snapshot is the chain, and the
// stop report is whether this system still routes this pointer record.
template <class Live>
bool ExitAndEnter(PointerEventData& data, GameObject* newEnterObject, Live&& live) {
  const Ref<GameObject> newEnter(newEnterObject);
  auto exit = [&](const Ref<GameObject>& object) {
    std::erase_if(data.hovered, SameAs(object));
    ExecuteEvents::Execute<IPointerExitHandler>(
        object, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    return live();
  };
  // Leaving everything (or arriving from nowhere): exit all that is hovered.
  if (!newEnter || !data.pointerEnter) {
    for (const Ref<GameObject>& object : HoveredExitOrder(data))
      if (!exit(object)) return false;
    data.hovered.clear();
    if (!newEnter) {
      data.pointerEnter.Reset();
      return true;
    }
  }
  if (data.pointerEnter.get() == newEnter.get()) return true;

  GameObject* common = FindCommonRoot(data.pointerEnter.get(), newEnter.get());
  const std::vector<Ref<GameObject>> leaving = ChainBelow(data.pointerEnter.get(), common);
  const std::vector<Ref<GameObject>> entering = ChainBelow(newEnter.get(), common);
  // Exit from the old object up to (not including) the common parent.
  for (const Ref<GameObject>& object : leaving)
    if (!exit(object)) return false;
  data.pointerEnter = newEnter;
  // Enter from the new object up to (not including) the common parent.
  for (const Ref<GameObject>& object : entering) {
    if (!object) continue;
    data.hovered.push_back(object);
    ExecuteEvents::Execute<IPointerEnterHandler>(
        object, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
    if (!live()) return false;
  }
  return true;
}

}  // namespace

void EventSystem::ClearPointers() {
  // Hovered, pressed and dragged controls must not stay so once nobody
  // routes to them. The records leave this system before any handler runs:
  // a handler may do anything, end this system included.
  std::map<int64_t, PointerRecord> pointers;
  pointers.swap(_pointers);
  _heldDirection = MoveDirection::None;
  _consecutiveMoves = 0;
  for (auto& [id, record] : pointers) {
    PointerEventData& data = *record;
    const Ref<GameObject> press = std::exchange(data.pointerPress, nullptr);
    const Ref<GameObject> drag = std::exchange(data.pointerDrag, nullptr);
    const bool dragging = std::exchange(data.dragging, false);
    data.rawPointerPress.Reset();
    data.pointerClick.Reset();
    data.eligibleForClick = false;
    ExecuteEvents::Execute<IPointerUpHandler>(press,
                                              [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    if (dragging)
      ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    ExitAndEnter(data, nullptr, [] { return true; });
  }
}

bool EventSystem::StillRouting(const Ref<EventSystem>& self, const PointerEventData* record) {
  const EventSystem* system = self.get();
  if (!system || !system->isActiveAndEnabled()) return false;
  if (!record) return true;
  auto it = system->_pointers.find(record->pointerId);
  return it != system->_pointers.end() && it->second.get() == record;
}

bool EventSystem::StillCurrent(const Ref<EventSystem>& self) {
  return StillRouting(self, nullptr) && Current() == self.get();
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
  // Handlers may destroy this system or the objects involved.
  const Ref<EventSystem> self(this);
  const Ref<GameObject> next(selected);
  const Ref<GameObject> previous = _selected;
  _selecting = true;
  ExecuteEvents::Execute<IDeselectHandler>(previous,
                                           [&](IDeselectHandler& h) { h.OnDeselect(eventData); });
  if (!self) return;
  _selected = next;
  ExecuteEvents::Execute<ISelectHandler>(next, [&](ISelectHandler& h) { h.OnSelect(eventData); });
  if (EventSystem* system = self.get()) system->_selecting = false;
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

EventSystem::PointerRecord EventSystem::Pointer(int64_t id, bool& created) {
  PointerRecord& slot = _pointers[id];
  created = !slot;
  if (created) {
    slot = std::make_shared<PointerEventData>(this);
    slot->pointerId = id;
  }
  return slot;
}

void EventSystem::Process() {
  if (!isActiveAndEnabled()) return;
  // Handlers may switch this system off or destroy it; after each stage
  // nothing of it is touched unless it is still there and still current.
  const Ref<EventSystem> self(this);
  if (const InputSystem* input = InputSystem::Current()) {
    // A finger and the mouse it drives must not both press the same control.
    bool goOn = true;
    if (!input->touches().empty())
      goOn = ProcessTouches(self, *input);
    else if (input->mousePresent())
      goOn = ProcessMouse(self, *input);
    if (!goOn || !StillCurrent(self)) return;
  }
  if (_sendNavigationEvents) {
    ProcessNavigation();
    if (!StillCurrent(self)) return;
    ProcessSubmit();
    if (!StillCurrent(self)) return;
    ProcessCancel();
  }
}

bool EventSystem::ProcessTouches(const Ref<EventSystem>& self, const InputSystem& input) {
  // A copy on purpose: the handlers below may feed or end the input system.
  // NOLINTNEXTLINE(performance-unnecessary-copy-initialization)
  const std::vector<Touch> touches = input.touches();
  for (const Touch& t : touches) {
    bool created = false;
    const PointerRecord record = Pointer(t.fingerId, created);
    PointerEventData& data = *record;
    data.Reset();
    data.button = PointerEventData::InputButton::Left;
    data.delta = created || t.pressedThisFrame ? Vec2{} : t.position - data.position;
    data.position = t.position;
    data.scrollDelta = {};
    data.pointerCurrentRaycast = RaycastTop(t.position);
    if (t.pressedThisFrame && !ProcessPress(self, data, true)) return false;
    if (t.releasedThisFrame) {
      if (!ProcessRelease(self, data, true)) return false;
      _pointers.erase(t.fingerId);
    } else if (!ProcessDrag(self, data)) {
      return false;
    }
  }
  return true;
}

bool EventSystem::ProcessMouse(const Ref<EventSystem>& self, const InputSystem& input) {
  const Vec2 position = input.mousePosition();
  const RaycastResult hit = RaycastTop(position);
  PointerRecord left;
  for (int b = 0; b < static_cast<int>(MouseButton::COUNT); ++b) {
    const auto button = static_cast<MouseButton>(b);
    bool created = false;
    const PointerRecord record = Pointer(MOUSE_LEFT_ID - b, created);
    PointerEventData& data = *record;
    data.Reset();
    data.button = static_cast<PointerEventData::InputButton>(b);
    data.delta = created ? Vec2{} : position - data.position;
    data.position = position;
    data.scrollDelta = button == MouseButton::Left ? input.mouseScrollDelta() : Vec2{};
    data.pointerCurrentRaycast = hit;
    // A mouse gets to a place before it presses or releases there.
    if (button == MouseButton::Left) {
      left = record;
      if (!ExitAndEnter(data, hit.gameObject.get(), [&] { return StillRouting(self, &data); }))
        return false;
    }
    if (input.GetMouseButtonDown(button) && !ProcessPress(self, data, false)) return false;
    if (input.GetMouseButtonUp(button) && !ProcessRelease(self, data, false)) return false;
    if (!ProcessDrag(self, data)) return false;
  }
  if (left && left->IsScrolling()) {
    ExecuteEvents::ExecuteHierarchy<IScrollHandler>(hit.gameObject.get(),
                                                    [&](IScrollHandler& h) { h.OnScroll(*left); });
    return StillRouting(self, left.get());
  }
  return true;
}

bool EventSystem::ProcessPress(const Ref<EventSystem>& self, PointerEventData& data, bool isTouch) {
  auto live = [&] { return StillRouting(self, &data); };
  const Ref<GameObject> over = data.pointerCurrentRaycast.gameObject;
  data.eligibleForClick = true;
  data.delta = {};
  data.dragging = false;
  data.useDragThreshold = true;
  data.pressPosition = data.position;
  data.pointerPressRaycast = data.pointerCurrentRaycast;

  if (isTouch && !ExitAndEnter(data, over.get(), live)) return false;

  const Ref<GameObject> down = ExecuteEvents::GetEventHandler<IPointerDownHandler>(over.get());
  const Ref<GameObject> click = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over.get());
  const Ref<GameObject> pressed = down ? down : click;
  const double now = Time::unscaledTime();
  if (pressed && pressed == data.lastPress && now - data.clickTime < DOUBLE_CLICK_TIME)
    ++data.clickCount;
  else
    data.clickCount = 1;
  data.clickTime = now;

  // The record knows the press before its handlers run, so a clean-up that
  // they set off sends the matching up.
  data.pointerPress = pressed;
  data.lastPress = pressed;
  data.rawPointerPress = over;
  data.pointerClick = click;
  data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over.get());
  const Ref<GameObject> drag = data.pointerDrag;
  if (down) {
    ExecuteEvents::Execute<IPointerDownHandler>(
        down, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    if (!live()) return false;
  }
  if (drag) {
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(
        drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
    if (!live()) return false;
  }
  return true;
}

bool EventSystem::ProcessRelease(const Ref<EventSystem>& self, PointerEventData& data,
                                 bool isTouch) {
  auto live = [&] { return StillRouting(self, &data); };
  const Ref<GameObject> over = data.pointerCurrentRaycast.gameObject;
  // Each part of the press leaves the record as its event is sent, so a
  // clean-up that a handler sets off finishes the rest and repeats nothing.
  const Ref<GameObject> press = std::exchange(data.pointerPress, nullptr);
  data.rawPointerPress.Reset();
  ExecuteEvents::Execute<IPointerUpHandler>(press,
                                            [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
  if (!live()) return false;

  const Ref<GameObject> click = std::exchange(data.pointerClick, nullptr);
  const bool eligible = std::exchange(data.eligibleForClick, false);
  const GameObject* upClick = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over.get());
  if (click && click.get() == upClick && eligible) {
    ExecuteEvents::Execute<IPointerClickHandler>(
        click, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    if (!live()) return false;
  }

  const Ref<GameObject> drag = std::exchange(data.pointerDrag, nullptr);
  if (std::exchange(data.dragging, false)) {
    ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    if (!live()) return false;
  }
  if (isTouch) return ExitAndEnter(data, nullptr, live);
  return true;
}

bool EventSystem::ProcessDrag(const Ref<EventSystem>& self, PointerEventData& data) {
  if (!data.pointerDrag || !data.IsPointerMoving()) return true;
  auto live = [&] { return StillRouting(self, &data); };
  const Ref<GameObject> drag = data.pointerDrag;
  if (!data.dragging) {
    const float threshold = data.useDragThreshold ? static_cast<float>(_dragThreshold) : 0.0f;
    if ((data.pressPosition - data.position).SqrLength() < threshold * threshold) return true;
    // Marked first, so a clean-up that the handler sets off ends the drag.
    data.dragging = true;
    ExecuteEvents::Execute<IBeginDragHandler>(drag,
                                              [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
    if (!live()) return false;
  }
  // A drag that another object handles takes the press away from the pressed one.
  if (data.pointerPress && data.pointerPress != drag) {
    const Ref<GameObject> press = std::exchange(data.pointerPress, nullptr);
    data.eligibleForClick = false;
    data.rawPointerPress.Reset();
    data.pointerClick.Reset();
    ExecuteEvents::Execute<IPointerUpHandler>(press,
                                              [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    if (!live()) return false;
  }
  ExecuteEvents::Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data); });
  return live();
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

void EventSystem::ProcessCancel() {
  if (!Input::backKeyDown()) return;
  BaseEventData data(this);
  Ref<GameObject> target = ExecuteEvents::GetEventHandler<ICancelHandler>(_selected.get());
  if (!target && ExecuteEvents::CanHandle<ICancelHandler>(gameObject())) target = gameObject();
  ExecuteEvents::Execute<ICancelHandler>(target, [&](ICancelHandler& h) { h.OnCancel(data); });
}

void EventSystemDriver::OnEvents() {
  if (EventSystem* system = EventSystem::Current()) system->Process();
}

}  // namespace engine
