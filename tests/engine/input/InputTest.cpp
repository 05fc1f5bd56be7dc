/*
 * Feeds made-up device events to NullInput and checks what game code then reads from Input. Events
 * are queued, and the next Step applies them at the start of its frame, so the tests inject, step
 * and only then read. Down and up are edges that hold for one frame, while held keys, buttons and
 * fingers persist until released. On top of the raw devices the tests cover the combined readings:
 * back, submit, the two axes and a pointer shared by mouse and touch.
 */
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputInstall.h"
#include "engine/input/null/NullInput.h"
#include "engine/platform/null/NullPlatform.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::Input;
using engine::Key;
using engine::NullInput;
using engine::TouchPhase;

class InputTest : public testing_support::EngineFixture {
 protected:
  InputTest() {
    Engine().AddSystem<engine::NullPlatform>();
    // The system is kept for what the tests ask of it directly, such as the gamepad events and
    // which pad is in use.
    input = &engine::input::Install(Engine());
  }
  engine::InputSystem* input = nullptr;
};

TEST_F(InputTest, KeyEdgesLastExactlyOneFrame) {
  // One press is followed over four frames: down and held, held only, up, then nothing.
  NullInput::PressKey(Key::Space);
  Step();
  EXPECT_TRUE(Input::GetKeyDown(Key::Space));
  EXPECT_TRUE(Input::GetKey(Key::Space));
  EXPECT_FALSE(Input::GetKeyUp(Key::Space));
  EXPECT_TRUE(Input::anyKeyDown());

  Step();
  EXPECT_FALSE(Input::GetKeyDown(Key::Space));
  EXPECT_TRUE(Input::GetKey(Key::Space));

  NullInput::ReleaseKey(Key::Space);
  Step();
  EXPECT_TRUE(Input::GetKeyUp(Key::Space));
  EXPECT_FALSE(Input::GetKey(Key::Space));

  Step();
  EXPECT_FALSE(Input::GetKeyUp(Key::Space));
  EXPECT_FALSE(Input::anyKeyDown());
}

TEST_F(InputTest, KeyTappedWithinOneFrameReadsDownAndUpButNotHeld) {
  // Press and release arrive in the same batch. Both edges are kept although the key ends up
  // released, so a quick tap is not lost between two frames.
  NullInput::TapKey(Key::A);
  Step();
  EXPECT_TRUE(Input::GetKeyDown(Key::A));
  EXPECT_TRUE(Input::GetKeyUp(Key::A));
  EXPECT_FALSE(Input::GetKey(Key::A));
}

TEST_F(InputTest, EventsQueuedDuringAFrameApplyAtTheNextFrameStart) {
  // A key reported mid-frame must not appear half-way through the frame.
  NullInput::PressKey(Key::Return);
  EXPECT_FALSE(Input::GetKey(Key::Return));
  Step();
  EXPECT_TRUE(Input::GetKey(Key::Return));
}

// Press and release are apart so that a test can hold the source over a frame. Both take a pad,
// which the key sources ignore, so keys and pad buttons fit one table.
struct SourceCase {
  const char* name;
  std::function<void(int pad)> press;
  std::function<void(int pad)> release;
};

std::vector<SourceCase> BackSources() {
  auto key = [](Key k) {
    return SourceCase{"", [k](int) { NullInput::PressKey(k); },
                      [k](int) { NullInput::ReleaseKey(k); }};
  };
  auto pad = [](GamepadButton b) {
    return SourceCase{"", [b](int p) { NullInput::PressGamepadButton(p, b); },
                      [b](int p) { NullInput::ReleaseGamepadButton(p, b); }};
  };
  std::vector<SourceCase> cases = {key(Key::Escape), key(Key::AndroidBack), pad(GamepadButton::B),
                                   pad(GamepadButton::Start)};
  // Matched to the cases by position, as the helpers leave the name empty. A new source needs its
  // name at the same place here, since the loop runs over the cases.
  const char* names[] = {"Escape", "AndroidBack", "GamepadB", "GamepadStart"};
  for (size_t i = 0; i < cases.size(); ++i) cases[i].name = names[i];
  return cases;
}

