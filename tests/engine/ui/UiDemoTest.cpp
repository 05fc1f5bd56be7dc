/*
 * Builds the app's UI demo inside the test engine and uses it as a player would, by remote keys
 * and pointer. The renderer, the input and the event system driver are installed before the demo
 * is built, and a frame runs before anything is read. Results are taken from the name of the
 * selected object, the text of the Status object and the renderer's draw list; the last test
 * renders through SDL and saves a picture.
 */
#include "app/demos/UiDemo.h"
#include "engine/core/World.h"
#include "engine/input/InputInstall.h"
#include "engine/input/null/NullInput.h"
#include "engine/render/RenderInstall.h"
#include "engine/render/Text.h"
#include "engine/render/null/NullRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using engine::Key;
using engine::NullInput;

// The helpers look objects up in the running world, so they may be called only after BuildUiDemo.
class UiDemoTest : public testing_support::EngineFixture {
 protected:
  void Tap(Key k) {
    NullInput::PressKey(k);
    Step();
    NullInput::ReleaseKey(k);
    Step();
  }
  std::string selectedName() const {
    engine::GameObject* s = engine::EventSystem::Current()->currentSelectedGameObject();
    // With no selection the name is an empty string, so a failed comparison prints instead of
    // crashing.
    return s ? s->name() : "";
  }
  std::string status() const {
    return engine::World::Current().Find("Status")->GetComponent<engine::Text>()->text();
  }
};

TEST_F(UiDemoTest, EveryControlIsReachableWithTheRemote) {
  engine::render::Install(Engine());
  engine::input::Install(Engine());
  Engine().AddSystem<engine::EventSystemDriver>();
  app::BuildUiDemo();
  Step();
  EXPECT_EQ(selectedName(), "Play");
  Tap(Key::Return);
  EXPECT_EQ(status(), "Play pressed 1 times");

  Tap(Key::Down);
  EXPECT_EQ(selectedName(), "Subtitles") << "the disabled button is passed over";
  Tap(Key::Select);
  EXPECT_EQ(status(), "Subtitles off");
  Tap(Key::Down);
  EXPECT_EQ(selectedName(), "Volume");
  // On the slider Right changes the value and keeps the selection; on the Hold button below it the
  // same key crosses over to the list.
  Tap(Key::Right);
  EXPECT_FLOAT_EQ(World().Find("Volume")->GetComponent<engine::Slider>()->value(), 51);
  Tap(Key::Down);
  EXPECT_EQ(selectedName(), "Hold");
  Tap(Key::Right);
  EXPECT_EQ(selectedName(), "Row 1");
  // Eleven steps lead from Row 1 to Row 12.
  for (int i = 0; i < 11; ++i) Tap(Key::Down);
  EXPECT_EQ(selectedName(), "Row 12");
  Tap(Key::Right);
  EXPECT_EQ(selectedName(), "Scrollbar");
  NullInput::PressKey(Key::Escape);
  Step();
  EXPECT_EQ(status(), "Back pressed: one level back");
}

TEST_F(UiDemoTest, RowsScrolledOutOfTheListNeitherDrawNorTakeThePointer) {
  // The cast relies on Install choosing the null backend when it is given no options.
  auto& null = static_cast<engine::NullRenderer&>(engine::render::Install(Engine()).backend());
  engine::input::Install(Engine());
  Engine().AddSystem<engine::EventSystemDriver>();
  app::BuildUiDemo();
  Step();
  // The list spans y 180 to 840 on the screen; the rows below it start under y 180.
  const engine::Rect list{960, 180, 700, 660};
  // Looks in the draw list anew at each call, so it shows the rows as of the latest frame.
  auto drawn = [&](const std::string& row) { return null.drawList().FindByName(row); };
  ASSERT_FALSE(drawn("Row 1").empty());
  EXPECT_TRUE(drawn("Row 1")[0]->clipped);
  EXPECT_EQ(drawn("Row 1")[0]->clipRect, list);
  const auto across = drawn("Row 7");
  ASSERT_FALSE(across.empty()) << "the row on the list's lower edge shows its upper part";
  // The row reaches below y 180, but its drawn rectangle is already cut at the list's edge.
  EXPECT_GE(across[0]->screenRect.yMin(), list.yMin());
  EXPECT_TRUE(drawn("Row 8").empty());

  // Where row 8 lies, below the list, a press reaches nothing.
  NullInput::PointerDown(1300, 80);
  Step();
  NullInput::PointerUp(1300, 80);
  Step();
  EXPECT_EQ(status(), "Ready");

  // Scrolled to the end with the remote, the last rows show and the first ones go.
  engine::EventSystem::Current()->SetSelectedGameObject(World().Find("Row 12"));
  Step();
  EXPECT_FALSE(drawn("Row 12").empty());
  EXPECT_TRUE(drawn("Row 1").empty());
}

TEST_F(UiDemoTest, ScreenshotThroughTheSdlRenderer) {
  engine::WindowOptions window;
  window.width = 1920;
  window.height = 1080;
  window.hidden = true;
  window.offscreen = true;
  // Where SDL gives no rendering device the test is skipped, not failed.
  if (!engine::render::Install(Engine(), {.backend = engine::Backend::Sdl, .window = window})
           .hasDevice())
    GTEST_SKIP() << "no SDL renderer";
  engine::input::Install(Engine(), {.backend = engine::Backend::Sdl});
  Engine().AddSystem<engine::EventSystemDriver>();
  app::BuildUiDemo();
  Step(3);
  // When the variable is set the picture is written to that path and kept; otherwise it goes to
  // the temporary directory and is removed at the end.
  const char* wanted = std::getenv("GRIMSEW_UI_DEMO_PNG");
  const std::filesystem::path path =
      wanted ? std::filesystem::path(wanted)
             : std::filesystem::temp_directory_path() / "grimsew-ui-demo-test.png";
  ASSERT_TRUE(engine::render::SaveScreenshot(path.string()));
  EXPECT_GT(std::filesystem::file_size(path), 1000u);
  if (!wanted) std::filesystem::remove(path);
}

}  // namespace
