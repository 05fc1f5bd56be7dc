/*
 * Feeds keys, pad buttons and stick values into the null input backend, runs frames with Step, and
 * checks where the event system sends moves, submits and cancels. A move goes to the selected
 * object, whose navigation settings choose the next selection; a submit clicks the selected
 * button; a cancel climbs from the selection through its parents and falls back to the event
 * system's own object. Input set between frames is seen at the next Step, so each press needs a
 * frame before its effect is read. The small behaviours defined here record what reaches them or
 * act from inside a callback.
 */
#include "UiFixture.h"

#include "engine/input/Input.h"
#include "engine/render/CanvasGroup.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/ExecuteEvents.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Button;
using engine::GamepadAxis;
using engine::GamepadButton;
using engine::Key;
using engine::Navigation;
using engine::NullInput;
using engine::Rect;

// Records every select and deselect notification it receives, and every move.
class Recorder : public engine::Behaviour,
                 public engine::ISelectHandler,
                 public engine::IDeselectHandler,
                 public engine::IMoveHandler {
 public:
  // The log is borrowed, not owned. Several recorders can share one vector, which then shows the
  // order of calls across components and objects.
  explicit Recorder(std::vector<std::string>* log, std::string tag)
      : _log(log), _tag(std::move(tag)) {}
  void OnSelect(engine::BaseEventData&) override { _log->push_back(_tag + " select"); }
  void OnDeselect(engine::BaseEventData&) override { _log->push_back(_tag + " deselect"); }
  // Unscaled time is stored so that the gaps between moves can be compared in real seconds,
  // whatever the time scale is.
  void OnMove(engine::AxisEventData&) override { moves.push_back(engine::Time::unscaledTime()); }
  std::vector<double> moves;

 private:
  std::vector<std::string>* _log;
  std::string _tag;
};

// Each test starts with A selected in the chain A, B, C. Left and right have no links, so a
// sideways key leaves the selection alone unless a test sets other navigation.
class NavigationTest : public ui_test::UiFixture {
 protected:
  // A column of three buttons, top to bottom, linked explicitly.
  void SetUp() override {
    // The y axis points up, so the button at 800 is the top one and the one at 400 the bottom one.
    a = Make<Button>("A", {100, 800, 200, 80});
    b = Make<Button>("B", {100, 600, 200, 80});
    c = Make<Button>("C", {100, 400, 200, 80});
    // The first argument is the neighbour above and the second the one below; nullptr marks an end
    // of the chain.
    a->SetNavigation(Navigation::ExplicitNavigation(nullptr, b, nullptr, nullptr));
    b->SetNavigation(Navigation::ExplicitNavigation(a, c, nullptr, nullptr));
    c->SetNavigation(Navigation::ExplicitNavigation(b, nullptr, nullptr, nullptr));
    // Moves start from the selection, so without this line a direction key would have nothing to
    // move from.
    events->SetSelectedGameObject(a->gameObject());
  }
  engine::GameObject* selected() const { return events->currentSelectedGameObject(); }

  Button* a = nullptr;
  Button* b = nullptr;
  Button* c = nullptr;
};

// TapKey also runs a frame with the key up, so each tap counts as a new press and moves at once
// instead of waiting for the repeat delay. S is a second key for down.
TEST_F(NavigationTest, DirectionKeysFollowExplicitNavigation) {
  TapKey(Key::Down);
  EXPECT_EQ(selected(), b->gameObject());
  TapKey(Key::S);
  EXPECT_EQ(selected(), c->gameObject());
  TapKey(Key::Down);
  EXPECT_EQ(selected(), c->gameObject()) << "no neighbour: the selection stays";
  TapKey(Key::Up);
  EXPECT_EQ(selected(), b->gameObject());
  TapKey(Key::Left);
  EXPECT_EQ(selected(), b->gameObject());
}

