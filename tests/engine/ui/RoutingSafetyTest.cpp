/*
 * Runs whole mouse, touch and keyboard gestures against a button whose handler pulls something
 * away partway through, then checks that routing still works. Each parameter set names a device,
 * the hook at which Saboteur acts and what it does. The fixture builds the scene, the test body
 * plays the gesture for that device, and ExpectRoutingRecovers() restores or replaces the event
 * system and clicks a button on another canvas. Objects that may vanish are held through Ref and
 * looked up again before use. Two separate tests switch the event system off during a click and a
 * drag and compare the exact events that EventLog receives.
 */
#include "UiFixture.h"

#include "engine/core/World.h"
#include "engine/ui/EventInterfaces.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

// A handler may switch off or destroy the event system that is calling it, the object it
// handles, or that object's canvas, at any step of a gesture. Routing must stop or go on
// without touching anything freed, and leave no control stuck in a state.

namespace {

using engine::Button;
using engine::NullInput;
using engine::Rect;

// The values index the table in HookName(), so both lists must keep the same order and length.
enum class Hook {
  Enter,
  Down,
  PotentialDrag,
  BeginDrag,
  Drag,
  Up,
  Click,
  EndDrag,
  Scroll,
  Exit,
  Select,
  Deselect,
  Submit,
  Move
};
// The values index the table in ActName(), and ALL_ACTS decides which of them are run. A new act
// needs an entry in all three places.
enum class Act {
  DeactivateSystemObject,
  DisableSystem,
  DestroySystemNow,
  DestroySystem,
  DeactivateTarget,
  DestroyTarget,
  DestroyTargetNow,
  DeactivateCanvas,
  DestroyCanvas,
  DestroyCanvasNow
};
enum class Device { Mouse, Touch, Keys };

// The cast does no range check, so an enumerator without a matching string would read past the end
// of the table. The same holds for ActName() and DeviceName(). The results become parts of test
// names, which GoogleTest limits to letters, digits and underscores.
const char* HookName(Hook h) {
  static const char* names[] = {"Enter",  "Down",     "PotentialDrag", "BeginDrag", "Drag",
                                "Up",     "Click",    "EndDrag",       "Scroll",    "Exit",
                                "Select", "Deselect", "Submit",        "Move"};
  return names[static_cast<int>(h)];
}
const char* ActName(Act a) {
  static const char* names[] = {"DeactivateSystemObject", "DisableSystem",    "DestroySystemNow",
                                "DestroySystem",          "DeactivateTarget", "DestroyTarget",
                                "DestroyTargetNow",       "DeactivateCanvas", "DestroyCanvas",
                                "DestroyCanvasNow"};
  return names[static_cast<int>(a)];
}
const char* DeviceName(Device d) {
  static const char* names[] = {"Mouse", "Touch", "Keys"};
  return names[static_cast<int>(d)];
}

// Does one harmful thing the first time its hook is reached, as the last thing it does.
class Saboteur : public engine::Behaviour,
                 public engine::IPointerEnterHandler,
                 public engine::IPointerExitHandler,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerClickHandler,
                 public engine::IInitializePotentialDragHandler,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler,
                 public engine::IScrollHandler,
                 public engine::ISelectHandler,
                 public engine::IDeselectHandler,
                 public engine::ISubmitHandler,
                 public engine::IMoveHandler {
 public:
  // The system and canvas are kept as Ref, not as raw pointers, because they can be destroyed
  // while this component still exists.
  Saboteur(Hook hook, Act act, engine::GameObject* system, engine::GameObject* canvas)
      : _hook(hook), _act(act), _system(system), _canvas(canvas) {}

  void OnPointerEnter(engine::PointerEventData&) override { Reached(Hook::Enter); }
  void OnPointerExit(engine::PointerEventData&) override { Reached(Hook::Exit); }
  void OnPointerDown(engine::PointerEventData&) override { Reached(Hook::Down); }
  void OnPointerUp(engine::PointerEventData&) override { Reached(Hook::Up); }
  void OnPointerClick(engine::PointerEventData&) override { Reached(Hook::Click); }
  void OnInitializePotentialDrag(engine::PointerEventData&) override {
    Reached(Hook::PotentialDrag);
  }
  void OnBeginDrag(engine::PointerEventData&) override { Reached(Hook::BeginDrag); }
  void OnDrag(engine::PointerEventData&) override { Reached(Hook::Drag); }
  void OnEndDrag(engine::PointerEventData&) override { Reached(Hook::EndDrag); }
  void OnScroll(engine::PointerEventData&) override { Reached(Hook::Scroll); }
  void OnSelect(engine::BaseEventData&) override { Reached(Hook::Select); }
  void OnDeselect(engine::BaseEventData&) override { Reached(Hook::Deselect); }
  void OnSubmit(engine::BaseEventData&) override { Reached(Hook::Submit); }
  void OnMove(engine::AxisEventData&) override { Reached(Hook::Move); }

  // Static, because the component may be destroyed by its own act and the test still has to read
  // the count afterwards. The fixture's constructor resets it for each case.
  static inline int acted = 0;

 private:
  void Reached(Hook hook) {
    if (hook != _hook || _done) return;
    // Both marks are set before the act. The act can lead to more events on this object, which
    // must not trigger it a second time, and it can free this component, after which no member may
    // be written.
    _done = true;
    ++acted;
    // The pointers are copied to locals first, so the switch does not have to read the object
    // again once an act has begun.
    engine::GameObject* target = gameObject();
    engine::GameObject* system = _system.get();
    engine::GameObject* canvas = _canvas.get();
    switch (_act) {
      case Act::DeactivateSystemObject:
        system->SetActive(false);
        break;
      case Act::DisableSystem:
        // This turns off only the component and leaves its object active, unlike
        // DeactivateSystemObject, which switches off the whole object.
        system->GetComponent<engine::EventSystem>()->SetEnabled(false);
        break;
      case Act::DestroySystemNow:
        engine::DestroyImmediate(system);
        break;
      case Act::DestroySystem:
        engine::Destroy(system);
        break;
      case Act::DeactivateTarget:
        target->SetActive(false);
        break;
      case Act::DestroyTarget:
        engine::Destroy(target);
        break;
      case Act::DestroyTargetNow:
        engine::DestroyImmediate(target);  // frees this handler too: nothing may follow
        break;
      case Act::DeactivateCanvas:
        canvas->SetActive(false);
        break;
      case Act::DestroyCanvas:
        engine::Destroy(canvas);
        break;
      case Act::DestroyCanvasNow:
        // If the target lies under this canvas, this frees the handler as well, so here too
        // nothing may follow.
        engine::DestroyImmediate(canvas);
        break;
    }
  }

  Hook _hook;
  Act _act;
  engine::Ref<engine::GameObject> _system;
  engine::Ref<engine::GameObject> _canvas;
  bool _done = false;
};

using Case = std::tuple<Device, Hook, Act>;

class RoutingSafetyTest : public ui_test::UiFixture, public testing::WithParamInterface<Case> {
 protected:
  // The three rectangles share a row with gaps between them, so the recovery click at RC's centre
  // (1000, 150) cannot land on the target or its neighbour.
  static constexpr Rect RT{100, 100, 200, 100};
  static constexpr Rect RB{500, 100, 200, 100};
  static constexpr Rect RC{900, 100, 200, 100};

