#pragma once

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/ui/EventData.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace engine {

class InputSystem;
struct Touch;

/// The selection and input routing of one screen. It holds the selected
/// object, and each frame (step 3, through `EventSystemDriver`) it turns
/// input into user-interface events:
///
/// - Pointers (the mouse's buttons, or each finger when any finger is down)
///   are cast onto the topmost raycast-target graphic, honouring canvas
///   order and canvas groups that do not block raycasts. The press goes to
///   the first pointer-down handler up from that graphic's object (else the
///   first click handler); the release sends pointer-up to it; a click is
///   sent when the release is over the same click handler the press was
///   over. Enter and exit follow the pointer (fingers enter on press and
///   exit on release). A drag starts once the pointer moves
///   `pixelDragThreshold` pixels from the press; a drag that starts on
///   another object than the press cancels the click. Pointers never change
///   the selection: the game selects explicitly.
/// - Navigation (direction keys, D-pad, left stick: `Input` "Horizontal"
///   and "Vertical") sends a move event to the selected object at once, again
///   after `repeatDelay` seconds of holding, then `inputActionsPerSecond`
///   times a second, in real time (so menus work while the game is paused).
/// - Submit (`Input::submitDown`) sends a submit event to the selected
///   object.
/// - Back (`Input::backKeyDown`, unless already used) sends a cancel event
///   (`ICancelHandler`) to the selected object or the first of its parents
///   that handles it, else to the event system's own object. This runs
///   before any Update, so an overlay that owns its event system takes Back
///   ahead of the screens under it; its handler calls `Input::UseBackKey`.
///
/// Several event systems may exist (one per screen); only the current one,
/// the most recently enabled, processes input. Main thread only.
class EventSystem : public Behaviour {
 public:
  static constexpr int64_t MOUSE_LEFT_ID = -1;
  static constexpr int64_t MOUSE_RIGHT_ID = -2;
  static constexpr int64_t MOUSE_MIDDLE_ID = -3;

  EventSystem() = default;
  ~EventSystem() override;

  /// The current event system: the most recently enabled one that is still
  /// enabled on an active object; null when there is none.
  static EventSystem* Current();
  /// Makes an enabled event system current (ignored otherwise).
  static void SetCurrent(EventSystem* system);

  GameObject* currentSelectedGameObject() const { return _selected.get(); }
  /// Sends a deselect event to every handler on the old selection, then a
  /// select event to every handler on the new one. Selecting the selected
  /// object again does nothing; null clears the selection. Called from a
  /// select or deselect handler it is refused with a warning.
  void SetSelectedGameObject(GameObject* selected);
  void SetSelectedGameObject(GameObject* selected, BaseEventData& eventData);
  /// True while select and deselect handlers run.
  bool alreadySelecting() const { return _selecting; }

  bool sendNavigationEvents() const { return _sendNavigationEvents; }
  void SetSendNavigationEvents(bool value) { _sendNavigationEvents = value; }
  int pixelDragThreshold() const { return _dragThreshold; }
  void SetPixelDragThreshold(int pixels) { _dragThreshold = pixels < 0 ? 0 : pixels; }
  float repeatDelay() const { return _repeatDelay; }
  void SetRepeatDelay(float seconds) { _repeatDelay = seconds < 0 ? 0 : seconds; }
  float inputActionsPerSecond() const { return _actionsPerSecond; }
  void SetInputActionsPerSecond(float rate) { _actionsPerSecond = rate > 0 ? rate : 10.0f; }

  /// Whether the pointer is over a user-interface object (as of this
  /// frame's processing). Fingers count only while down.
  bool IsPointerOverGameObject(int64_t pointerId = MOUSE_LEFT_ID) const;
  /// The pointer's tracked state, or null when it is not tracked.
  const PointerEventData* GetPointerData(int64_t pointerId) const;

  /// Every raycast-target graphic under a screen point, topmost first.
  void RaycastAll(Vec2 screenPoint, std::vector<RaycastResult>& out) const;

  /// One frame of input routing; the driver calls it on the current system.
  void Process();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  using PointerRecord = std::shared_ptr<PointerEventData>;

  /// Whether routing may go on after a handler ran: the system still exists
  /// and is enabled on an active object, and still tracks `record` (when
  /// given). Switching the system off clears its pointers, with their up,
  /// end-drag and exit events, so a false here means that clean-up is done.
  static bool StillRouting(const Ref<EventSystem>& self, const PointerEventData* record);
  /// `StillRouting`, and no other event system has become current.
  static bool StillCurrent(const Ref<EventSystem>& self);

  PointerRecord Pointer(int64_t id, bool& created);
  RaycastResult RaycastTop(Vec2 screenPoint) const;
  // Each returns false when a handler stopped the routing (see StillRouting);
  // the caller must then return at once without touching this system.
  bool ProcessTouches(const Ref<EventSystem>& self, const InputSystem& input);
  bool ProcessMouse(const Ref<EventSystem>& self, const InputSystem& input);
  bool ProcessPress(const Ref<EventSystem>& self, PointerEventData& data, bool isTouch);
  bool ProcessRelease(const Ref<EventSystem>& self, PointerEventData& data, bool isTouch);
  bool ProcessDrag(const Ref<EventSystem>& self, PointerEventData& data);
  void ProcessNavigation();
  void ProcessSubmit();
  void ProcessCancel();
  void ClearPointers();

  Ref<GameObject> _selected;
  bool _selecting = false;
  bool _sendNavigationEvents = true;
  int _dragThreshold = 10;
  float _repeatDelay = 0.5f;
  float _actionsPerSecond = 10.0f;

  // Shared so that routing keeps the record it works on alive when a handler
  // clears the pointers.
  std::map<int64_t, PointerRecord> _pointers;
  MoveDirection _heldDirection = MoveDirection::None;
  int _consecutiveMoves = 0;
  double _lastMoveTime = 0;
};

/// Runs the current event system at frame step 3. Add one to the engine
/// (`engine.AddSystem<EventSystemDriver>()`) after the input system.
class EventSystemDriver final : public System {
 public:
  void OnEvents() override;
};

}  // namespace engine