TEST_F(NavigationTest, GamepadDpadAndStickNavigate) {
  const int pad = NullInput::ConnectGamepad();
  NullInput::PressGamepadButton(pad, GamepadButton::DPadDown);
  Step();
  // The pad button is let go before the stick is used, so the stick's push is a new press and not
  // the continuation of a held direction.
  NullInput::ReleaseGamepadButton(pad, GamepadButton::DPadDown);
  Step();
  EXPECT_EQ(selected(), b->gameObject());
  // A negative LeftY means down, which takes the selection from B to C.
  NullInput::SetGamepadAxis(pad, GamepadAxis::LeftY, -0.9f);
  Step();
  // If 0.3 counted as a push it would point up and bring the selection back to B.
  NullInput::SetGamepadAxis(pad, GamepadAxis::LeftY, 0.3f);  // inside the move threshold
  Step();
  EXPECT_EQ(selected(), c->gameObject());
}

// Four ways to make a target unusable must give the same result: the walk follows the unusable
// button's own down link and lands on C.
TEST_F(NavigationTest, UnusableTargetsArePassedOver) {
  struct Case {
    const char* name;
    void (*disable)(Button*);
  } cases[] = {
      {"not interactable", [](Button* x) { x->SetInteractable(false); }},
      {"object inactive", [](Button* x) { x->gameObject()->SetActive(false); }},
      {"component disabled", [](Button* x) { x->SetEnabled(false); }},
      {"canvas group not interactable",
       [](Button* x) {
         x->gameObject()->AddComponent<engine::CanvasGroup>()->SetInteractable(false);
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // A new middle button is made for each case because the one before it stays disabled. It
    // shares B's rectangle, which does not matter here since explicit links ignore position.
    Button* middle = Make<Button>(std::string("Middle ") + k.name, {100, 600, 200, 80});
    a->SetNavigation(Navigation::ExplicitNavigation(nullptr, middle, nullptr, nullptr));
    middle->SetNavigation(Navigation::ExplicitNavigation(a, c, nullptr, nullptr));
    // The case before this one ended on C, so the selection has to go back to A.
    events->SetSelectedGameObject(a->gameObject());
    k.disable(middle);
    TapKey(Key::Down);
    EXPECT_EQ(selected(), c->gameObject());
  }
}

// From A the walk meets B, then C, then B again, and none of them is usable. It has to notice the
// loop and stop, or the frame would never end.
TEST_F(NavigationTest, ARingOfUnusableTargetsEndsWithoutAMove) {
  b->SetInteractable(false);
  c->SetInteractable(false);
  // C normally has no link below it; pointing it at B closes the ring.
  c->SetNavigation(Navigation::ExplicitNavigation(nullptr, b, nullptr, nullptr));
  TapKey(Key::Down);
  EXPECT_EQ(selected(), a->gameObject());
}

// The first move comes with the press, the second 0.5 s later, and the rest 0.1 s apart. Sixty
// frames reach from 0 to just under 1.0 s after the first move, so a seventh move at 1.0 s falls
// outside and six are counted.
TEST_F(NavigationTest, HeldDirectionMovesAtOnceThenAfterTheDelayThenAtTheRepeatRate) {
  std::vector<std::string> log;
  auto* recorder = a->gameObject()->AddComponent<Recorder>(&log, "A");
  // With A's links in place the first move would select B, and the later ones would no longer
  // reach this recorder.
  a->SetNavigation(Navigation{Navigation::Mode::None});  // stay put; just count moves
  NullInput::PressKey(Key::Down);
  Step(60);  // one second
  NullInput::ReleaseKey(Key::Down);
  Step();
  ASSERT_EQ(recorder->moves.size(), 6u);
  const double start = recorder->moves[0];
  const double expected[] = {0.0, 0.5, 0.6, 0.7, 0.8, 0.9};
  // Moves can land only on frames, so each time may be off by up to one frame.
  for (size_t i = 0; i < 6; ++i)
    EXPECT_NEAR(recorder->moves[i] - start, expected[i], FRAME + 1e-6) << "move " << i;

  NullInput::PressKey(Key::Down);
  Step();
  EXPECT_EQ(recorder->moves.size(), 7u) << "a new press moves at once";
  // Down is released and Up pressed with no frame between them, so the change of direction alone
  // has to restart the timing.
  NullInput::ReleaseKey(Key::Down);
  NullInput::PressKey(Key::Up);
  Step();
  EXPECT_EQ(recorder->moves.size(), 8u) << "a new direction moves at once";
}

// With a time scale of 0 game time stands still, yet the repeat delay must still run out.
// Thirty-one frames are about 0.52 s, past the 0.5 s delay and short of the next repeat at 0.6 s.
TEST_F(NavigationTest, RepeatRunsOnRealTimeWhileTheGameIsPaused) {
  engine::Time::SetTimeScale(0);
  NullInput::PressKey(Key::Down);
  Step();
  EXPECT_EQ(selected(), b->gameObject());
  Step(31);
  EXPECT_EQ(selected(), c->gameObject());
  engine::Time::SetTimeScale(1);
}

// These buttons get no links, so their neighbours are found by position. Mid sits 20 pixels higher
// than Left and still counts as being to its right.
TEST_F(NavigationTest, AutomaticNavigationPicksTheNearestControlInTheDirection) {
  Button* left = Make<Button>("Left", {400, 100, 100, 100});
  Button* mid = Make<Button>("Mid", {700, 120, 100, 100});
  Button* far = Make<Button>("Far", {1000, 100, 100, 100});
  Button* above = Make<Button>("Above", {700, 700, 100, 100});
  EXPECT_EQ(left->FindSelectableOnRight(), mid);
  EXPECT_EQ(mid->FindSelectableOnRight(), far);
  EXPECT_EQ(mid->FindSelectableOnLeft(), left);
  EXPECT_EQ(mid->FindSelectableOnUp(), above);
  // With Mid unusable the search goes past it to Far, which is the next control on that side.
  mid->SetInteractable(false);
  EXPECT_EQ(left->FindSelectableOnRight(), far);
  // In horizontal mode a search upwards gives nullptr even though Above lies higher on the screen.
  // Going left still works, and skips Mid, which is still not interactable.
  Navigation horizontalOnly;
  horizontalOnly.mode = Navigation::Mode::Horizontal;
  far->SetNavigation(horizontalOnly);
  EXPECT_EQ(far->FindSelectableOnUp(), nullptr);
  EXPECT_EQ(far->FindSelectableOnLeft(), left);
}

TEST_F(NavigationTest, NothingSelectedMeansNoMoveAndNoSubmit) {
  int clicks = 0;
  a->onClick.AddListener([&] { ++clicks; });
  events->SetSelectedGameObject(nullptr);
  TapKey(Key::Down);
  TapKey(Key::Return);
  EXPECT_EQ(selected(), nullptr);
  EXPECT_EQ(clicks, 0);
}

// Return, keypad Enter, Select and the pad's A button give one click each, four in all, and they
// go to A because it holds the selection.
TEST_F(NavigationTest, SubmitClicksTheSelectedButtonForEverySource) {
  int clicksA = 0, clicksB = 0;
  a->onClick.AddListener([&] { ++clicksA; });
  b->onClick.AddListener([&] { ++clicksB; });
  const int pad = NullInput::ConnectGamepad();
  TapKey(Key::Return);
  TapKey(Key::KeypadEnter);
  TapKey(Key::Select);
  NullInput::PressGamepadButton(pad, GamepadButton::A);
  Step();
  NullInput::ReleaseGamepadButton(pad, GamepadButton::A);
  Step();
  EXPECT_EQ(clicksA, 4);
  EXPECT_EQ(clicksB, 0);

  a->SetInteractable(false);
  EXPECT_EQ(selected(), nullptr) << "a control that cannot be used gives up the selection";
  // A is selected again by hand, so the missing click is down to the button's own state and not to
  // an empty selection.
  events->SetSelectedGameObject(a->gameObject());
  TapKey(Key::Return);
  EXPECT_EQ(clicksA, 4) << "a non-interactable button does not click";

  events->SetSelectedGameObject(b->gameObject());
  b->gameObject()->SetActive(false);
  TapKey(Key::Return);
  EXPECT_EQ(clicksB, 0) << "an inactive selection receives nothing";
}

TEST_F(NavigationTest, SubmitShowsThePressedStateBriefly) {
  engine::ColorBlock colors = a->colors();
  // Make sets the fade to zero. A fade of 0.1 s is about six frames, so the pressed state can be
  // seen after one frame and is over after ten more.
  colors.fadeDuration = 0.1f;
  a->SetColors(colors);
  NullInput::PressKey(Key::Return);
  Step();
  EXPECT_EQ(a->currentSelectionState(), engine::SelectionState::Pressed);
  NullInput::ReleaseKey(Key::Return);
  Step(10);
  EXPECT_EQ(a->currentSelectionState(), engine::SelectionState::Selected);
}

// The old object hears the deselect before the new one hears the select, and handlers on one
// object are called in the order they were added. The disabled recorder is left out.
TEST_F(NavigationTest, SelectAndDeselectReachEveryImplementingComponent) {
  std::vector<std::string> log;
  a->gameObject()->AddComponent<Recorder>(&log, "A1");
  a->gameObject()->AddComponent<Recorder>(&log, "A2");
  a->gameObject()->AddComponent<Recorder>(&log, "Aoff")->SetEnabled(false);
  b->gameObject()->AddComponent<Recorder>(&log, "B1");
  b->gameObject()->AddComponent<Recorder>(&log, "B2");

  events->SetSelectedGameObject(b->gameObject());
  EXPECT_EQ(log,
            (std::vector<std::string>{"A1 deselect", "A2 deselect", "B1 select", "B2 select"}));
  EXPECT_EQ(a->currentSelectionState(), engine::SelectionState::Normal);
  EXPECT_EQ(b->currentSelectionState(), engine::SelectionState::Selected);

  log.clear();
  events->SetSelectedGameObject(b->gameObject());
  EXPECT_TRUE(log.empty()) << "selecting the selected object again notifies nobody";

  // The game's own "select and notify again" goes through ExecuteEvents.
  engine::BaseEventData data(events);
  engine::ExecuteEvents::Execute<engine::ISelectHandler>(
      b->gameObject(), [&](engine::ISelectHandler& h) { h.OnSelect(data); });
  EXPECT_EQ(log, (std::vector<std::string>{"B1 select", "B2 select"}));
}

// Tries to select another object from inside its own select callback, while the event system is
// still in the middle of a change.
class Reselector : public engine::Behaviour, public engine::ISelectHandler {
 public:
  explicit Reselector(engine::GameObject* other) : _other(other) {}
  void OnSelect(engine::BaseEventData& e) override {
    e.eventSystem()->SetSelectedGameObject(_other.get());
  }

 private:
  engine::Ref<engine::GameObject> _other;
};

// The inner call is dropped with one warning and the outer one completes, so C stays selected and
// A does not take over.
TEST_F(NavigationTest, SelectingFromASelectHandlerIsRefused) {
  testing_support::LogCapture capture;
  c->gameObject()->AddComponent<Reselector>(a->gameObject());
  events->SetSelectedGameObject(c->gameObject());
  EXPECT_EQ(selected(), c->gameObject());
  EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "selection is already changing"), 1);
}