  RoutingSafetyTest() {
    // The counter is shared by all cases in the process. Without this reset, the check for exactly
    // one act would fail from the second case on.
    Saboteur::acted = 0;
    _system = events->gameObject();
    target = Make<Button>("Target", RT);
    // Another canvas, so the recovery click has somewhere to land when the first one is gone.
    engine::Canvas* other = MakeCanvas("Other", 1);
    after = Make<Button>("After", RC, other->transform());
    after->onClick.AddListener([this] { ++_afterClicks; });
    Button* neighbour = Make<Button>("Neighbour", RB);
    // The explicit link fixes where a move from the target can lead, so the result does not hang
    // on how the buttons happen to lie.
    target->SetNavigation(
        engine::Navigation::ExplicitNavigation(nullptr, neighbour, nullptr, nullptr));
    const auto [device, hook, act] = GetParam();
    // The hook and act come from the test parameter, so this constructor works only for tests
    // declared with TEST_P.
    target->gameObject()->AddComponent<Saboteur>(hook, act, events->gameObject(),
                                                 canvas->gameObject());
    _target = target->gameObject();
  }

  // Passes through the ten hooks of the Mouse suite in one go. The first move brings Enter, the
  // press Down and PotentialDrag, the moves BeginDrag and Drag, the release Up, Click and EndDrag,
  // and the last steps Scroll and Exit. Steps after the act run on purpose, with whatever it has
  // left behind.
  void MouseGesture() {
    const auto c = RT.center();
    NullInput::MovePointer(c.x, c.y);
    Step();
    NullInput::PointerDown(c.x, c.y);
    Step();
    // From x 200 to 240 is far enough to begin a drag but still inside the target, which ends at
    // 300, so no exit comes early. The drag handler and the pressed button are on the same object,
    // and the click is still expected after the drag.
    NullInput::MovePointer(c.x + 40, c.y);
    Step();
    NullInput::MovePointer(c.x, c.y);
    Step();
    NullInput::PointerUp(c.x, c.y);
    Step();
    NullInput::Scroll(0, 1);
    Step();
    NullInput::MovePointer(1500, 900);
    Step();
  }