TEST_F(InputTest, BackKeyWentDownThisFrameForEverySource) {
  const int pad = NullInput::ConnectGamepad();
  Step();
  for (const SourceCase& c : BackSources()) {
    SCOPED_TRACE(c.name);
    c.press(pad);
    Step();
    EXPECT_TRUE(Input::backKeyDown());
    EXPECT_FALSE(Input::submitDown());
    // The source is still held, but the edge has passed; the release further down must not count
    // as a press either.
    Step();
    EXPECT_FALSE(Input::backKeyDown()) << "held is not down again";
    c.release(pad);
    Step();
    EXPECT_FALSE(Input::backKeyDown());
  }
}

// Reads Back in its Update, as a screen or an overlay does, and takes it when told to.
class BackReader : public engine::Behaviour {
 public:
  // Decides whether this reader uses up the press it sees or only looks at it.
  bool takes = false;
  // One entry per Update, so the index is the frame counted from the last clear.
  std::vector<bool> seen;

 protected:
  void Update() override {
    const bool down = Input::backKeyDown();
    // Recorded before the press is taken, so a reader that takes it still logs true for itself.
    seen.push_back(down);
    if (down && takes) {
      EXPECT_TRUE(Input::UseBackKey());
    }
  }
};

TEST_F(InputTest, AUsedBackKeyReadsUpForTheRestOfThatFrameOnly) {
  // Created before the screen, and the results below depend on its Update running first: a press
  // can only be hidden from those who read after it was taken.
  auto* overlay = engine::GameObject::Create("Overlay")->AddComponent<BackReader>();
  overlay->takes = true;
  auto* screen = engine::GameObject::Create("Screen")->AddComponent<BackReader>();
  Step();
  // Starts both lists at the frame of the first press.
  overlay->seen.clear();
  screen->seen.clear();

  NullInput::TapKey(Key::Escape);
  Step();
  // Reading after Step still belongs to the frame just run; it ends when the next one begins.
  EXPECT_FALSE(Input::backKeyDown()) << "used for the rest of the frame";
  EXPECT_FALSE(Input::UseBackKey()) << "nothing left to take";
  EXPECT_TRUE(Input::GetKeyDown(Key::Escape)) << "the raw key is untouched";
  overlay->takes = false;
  Step();
  // The next press counts again.
  NullInput::TapKey(Key::Escape);
  Step();
  // Three frames: a press that the overlay takes, a frame without a press, and a press it leaves
  // alone. The screen differs only in the first, where it reads after the overlay.
  EXPECT_EQ(overlay->seen, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(screen->seen, (std::vector<bool>{false, false, true}));
  EXPECT_TRUE(Input::backKeyDown());

  // Taking Back in a frame without a press leaves the next frame's press alone.
  Step();
  EXPECT_FALSE(Input::UseBackKey());
  NullInput::TapKey(Key::Escape);
  Step();
  EXPECT_TRUE(Input::backKeyDown());
}

TEST_F(InputTest, SubmitWentDownThisFrameForEverySource) {
  const int pad = NullInput::ConnectGamepad();
  Step();
  // Taps are enough here, since submit is an edge: the whole tap falls into one frame and must
  // still be seen.
  struct Case {
    const char* name;
    std::function<void()> press;
  } cases[] = {
      {"Return", [] { NullInput::TapKey(Key::Return); }},
      {"KeypadEnter", [] { NullInput::TapKey(Key::KeypadEnter); }},
      {"RemoteOk", [] { NullInput::TapKey(Key::Select); }},
      {"GamepadA",
       [pad] {
         // Press and release queued back to back, the pad's equivalent of TapKey.
         NullInput::PressGamepadButton(pad, GamepadButton::A);
         NullInput::ReleaseGamepadButton(pad, GamepadButton::A);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.press();
    Step();
    EXPECT_TRUE(Input::submitDown());
    EXPECT_FALSE(Input::backKeyDown());
    Step();
    EXPECT_FALSE(Input::submitDown());
  }
}

TEST_F(InputTest, VerticalAxisTakesTheStrongestSource) {
  const int pad = NullInput::ConnectGamepad();
  Step();
  // Sources are not added up: with Down at -1 and the stick at 0.6 the result is -1, not -0.4.
  // Opposite keys cancel to 0. The stick values fit a dead zone of 0.2 with the rest stretched to
  // the full range: 0.15 reads 0, 0.6 gives (0.6 - 0.2) / 0.8 = 0.5, and -1 stays -1.
  struct Case {
    const char* name;
    std::vector<Key> keys;
    std::vector<GamepadButton> buttons;
    float stickY;
    float expected;
  } cases[] = {
      {"nothing", {}, {}, 0.0f, 0.0f},
      {"up arrow", {Key::Up}, {}, 0.0f, 1.0f},
      {"W", {Key::W}, {}, 0.0f, 1.0f},
      {"down arrow", {Key::Down}, {}, 0.0f, -1.0f},
      {"S", {Key::S}, {}, 0.0f, -1.0f},
      {"up and down cancel", {Key::Up, Key::Down}, {}, 0.0f, 0.0f},
      {"d-pad down", {}, {GamepadButton::DPadDown}, 0.0f, -1.0f},
      {"stick inside the dead zone", {}, {}, 0.15f, 0.0f},
      {"stick past the dead zone is rescaled", {}, {}, 0.6f, 0.5f},
      {"stick fully back", {}, {}, -1.0f, -1.0f},
      {"key beats a weaker stick", {Key::Down}, {}, 0.6f, -1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (Key k : c.keys) NullInput::PressKey(k);
    for (GamepadButton b : c.buttons) NullInput::PressGamepadButton(pad, b);
    NullInput::SetGamepadAxis(pad, GamepadAxis::LeftY, c.stickY);
    Step();
    EXPECT_NEAR(Input::GetAxis("Vertical"), c.expected, 1e-5f);
    // Nothing pressed in this table may leak into the other axis.
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    // Everything goes back to neutral and a frame is run, so the next case starts from zero; the
    // check at the end of the loop confirms it.
    for (Key k : c.keys) NullInput::ReleaseKey(k);
    for (GamepadButton b : c.buttons) NullInput::ReleaseGamepadButton(pad, b);
    NullInput::SetGamepadAxis(pad, GamepadAxis::LeftY, 0);
    Step();
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
  }
}

TEST_F(InputTest, HorizontalAxisReadsArrowsLettersDpadAndStick) {
  const int pad = NullInput::ConnectGamepad();
  NullInput::PressKey(Key::A);
  Step();
  EXPECT_EQ(Input::GetAxis("Horizontal"), -1.0f);
  NullInput::ReleaseKey(Key::A);
  NullInput::PressGamepadButton(pad, GamepadButton::DPadRight);
  Step();
  EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);
  NullInput::ReleaseGamepadButton(pad, GamepadButton::DPadRight);
  NullInput::SetGamepadAxis(pad, GamepadAxis::LeftX, -0.6f);
  Step();
  // The stick keeps its sign through the rescaling, -0.6 giving -0.5. Keys and d-pad give exactly
  // 1 or -1, so they are compared without a tolerance.
  EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.5f, 1e-5f);
  EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

TEST_F(InputTest, ADirectionTappedWithinOneFrameMovesForThatFrameOnly) {
  NullInput::TapKey(Key::Left);
  Step();
  // The key is no longer held when the frame reads it, so the axis has to count a key that went
  // down in this frame as well.
  EXPECT_EQ(Input::GetAxis("Horizontal"), -1.0f);
  Step();
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

TEST_F(InputTest, UnknownAxisReadsZeroAndWarnsOnce) {
  testing_support::LogCapture log;
  EXPECT_EQ(Input::GetAxis("Sideways"), 0.0f);
  // Asked twice, warned once, so code that reads a misspelled axis in each frame does not flood
  // the log.
  EXPECT_EQ(Input::GetAxis("Sideways"), 0.0f);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "\"Sideways\""), 1);
}

TEST_F(InputTest, MousePointerInScreenPixels) {
  NullInput::MovePointer(100, 200);
  Step();
  EXPECT_EQ(Input::mousePosition(), engine::Vec2(100, 200));
  EXPECT_TRUE(Input::mousePresent());
  EXPECT_FALSE(Input::pointerPressed());

  // The press brings its own position, so the pointer gets there without a separate move.
  NullInput::PointerDown(110, 190);
  Step();
  EXPECT_TRUE(Input::pointerDown());
  EXPECT_TRUE(Input::pointerPressed());
  EXPECT_EQ(Input::pointerPosition(), engine::Vec2(110, 190));
  // A mouse press drives the pointer but is not listed as a touch.
  EXPECT_EQ(Input::touchCount(), 0);

  NullInput::PointerUp(120, 180);
  NullInput::Scroll(0, 2);
  Step();
  EXPECT_TRUE(Input::pointerUp());
  EXPECT_FALSE(Input::pointerPressed());
  EXPECT_EQ(Input::mouseScrollDelta(), engine::Vec2(0, 2));
  // Scrolling is an amount per frame: with no new event it falls back to zero.
  Step();
  EXPECT_EQ(Input::mouseScrollDelta(), engine::Vec2(0, 0));
  EXPECT_FALSE(Input::GetMouseButton(7)) << "an unknown button reads released";
}

TEST_F(InputTest, TouchPhasesAndThePrimaryFingerDrivesThePointer) {
  // 5 is the finger's id, while GetTouch takes a place in the list; the two are unrelated.
  NullInput::TouchDown(5, 300, 400);
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 5);
  EXPECT_TRUE(Input::pointerDown());
  EXPECT_EQ(Input::pointerPosition(), engine::Vec2(300, 400));
  EXPECT_FALSE(Input::mousePresent()) << "a finger is not a mouse";

  NullInput::TouchDown(6, 10, 10);  // a second finger leaves the pointer alone
  NullInput::TouchMove(5, 320, 390);
  Step();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // Measured from the previous frame's position: 320 - 300 = 20 and 390 - 400 = -10.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, engine::Vec2(20, -10));
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
  EXPECT_EQ(Input::pointerPosition(), engine::Vec2(320, 390));

  // No events in this frame, so a moved finger turns stationary and its delta clears.
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, engine::Vec2(0, 0));

  NullInput::TouchUp(5, 320, 390);
  Step();
  ASSERT_EQ(Input::touchCount(), 2) << "a lifted finger stays for its last frame";
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  // The pointer goes up with the finger that drove it, although finger 6 is still on the screen.
  EXPECT_TRUE(Input::pointerUp());

  NullInput::TouchCancel(6);
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  // Finger 5 has left the list, so finger 6 has moved from place 1 to place 0. Code that follows a
  // finger over several frames has to go by its id.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  Step();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(Input::GetTouch(3).fingerId, 0) << "out of range gives a default touch";
}