TEST_F(NavigationTest, OnlyTheCurrentEventSystemRoutesInputAndEachKeepsItsSelection) {
  // A newly made event system becomes the current one, and input goes to it from then on.
  auto* second = engine::GameObject::Create("Second")->AddComponent<engine::EventSystem>();
  EXPECT_EQ(engine::EventSystem::Current(), second);
  second->SetSelectedGameObject(c->gameObject());
  TapKey(Key::Up);
  EXPECT_EQ(second->currentSelectedGameObject(), b->gameObject());
  EXPECT_EQ(events->currentSelectedGameObject(), a->gameObject())
      << "the other screen keeps its own";

  // Deactivating the newer system makes the older one current again. Its selection was A all
  // along, so Down takes it to B.
  second->gameObject()->SetActive(false);
  EXPECT_EQ(engine::EventSystem::Current(), events);
  TapKey(Key::Down);
  EXPECT_EQ(events->currentSelectedGameObject(), b->gameObject());
}

// Counts the cancel events that reach its object, and takes the back key when told to.
class CancelCounter : public engine::Behaviour, public engine::ICancelHandler {
 public:
  explicit CancelCounter(bool takes = true) : _takes(takes) {}
  void OnCancel(engine::BaseEventData&) override {
    ++count;
    // Using the key hides it from code that reads Input::backKeyDown later in the same frame.
    if (_takes) engine::Input::UseBackKey();
  }
  int count = 0;