  // The same path with a finger, without scrolling. There is no move away at the end, because
  // lifting the finger is what brings the exit.
  void TouchGesture() {
    const auto c = RT.center();
    NullInput::TouchDown(7, c.x, c.y);
    Step();
    NullInput::TouchMove(7, c.x + 40, c.y);
    Step();
    NullInput::TouchMove(7, c.x, c.y);
    Step();
    NullInput::TouchUp(7, c.x, c.y);
    Step();
  }

  // Selecting the target brings Select, Return brings Submit and Down brings Move. Deselect comes
  // when the selection leaves the target, at the latest when it is cleared. The system is looked
  // up again before the second use because the act may have destroyed it in between.
  void KeyGesture() {
    if (engine::EventSystem* system = Current()) system->SetSelectedGameObject(_target.get());
    Step();
    TapKey(engine::Key::Return);
    TapKey(engine::Key::Down);
    if (engine::EventSystem* system = Current()) system->SetSelectedGameObject(nullptr);
    Step();
  }

  // Returns null once the system's object is gone. A system that is merely disabled is still
  // returned.
  engine::EventSystem* Current() {
    engine::GameObject* go = _system.get();
    return go ? go->GetComponent<engine::EventSystem>() : nullptr;
  }

  // Brings the event system back (or makes a new one) and checks that a click lands again.
  void ExpectRoutingRecovers() {
    if (engine::GameObject* go = _system.get()) {
      // Both switches are turned on without asking which act ran, since the object may be inactive
      // or only its component disabled.
      go->SetActive(true);
      go->GetComponent<engine::EventSystem>()->SetEnabled(true);
    } else {
      engine::GameObject::Create("EventSystem2")->AddComponent<engine::EventSystem>();
    }
    Step();
    // The After button is on the canvas that no act touches, so a missing click here points to the
    // routing and not to a lost target.
    Click(RC.center());
    EXPECT_EQ(_afterClicks, 1);
    // The raw target pointer may dangle by now, so the Ref is asked first and target is used only
    // if its object still exists and is active.
    if (engine::GameObject* t = _target.get(); t && t->activeInHierarchy()) {
      EXPECT_NE(target->currentSelectionState(), engine::SelectionState::Pressed)
          << "the pressed look must not outlive the gesture";
    }
  }