TEST_F(InputTest, TapWithinOneFrameIsPressedAndReleased) {
  NullInput::TouchDown(1, 50, 50);
  NullInput::TouchUp(1, 50, 50);
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  // A touch has a single phase, which cannot say that it both began and ended in this frame; these
  // two flags can.
  EXPECT_TRUE(Input::GetTouch(0).pressedThisFrame);
  EXPECT_TRUE(Input::GetTouch(0).releasedThisFrame);
  EXPECT_TRUE(Input::pointerDown());
  EXPECT_TRUE(Input::pointerUp());
}

TEST_F(InputTest, GamepadHotPlugAndLosingThePadInUse) {
  // One list for three kinds of event, so their order is checked along with their number.
  std::vector<std::string> events;
  input->gamepadConnected.AddListener([&](int id) { events.push_back("+" + std::to_string(id)); });
  input->gamepadDisconnected.AddListener(
      [&](int id) { events.push_back("-" + std::to_string(id)); });
  input->gamepadInUseDisconnected.AddListener(
      [&](int id) { events.push_back("lost" + std::to_string(id)); });

  const int first = NullInput::ConnectGamepad();
  const int second = NullInput::ConnectGamepad();
  Step();
  EXPECT_EQ(Input::gamepadCount(), 2);
  // Nobody has pressed anything yet, so the first pad connected counts as the one in use. A press
  // on another pad takes that role over, as the next frame shows.
  EXPECT_EQ(input->gamepadInUse(), first);

  NullInput::PressGamepadButton(second, GamepadButton::X);
  Step();
  EXPECT_EQ(input->gamepadInUse(), second);
  EXPECT_TRUE(Input::GetGamepadButtonDown(GamepadButton::X));
  // Asked for one given pad, the system does not answer with a button held on another.
  EXPECT_FALSE(input->GetGamepadButton(GamepadButton::X, first));

  NullInput::DisconnectGamepad(first);  // not the one in use
  Step();
  // X is still held when the pad goes. No release was sent, yet the button must not stay down.
  NullInput::DisconnectGamepad(second);
  Step();
  EXPECT_EQ(Input::gamepadCount(), 0);
  EXPECT_EQ(input->gamepadInUse(), -1);
  // Losing the idle pad reports a plain disconnect. Losing the one in use reports the same first
  // and then the extra event.
  const std::vector<std::string> expected = {
      "+" + std::to_string(first), "+" + std::to_string(second), "-" + std::to_string(first),
      "-" + std::to_string(second), "lost" + std::to_string(second)};
  EXPECT_EQ(events, expected);
  EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::X)) << "a gone pad holds nothing";
}