 private:
  bool _takes;
};

// Reads Back in its Update, as the game's screen does to pause.
class BackInUpdate : public engine::Behaviour {
 public:
  int seen = 0;

 protected:
  // The bool adds 1 in a frame where Back is newly pressed and unused, otherwise 0.
  void Update() override { seen += engine::Input::backKeyDown(); }
};

// None of these counters takes the key, so each count shows routing alone. The event stops at the
// nearest object with a handler: the system's count stays at 1 once B or the panel has answered.
TEST_F(NavigationTest, BackGoesToTheSelectionOrItsParentsElseToTheEventSystemsObject) {
  engine::GameObject* panel = MakeRect("Panel", canvas->transform(), {0, 0, 1920, 1080});
  Button* inPanel = Make<Button>("InPanel", {100, 100, 200, 80}, panel->transform());
  auto* onPanel = panel->AddComponent<CancelCounter>(false);
  auto* onB = b->gameObject()->AddComponent<CancelCounter>(false);
  auto* onSystem = events->gameObject()->AddComponent<CancelCounter>(false);

  TapKey(Key::Escape);  // A has no handler above it
  EXPECT_EQ(onSystem->count, 1);
  events->SetSelectedGameObject(b->gameObject());
  TapKey(Key::Escape);
  events->SetSelectedGameObject(inPanel->gameObject());
  // The pad button is left down on purpose; the five frames that follow check that holding it
  // sends no further cancel.
  NullInput::PressGamepadButton(NullInput::ConnectGamepad(), GamepadButton::B);
  Step();
  EXPECT_EQ(onB->count, 1);
  EXPECT_EQ(onPanel->count, 1);
  EXPECT_EQ(onSystem->count, 1);
  Step(5);
  EXPECT_EQ(onPanel->count, 1) << "a held key is not pressed again";

  events->SetSendNavigationEvents(false);
  TapKey(Key::Escape);
  EXPECT_EQ(onPanel->count, 1);
}

// An overlay with its own event system is built after the screen under it, so the screen's
// Update runs first; the cancel step comes before every Update and lets the overlay win.
TEST_F(NavigationTest, AnOverlayThatTakesBackLeavesNothingForTheScreenUnderIt) {
  auto* screen = canvas->gameObject()->AddComponent<BackInUpdate>();
  engine::GameObject* overlay = engine::GameObject::Create("Overlay");
  // The overlay's event system becomes current and has no selection, so the cancel goes to its own
  // object, where the closer sits.
  overlay->AddComponent<engine::EventSystem>();
  auto* closer = overlay->AddComponent<CancelCounter>();
  TapKey(Key::Escape);
  EXPECT_EQ(closer->count, 1);
  EXPECT_EQ(screen->seen, 0);

  // The first event system is current again, and neither A nor that system's object handles
  // cancel. The key stays unused and the screen's Update sees it.
  overlay->SetActive(false);
  TapKey(Key::Escape);
  EXPECT_EQ(closer->count, 1);
  EXPECT_EQ(screen->seen, 1) << "with the overlay gone, Back reaches the screen again";
}

}  // namespace