  // Raw pointers for use while the objects are known to exist. Whether the target is still there
  // must be asked of _target, which refers to the same button's object.
  Button* target = nullptr;
  Button* after = nullptr;
  engine::Ref<engine::GameObject> _system;
  engine::Ref<engine::GameObject> _target;
  int _afterClicks = 0;
};

TEST_P(RoutingSafetyTest, AHandlerThatPullsThingsAwayMidGestureHarmsNothing) {
  switch (std::get<0>(GetParam())) {
    case Device::Mouse:
      MouseGesture();
      break;
    case Device::Touch:
      TouchGesture();
      break;
    case Device::Keys:
      KeyGesture();
      break;
  }
  // Guards against an empty pass. If the gesture never reached the chosen hook, nothing would have
  // been pulled away and the checks below would prove nothing.
  EXPECT_EQ(Saboteur::acted, 1) << "the gesture reaches the hook";
  // Three more frames run on what is left, so that any pointer state still tied to a removed
  // object gets used before the recovery begins.
  Step(3);
  ExpectRoutingRecovers();
}

// Writes down every pointer event that reaches its object.
class EventLog : public engine::Behaviour,
                 public engine::IPointerEnterHandler,
                 public engine::IPointerExitHandler,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler {
 public:
  void OnPointerEnter(engine::PointerEventData&) override { seen.push_back("enter"); }
  void OnPointerExit(engine::PointerEventData&) override { seen.push_back("exit"); }
  void OnPointerDown(engine::PointerEventData&) override { seen.push_back("down"); }
  void OnPointerUp(engine::PointerEventData&) override { seen.push_back("up"); }
  void OnBeginDrag(engine::PointerEventData&) override { seen.push_back("begin"); }
  // Implemented but not written down. Drag events repeat with the movement, and the expected lists
  // should show only where a drag begins and ends.
  void OnDrag(engine::PointerEventData&) override {}
  void OnEndDrag(engine::PointerEventData&) override { seen.push_back("end"); }
  std::vector<std::string> seen;
};

// RoutingSafetyTest cannot serve here, since its constructor reads a test parameter that a plain
// TEST_F does not have.
class SwitchOffTest : public ui_test::UiFixture {};

// The screen's close button switches off the object that holds its event system.
TEST_F(SwitchOffTest, AClickThatSwitchesTheEventSystemOffEndsThePointerOnce) {
  Button* close = Make<Button>("Close", {100, 100, 200, 100});
  auto* log = close->gameObject()->AddComponent<EventLog>();
  engine::GameObject* system = events->gameObject();
  // The system goes off inside the click, while the release is still being handled. The pointer
  // must then be closed with one exit and without a second up.
  close->onClick.AddListener([system] { system->SetActive(false); });
  Click({200, 150});
  EXPECT_EQ(log->seen, (std::vector<std::string>{"enter", "down", "up", "exit"}));
  EXPECT_EQ(close->currentSelectionState(), engine::SelectionState::Normal);

  system->SetActive(true);
  Step();
  EXPECT_EQ(log->seen.back(), "enter") << "the pointer still over it enters afresh";
}

// Switched off mid-drag, the drag still ends and the press is let go.
TEST_F(SwitchOffTest, SwitchingOffMidDragEndsTheDragAndLetsThePressGo) {
  Button* handle = Make<Button>("Handle", {100, 100, 200, 100});
  auto* log = handle->gameObject()->AddComponent<EventLog>();
  NullInput::TouchDown(1, 200, 150);
  Step();
  // Moving from x 200 to 260 starts a drag but stays inside the handle, which ends at 300. The
  // exit in the list below therefore comes from the switch-off, not from the movement.
  NullInput::TouchMove(1, 260, 150);
  Step();
  EXPECT_EQ(handle->currentSelectionState(), engine::SelectionState::Pressed);
  events->SetEnabled(false);
  // No Step() lies between the switch-off and this check, so up, end and exit must be delivered
  // within SetEnabled(false) itself.
  EXPECT_EQ(log->seen, (std::vector<std::string>{"enter", "down", "begin", "up", "end", "exit"}));
  EXPECT_EQ(handle->currentSelectionState(), engine::SelectionState::Normal);
  // The finger lifts while nobody routes: nothing more reaches the handle.
  NullInput::TouchUp(1, 260, 150);
  Step();
  EXPECT_EQ(log->seen.size(), 6u);
}

// Shared by the three suites below, so an act added here is run at each of their hooks.
const Act ALL_ACTS[] = {Act::DeactivateSystemObject, Act::DisableSystem,    Act::DestroySystemNow,
                        Act::DestroySystem,          Act::DeactivateTarget, Act::DestroyTarget,
                        Act::DestroyTargetNow,       Act::DeactivateCanvas, Act::DestroyCanvas,
                        Act::DestroyCanvasNow};

// Builds names such as Touch_Drag_DestroyTarget. GoogleTest requires them to be unique within a
// suite, which holds because each combination of device, hook and act occurs once.
std::string CaseName(const testing::TestParamInfo<Case>& info) {
  const auto [device, hook, act] = info.param;
  return std::string(DeviceName(device)) + "_" + HookName(hook) + "_" + ActName(act);
}

// Ten hooks times ten acts give 100 cases. A hook may be listed only if MouseGesture() reaches it,
// or the check on Saboteur::acted fails.
INSTANTIATE_TEST_SUITE_P(Mouse, RoutingSafetyTest,
                         testing::Combine(testing::Values(Device::Mouse),
                                          testing::Values(Hook::Enter, Hook::Down,
                                                          Hook::PotentialDrag, Hook::BeginDrag,
                                                          Hook::Drag, Hook::Up, Hook::Click,
                                                          Hook::EndDrag, Hook::Scroll, Hook::Exit),
                                          testing::ValuesIn(ALL_ACTS)),
                         CaseName);
// Nine hooks give 90 cases. Scroll is left out because TouchGesture() sends none.
INSTANTIATE_TEST_SUITE_P(
    Touch, RoutingSafetyTest,
    testing::Combine(testing::Values(Device::Touch),
                     testing::Values(Hook::Enter, Hook::Down, Hook::PotentialDrag, Hook::BeginDrag,
                                     Hook::Drag, Hook::Up, Hook::Click, Hook::EndDrag, Hook::Exit),
                     testing::ValuesIn(ALL_ACTS)),
    CaseName);
// Four hooks give 40 cases, limited to the selection and key events that KeyGesture() causes.
INSTANTIATE_TEST_SUITE_P(Keys, RoutingSafetyTest,
                         testing::Combine(testing::Values(Device::Keys),
                                          testing::Values(Hook::Select, Hook::Submit, Hook::Move,
                                                          Hook::Deselect),
                                          testing::ValuesIn(ALL_ACTS)),
                         CaseName);

}  // namespace
