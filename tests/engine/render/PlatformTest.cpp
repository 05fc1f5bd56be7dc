/*
 * Checks the platform layer's contract with the engine: screen size and orientation, window
 * coordinates, and events passed on to listeners. The headless platform is driven by direct calls.
 * The SDL one gets a hidden window and hand-made events, sent either straight to HandleEvent or
 * through SDL's queue.
 */
#include "engine/platform/Screen.h"
#include "engine/platform/null/NullPlatform.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "support/EngineFixture.h"

#include <cstdlib>
#include <vector>

using namespace engine;

namespace {

class PlatformTest : public testing_support::EngineFixture {};

TEST_F(PlatformTest, NullPlatformEmulatesAScreen) {
  auto& platform = Engine().AddSystem<NullPlatform>(1024, 768);
  EXPECT_EQ(Platform::Current(), &platform);
  EXPECT_FALSE(platform.hasWindow());
  EXPECT_EQ(Screen::width(), 1024);
  EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeLeft);
  int w = 0, h = 0;
  platform.resized.AddListener([&](int nw, int nh) {
    w = nw;
    h = nh;
  });
  // Listeners get the new size, and the orientation follows from it: taller than wide reads as
  // portrait.
  platform.Resize(1080, 1920);
  EXPECT_EQ(w, 1080);
  EXPECT_EQ(h, 1920);
  EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
  platform.ToggleFullscreen();
  // The vertical axis is flipped against the current height: 1920 - 20 = 1900.
  EXPECT_TRUE(Screen::fullScreen());
  // Window points are top-down; screen points bottom-up.
  EXPECT_EQ(platform.WindowToScreenPoint({10, 20}), (Vec2{10, 1900}));
}

class SdlPlatformTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    WindowOptions options;
    options.width = 640;
    options.height = 360;
    options.hidden = true;
    options.offscreen = std::getenv("DISPLAY") == nullptr;
    auto window = SdlWindow::Open(options);
    // Skipping in SetUp keeps the test body from running, so the tests use _platform without a
    // null check.
    if (!window) GTEST_SKIP() << "no SDL video on this machine";
    _platform = &Engine().AddSystem<SdlPlatform>(std::move(window));
  }
  // Borrowed from the engine, which was handed the platform along with its window.
  SdlPlatform* _platform = nullptr;
};

TEST_F(SdlPlatformTest, QuitAndLifecycleEventsReachTheGame) {
  int focusLost = 0, background = 0, quits = 0;
  _platform->focusLost.AddListener([&] { ++focusLost; });
  _platform->enteredBackground.AddListener([&] { ++background; });
  _platform->quitRequested.AddListener([&] { ++quits; });
  std::vector<Uint32> seen;
  _platform->AddEventHandler([&](const SDL_Event& e) { seen.push_back(e.type); });

  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  _platform->HandleEvent(e);
  e.window.event = SDL_WINDOWEVENT_MINIMIZED;
  _platform->HandleEvent(e);
  e = {};
  e.type = SDL_APP_WILLENTERBACKGROUND;
  _platform->HandleEvent(e);
  EXPECT_EQ(focusLost, 1);
  // Minimising and the app's own background event both count, hence two.
  EXPECT_EQ(background, 2);
  EXPECT_FALSE(Engine().quitRequested());

  // A quit pushed through SDL's queue is read at the start of the frame.
  e = {};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  Step();
  EXPECT_EQ(quits, 1);
  EXPECT_TRUE(Engine().quitRequested());
  // Three events were handed over directly and one came through the queue. SDL may queue others of
  // its own, so this is a lower bound.
  EXPECT_GE(seen.size(), 4u);
}

TEST_F(SdlPlatformTest, ScreenFollowsTheDrawableAndHandlersCanBeRemoved) {
  EXPECT_TRUE(_platform->hasWindow());
  EXPECT_EQ(Screen::width(), 640);
  EXPECT_EQ(Screen::height(), 360);
  EXPECT_EQ(_platform->WindowToScreenPoint({0, 0}), (Vec2{0, 360}));
  int calls = 0;
  const int id = _platform->AddEventHandler([&](const SDL_Event&) { ++calls; });
  SDL_Event e{};
  e.type = SDL_USEREVENT;
  _platform->HandleEvent(e);
  _platform->RemoveEventHandler(id);
  _platform->HandleEvent(e);
  EXPECT_EQ(calls, 1);
}

}  // namespace