TEST_F(InputTest, InputFromAnUnknownPadIsIgnored) {
  // No pad was connected in this test, so the id matches nothing and neither the button nor the
  // axis may get through.
  NullInput::PressGamepadButton(12345, GamepadButton::A);
  NullInput::SetGamepadAxis(12345, GamepadAxis::LeftY, 1);
  Step();
  EXPECT_FALSE(Input::submitDown());
  EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

TEST_F(InputTest, LosingFocusReleasesEverythingHeld) {
  const int pad = NullInput::ConnectGamepad();
  // One thing held on each kind of device, as a window without focus may never be told of their
  // release.
  NullInput::PressKey(Key::Down);
  NullInput::PointerDown(5, 5);
  NullInput::TouchDown(2, 9, 9);
  NullInput::PressGamepadButton(pad, GamepadButton::DPadUp);
  Step();
  NullInput::LoseFocus();
  Step();
  EXPECT_FALSE(Input::GetKey(Key::Down));
  // The loss reads like a normal release, with an up edge for keys and pad buttons. The finger is
  // cancelled rather than ended, so it need not be taken for a finished tap.
  EXPECT_TRUE(Input::GetKeyUp(Key::Down));
  EXPECT_FALSE(Input::pointerPressed());
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_TRUE(Input::GetGamepadButtonUp(GamepadButton::DPadUp));
  EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

TEST(InputWithoutSystem, ReadsNeutralAndInjectionWarns) {
  testing_support::LogCapture log;
  // An engine made by hand instead of by the fixture, because nothing may install an input system
  // in it.
  engine::Engine engine(std::make_unique<engine::ManualClock>());
  // With no system there is no queue to put this in: it is dropped with the warning checked at the
  // end, and the reads below give neutral values.
  NullInput::PressKey(Key::Escape);
  engine.StepFrame(0.016);
  EXPECT_FALSE(Input::backKeyDown());
  EXPECT_FALSE(Input::UseBackKey());
  EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_TRUE(log.Contains("no input system is installed"));
}

}  // namespace
