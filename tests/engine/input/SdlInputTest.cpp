/*
 * Drives the SDL input backend end to end: the tests push raw SDL events into the queue, call
 * Step(), and read the outcome through the static Input facade. SetUp opens a hidden offscreen
 * window, hands it to the platform system and only then installs input with the SDL backend. Press
 * and release queries such as backKeyDown() are checked right after the Step() that takes in the
 * event, since a later step must no longer report the press.
 */
#include "engine/input/Input.h"
#include "engine/input/InputInstall.h"
#include "engine/platform/Screen.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "support/EngineFixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

using engine::Input;
using engine::Key;

// The SDL backend reached through the real event pump, with events pushed
// into SDL's queue as a device would.
class SdlInputTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    engine::WindowOptions options;
    options.offscreen = true;
    options.hidden = true;
    options.width = 640;
    options.height = 360;
    auto window = engine::SdlWindow::Open(options);
    // GTEST_SKIP returns from SetUp, so the test body never runs and `platform` stays null;
    // TearDown is still called.
    if (!window) GTEST_SKIP() << "no SDL video driver";
    platform = &Engine().AddSystem<engine::SdlPlatform>(std::move(window));
    engine::input::Install(Engine(), {.backend = engine::Backend::Sdl});
  }
  void TearDown() override {
    EngineFixture::TearDown();
    // Screen keeps its size and pixel ratio in static state, so both are put back for tests that
    // run after this one.
    engine::Screen::SetSize(engine::Screen::DESIGN_WIDTH, engine::Screen::DESIGN_HEIGHT);
    engine::Screen::SetPixelRatio(1);
  }

  static void PushKey(SDL_Scancode code, bool down, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = SDL_GetKeyFromScancode(code);
    e.key.keysym.mod = mod;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
  }

  // Held by the engine's systems; this is only a borrowed pointer, null when SetUp skipped.
  engine::SdlPlatform* platform = nullptr;
};

// On the SDL platform the input system's backend is SDL's devices.
TEST_F(SdlInputTest, TheInputSystemIsFedBySdl) {
  // Calling Install again on an engine that SetUp already equipped is how the test gets at the
  // input system.
  engine::InputSystem& input = engine::input::Install(Engine());
  EXPECT_STREQ(input.backend().name(), "sdl");
  EXPECT_TRUE(input.hasDevice());
}

TEST_F(SdlInputTest, KeysArriveByScancodeAndRepeatsAreIgnored) {
  PushKey(SDL_SCANCODE_AC_BACK, true);
  Step();
  EXPECT_TRUE(Input::backKeyDown());
  EXPECT_TRUE(Input::GetKey(Key::AndroidBack));

  SDL_Event repeat{};
  repeat.type = SDL_KEYDOWN;
  repeat.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
  // A nonzero repeat is how SDL marks a key-down that comes from holding the key.
  repeat.key.repeat = 1;
  SDL_PushEvent(&repeat);
  Step();
  EXPECT_FALSE(Input::backKeyDown()) << "auto-repeat is not a new press";

  PushKey(SDL_SCANCODE_AC_BACK, false);
  PushKey(SDL_SCANCODE_SELECT, true);
  Step();
  EXPECT_TRUE(Input::GetKeyUp(Key::AndroidBack));
  EXPECT_TRUE(Input::submitDown()) << "the remote's OK submits";
}

TEST_F(SdlInputTest, AltEnterTogglesFullscreenWithoutSubmitting) {
  PushKey(SDL_SCANCODE_RETURN, true, KMOD_LALT);
  Step();
  EXPECT_FALSE(Input::submitDown());
}

TEST_F(SdlInputTest, MouseAndFingersArriveInScreenPixels) {
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.state = SDL_PRESSED;
  down.button.x = 10;
  down.button.y = 20;
  SDL_PushEvent(&down);
  Step();
  ASSERT_TRUE(Input::pointerDown());
  const float ratio = engine::Screen::pixelRatio();
  EXPECT_FLOAT_EQ(Input::mousePosition().x, 10 * ratio);
  // SDL counts y down from the top, so with a height of 360 and a ratio of 1 the event's y of 20
  // becomes 340.
  EXPECT_FLOAT_EQ(Input::mousePosition().y,
                  static_cast<float>(engine::Screen::height()) - 20 * ratio)
      << "y grows upwards from the bottom edge";

  SDL_Event fromTouch = down;
  fromTouch.type = SDL_MOUSEBUTTONUP;
  // SDL_TOUCH_MOUSEID is the device id SDL gives to mouse events it synthesizes from touches.
  fromTouch.button.which = SDL_TOUCH_MOUSEID;
  SDL_PushEvent(&fromTouch);
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.touchId = 1;
  finger.tfinger.fingerId = 7;
  finger.tfinger.x = 0.25f;
  finger.tfinger.y = 0.75f;
  SDL_PushEvent(&finger);
  Step();
  EXPECT_TRUE(Input::pointerPressed()) << "a mouse event SDL made from a touch is dropped";
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 0.25f * engine::Screen::width());
  // Finger coordinates are fractions of the window with y running down, so 0.75 from the top
  // becomes 1 - 0.75 = 0.25 from the bottom.
  EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, 0.25f * engine::Screen::height());
}

TEST_F(SdlInputTest, ControllerEventsFromAnUnopenedPadAreIgnored) {
  SDL_Event button{};
  button.type = SDL_CONTROLLERBUTTONDOWN;
  // No controller was opened under this instance id, so the B press must neither act as back nor
  // raise the gamepad count.
  button.cbutton.which = 99;
  button.cbutton.button = SDL_CONTROLLER_BUTTON_B;
  SDL_PushEvent(&button);
  Step();
  EXPECT_FALSE(Input::backKeyDown());
  EXPECT_EQ(Input::gamepadCount(), 0);
}

}  // namespace
