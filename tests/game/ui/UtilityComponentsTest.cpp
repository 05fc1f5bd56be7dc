/*
 * Drives small interface components directly on a fresh engine and reads back the sprites, sizes,
 * log lines and call lists they leave behind. The step-runner tests need no engine at all. The
 * others build objects in code, fill the components' public fields by hand, and then act through
 * direct calls, activation or stepped frames. ScreenUtilityTest adds rendering, a font and a
 * canvas for the tests that measure text or place things on screen. The overlay tests share one
 * static list, StaticOverlay::OrderImages, which outlives each engine and so has to be emptied
 * between tests.
 */
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputInstall.h"
#include "engine/input/null/NullInput.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasScaler.h"
#include "engine/render/Font.h"
#include "engine/render/Image.h"
#include "engine/render/RenderInstall.h"
#include "engine/render/Sprite.h"
#include "engine/render/Text.h"
#include "engine/runtime/Runtime.h"
#include "engine/services/ISystemServices.h"
#include "engine/services/ServiceHub.h"
#include "engine/ui/EventData.h"
#include "game/data/DataStatic.h"
#include "game/ui/util/DynamicTextSize.h"
#include "game/ui/util/IconImage.h"
#include "game/ui/util/ImageChange.h"
#include "game/ui/util/ImageResizer.h"
#include "game/ui/util/ImageSwitchObject.h"
#include "game/ui/util/OnFinishAnimation.h"
#include "game/ui/util/OpenHyperlinks.h"
#include "game/ui/util/Overlay.h"
#include "game/ui/util/SequenceAction.h"
#include "game/ui/util/StaticOverlay.h"
#include "game/ui/util/TransformPosToUIPos.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Velmo {
namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using testing::ElementsAre;

// ---- step runner ----

TEST(SequenceActionTest, RunsStepsOneAtATimePassingOverEmptyOnesThenCompletesOnce) {
  SequenceAction sequence;
  std::vector<std::string> log;
  // The three arguments are the steps, the completion callback and the every-step callback. The
  // first step runs inside this call, so the log already holds two entries before NextSequence is
  // called.
  sequence.StartSequence(
      {[&] { log.push_back("A"); }, nullptr, [&] { log.push_back("B"); }},
      [&] { log.push_back("done"); }, [&] { log.push_back("every"); });
  EXPECT_THAT(log, ElementsAre("A", "every"));
  // Moves from A over the null entry to B. The skipped entry triggers no every-step callback, so
  // the log grows by two and not by three.
  sequence.NextSequence();
  EXPECT_THAT(log, ElementsAre("A", "every", "B", "every"));
  // B was the last step, so this call runs the completion, without another "every".
  sequence.NextSequence();
  EXPECT_THAT(log, ElementsAre("A", "every", "B", "every", "done"));
  // A call after completion has to do nothing; the log stays at five entries.
  sequence.NextSequence();
  EXPECT_EQ(log.size(), 5u);
}

TEST(SequenceActionTest, StepsThatFinishAtOnceChainAndTheEveryStepActionFollowsTheirStart) {
  SequenceAction sequence;
  std::vector<std::string> log;
  sequence.StartSequence(
      {[&] {
         log.push_back("A");
         // Re-enters the runner while StartSequence is still running A. The runner's position must
         // therefore be up to date before it invokes a step, or this call could not find B as the
         // next one.
         sequence.NextSequence();
       },
       [&] { log.push_back("B"); }},
      [&] { log.push_back("done"); }, [&] { log.push_back("every"); });
  // B started from inside A, so B's every-step action comes before A's.
  EXPECT_THAT(log, ElementsAre("A", "B", "every", "every"));
  // B did not advance by itself, so the sequence is waiting on it and one call from outside
  // completes it.
  sequence.NextSequence();
  EXPECT_EQ(log.back(), "done");
}

TEST(SequenceActionTest, AStepMayStartANewSequenceOnTheSameRunner) {
  SequenceAction sequence;
  std::vector<std::string> log;
  sequence.StartSequence({[&] {
                           // Replaces the steps and callbacks while the outer step is still
                           // executing, so the runner must keep the running function alive until
                           // it returns. The outer completion is dropped with the rest: "outer
                           // done" does not appear in the log.
                           sequence.StartSequence({[&] { log.push_back("inner"); }},
                                                  [&] { log.push_back("inner done"); });
                         }},
                         [&] { log.push_back("outer done"); });
  sequence.NextSequence();
  EXPECT_THAT(log, ElementsAre("inner", "inner done"));
  // Progress belongs to the inner run, whose single step has finished.
  EXPECT_EQ(sequence.Progress(), 1);

  // With no steps there is nothing to wait for, so the completion runs inside StartSequence
  // itself.
  SequenceAction empty;
  int completions = 0;
  empty.StartSequence({}, [&] { ++completions; });
  EXPECT_EQ(completions, 1);
}

// ---- overlays and images ----

class UtilityTest : public testing_support::EngineFixture {
 protected:
  // The list is cleared after the engine has quit, so overlays that go away with the engine still
  // meet their own entries. Without the clear, leftovers could reach the next test in the same
  // process.
  void TearDown() override {
    EngineFixture::TearDown();
    StaticOverlay::OrderImages.clear();
  }

  // Holds plain pointers that own nothing, so a Panel must not be read once its object is
  // destroyed.
  struct Panel {
    GameObject* object;
    engine::Image* image;
  };
  Panel MakePanel(const std::string& name) {
    GameObject* go = GameObject::CreateUI(name);
    // Switched off before the components are added, so that opening the panel later is what
    // activates the overlay, with its Image field already set.
    go->SetActive(false);
    auto* image = go->AddComponent<engine::Image>();
    auto* overlay = go->AddComponent<Overlay>();
    overlay->Image = image;
    return {go, image};
  }
  // Both parts count: an open panel whose overlay is waiting its turn is active in the hierarchy
  // but has its image disabled.
  static bool Drawn(const Panel& p) { return p.object->activeInHierarchy() && p.image->enabled(); }
};

TEST_F(UtilityTest, OnlyOneOverlayIsDrawnWhateverThePanelsOpen) {
  Panel first = MakePanel("First");
  Panel second = MakePanel("Second");
  // The order of these two calls decides the outcome: the panel opened first draws and the later
  // one waits.
  first.object->SetActive(true);
  second.object->SetActive(true);
  EXPECT_TRUE(Drawn(first));
  EXPECT_FALSE(Drawn(second));

  // Closing the drawing panel hands the job to the one still open, without any call on the second
  // panel.
  first.object->SetActive(false);
  EXPECT_TRUE(Drawn(second));

  first.object->SetActive(true);  // reopened on top: the second keeps the dimming
  EXPECT_FALSE(Drawn(first));
  EXPECT_TRUE(Drawn(second));

  second.object->SetActive(false);
  EXPECT_TRUE(Drawn(first));
  first.object->SetActive(false);
  EXPECT_TRUE(StaticOverlay::OrderImages.empty());
}

TEST_F(UtilityTest, DestroyedOverlaysLeaveTheList) {
  Panel first = MakePanel("First");
  Panel second = MakePanel("Second");
  first.object->SetActive(true);
  second.object->SetActive(true);
  // The panel is destroyed while open, with no SetActive(false) first, so the entry has to leave
  // the list on the destruction path too. The pointers in `first` are invalid from here on.
  engine::DestroyImmediate(first.object);
  EXPECT_EQ(StaticOverlay::OrderImages.size(), 1u);
  EXPECT_TRUE(Drawn(second));
}

TEST_F(UtilityTest, SpriteSwapsFollowSelection) {
  // Both sprites have the same size, so the checks below rest on which sprite object is set, not
  // on its dimensions.
  auto selected = engine::Sprite::CreateSolid("On", {10, 10});
  auto deselected = engine::Sprite::CreateSolid("Off", {10, 10});
  GameObject* go = GameObject::CreateUI("Button");
  auto* image = go->AddComponent<engine::Image>();
  auto* change = go->AddComponent<ImageChange>();
  change->MyImage = image;
  change->SelectedSprite = selected;
  change->DeselectedSprite = deselected;
  change->ImageSelected();
  EXPECT_EQ(image->sprite(), selected);
  change->ImageDeselected();
  EXPECT_EQ(image->sprite(), deselected);

  // Works on the same image as ImageChange. The image enters this half with the deselected sprite,
  // so the first check below proves a real change.
  auto* toggleSide = go->AddComponent<ImageSwitchObject>();
  toggleSide->Image = image;
  toggleSide->SelectedSprite = selected;
  toggleSide->DeselectedSprite = deselected;
  toggleSide->UpdateSprite(true);
  EXPECT_EQ(image->sprite(), selected);
  toggleSide->UpdateSprite(false);
  EXPECT_EQ(image->sprite(), deselected);
}

TEST_F(UtilityTest, ResizerScalesTheNativeSizeKeepingAnchors) {
  GameObject* parent = GameObject::CreateUI("Parent");
  parent->rectTransform()->SetSizeDelta({400, 400});
  GameObject* go = GameObject::CreateUI("Icon", parent->transform());
  auto* image = go->AddComponent<engine::Image>();
  image->SetSprite(engine::Sprite::CreateSolid("Coin", {40, 30}));
  auto* resizer = go->AddComponent<ImageResizer>();

  // The native size of 40 by 30 times 2 gives 80 by 60.
  resizer->Resize(2.0f);
  EXPECT_EQ(go->rectTransform()->size(), Vec2(80, 60));

  go->rectTransform()->SetAnchors({0, 0}, {0.1f, 0.1f});  // a span of 40 by 40
  resizer->Multiplier = 0.5f;
  // Without an argument the factor comes from Multiplier. The base is again the native size, 40 by
  // 30 times 0.5, and not the 80 by 60 left by the earlier call.
  resizer->Resize();
  EXPECT_EQ(go->rectTransform()->size(), Vec2(20, 15));
  EXPECT_EQ(go->rectTransform()->anchorMax(), Vec2(0.1f, 0.1f));
}

TEST_F(UtilityTest, AnimationFinishRelaysItsText) {
  GameObject* go = GameObject::Create("Clip");
  auto* relay = go->AddComponent<OnFinishAnimation>();
  std::vector<std::string> heard;
  relay->Events.AddPersistentListener([&](std::string s) { heard.push_back(std::move(s)); });
  relay->OnFinish("Enter");
  // Reaches the same method by its name; listeners hear both routes in call order.
  go->SendMessage("OnFinish", std::string("Exit"));
  EXPECT_THAT(heard, ElementsAre("Enter", "Exit"));
}

// ---- with a screen: text, links and world-to-screen placement ----

struct BrowserStandIn : engine::services::ISystemServices {
  // Points at the test's own list, because the instance itself is handed over to ServiceHub. The
  // list has to outlive the service.
  std::vector<std::string>* opened;
  explicit BrowserStandIn(std::vector<std::string>* o) : opened(o) {}
  bool IsTelevision() const override { return false; }
  bool IsPlayServicesAvailable() const override { return false; }
  void SetKeepScreenOn(bool) override {}
  bool IsKeepingScreenOn() const override { return false; }
  // Records the address and reports success without starting a browser. The view is copied into a
  // string, since the characters behind it may be gone after the call.
  engine::services::OpenUrlResult OpenUrl(std::string_view url) override {
    opened->emplace_back(url);
    return engine::services::OpenUrlResult::Opened;
  }
};

class ScreenUtilityTest : public testing_support::EngineFixture {
 protected:
  // Runs after the base constructor has made the engine and before SetUp loads the font and builds
  // the canvas.
  ScreenUtilityTest() { engine::render::Install(Engine()); }

  void SetUp() override {
    font = engine::LoadFont(std::string(GRIMSEW_SOURCE_DIR) +
                            "/assets/fonts/LiberationSans-Regular.ttf");
    // A fatal failure here also skips the test body, so a missing font is not mistaken for a
    // layout error.
    ASSERT_TRUE(font && font->isValid());
    GameObject* canvasObject = GameObject::CreateUI("Canvas");
    canvasObject->AddComponent<engine::CanvasScaler>();
    canvas = canvasObject->AddComponent<engine::Canvas>();
  }

  // Zero anchors and a zero pivot put the label's lower left corner at (100, 100), whatever the
  // canvas measures. The click positions in the link test are worked out from that corner.
  engine::Text* MakeLabel(const std::string& name, Vec2 size) {
    GameObject* go = GameObject::CreateUI(name, canvas->transform());
    auto* rect = go->rectTransform();
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetPivot({0, 0});
    rect->SetAnchoredPosition({100, 100});
    rect->SetSizeDelta(size);
    auto* text = go->AddComponent<engine::Text>();
    text->SetFont(font);
    text->SetFontSize(30);
    return text;
  }

  std::shared_ptr<engine::Font> font;
  engine::Canvas* canvas = nullptr;
};

TEST_F(ScreenUtilityTest, TextBoxHeightFollowsItsText) {
  // The starting height of 10 is less than one line at font size 30, so any greater height must
  // come from SyncSize.
  engine::Text* text = MakeLabel("Policy", {300, 10});
  auto* box = text->gameObject()->AddComponent<DynamicTextSize>();
  box->Text = text;
  box->Rect = text->rectTransform();
  box->SetText("One line");
  box->SyncSize();
  const float oneLine = text->rectTransform()->size().y;
  EXPECT_GT(oneLine, 10.0f);

  box->SetText("A much longer text that has to wrap over several lines of the box");
  EXPECT_EQ(text->rectTransform()->size().y, oneLine);  // only at the next sync
  box->SyncSize();
  EXPECT_GT(text->rectTransform()->size().y, 2 * oneLine);
  // The width has to stay as it was, because it is what the text wraps against.
  EXPECT_EQ(text->rectTransform()->size().x, 300.0f);
}

TEST_F(ScreenUtilityTest, ClickingALinkOpensOnlyWebAddresses) {
  std::vector<std::string> opened;
  engine::services::ServiceHub::SetSystemServices(std::make_unique<BrowserStandIn>(&opened));
  testing_support::LogCapture log;

  engine::Text* text = MakeLabel("Links", {900, 60});
  auto* links = text->gameObject()->AddComponent<OpenHyperlinks>();
  links->Text = text;
  // The label's bottom edge lies at 100; adding the first line's baseline and 5 more lands within
  // the letters.
  const float y = 100 + text->layout().lines[0].baseline + 5;
  engine::PointerEventData click;

  text->SetText("<link=https://example.org/privacy>Privacy</link> and more");
  click.position = {1500, 900};  // outside any link
  links->OnPointerClick(click);
  EXPECT_TRUE(opened.empty());
  // Ten units in from the label's left edge, so inside the first word.
  click.position = {110, y};
  links->OnPointerClick(click);
  EXPECT_THAT(opened, ElementsAre("https://example.org/privacy"));
  EXPECT_EQ(log.Count(engine::LogLevel::Debug, "Open URL https://example.org/privacy"), 1);

  text->SetText("<link=javascript:alert(1)>Tap</link>");
  // Same point, but the link under it is no web address. The list keeps its one earlier entry, and
  // the refused target is not written to the log either.
  links->OnPointerClick(click);
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_EQ(log.Count("alert"), 0);

  // Done while `opened` is still in scope, since the installed service points at it.
  engine::services::ServiceHub::Shutdown();
}

TEST_F(ScreenUtilityTest, IconImageShowsTheIconFromTheStaticDataAtItsMultiplier) {
  Singleton<>::ResetQuittingForNewRun();
  // Loaders are registered before Initialize, so that the icon table can be filled with sprites.
  engine::runtime::RegisterAssetLoaders();
  DataStatic::GetInstance()->Initialize();
  const auto& table = DataStatic::GetInstance()->IconSpriteData();
  // An entry may exist and still hold a null sprite; the next line dereferences it, so both are
  // asserted.
  ASSERT_TRUE(table.count(Enum::Icon::VelmoCoin) && table.at(Enum::Icon::VelmoCoin));
  const Vec2 native = table.at(Enum::Icon::VelmoCoin)->nativeSize();

  GameObject* go = GameObject::CreateUI("Coin", canvas->transform());
  auto* image = go->AddComponent<engine::Image>();
  auto* icon = go->AddComponent<IconImage>();
  icon->Icon = image;
  icon->Resizer = go->AddComponent<ImageResizer>();

  icon->SetIcon(Enum::Icon::VelmoCoin);
  EXPECT_EQ(image->sprite(), table.at(Enum::Icon::VelmoCoin));
  EXPECT_EQ(go->rectTransform()->size(), native);
  icon->SetIcon(Enum::Icon::VelmoCoin, 2.0f);
  // The factor is also kept in the resizer, where a Resize without an argument would read it.
  EXPECT_EQ(icon->Resizer->Multiplier, 2.0f);
  EXPECT_EQ(go->rectTransform()->size(), native * 2.0f);
}

TEST_F(ScreenUtilityTest, PlacesTheInterfaceImageOverTheDollPartOnPress) {
  engine::input::Install(Engine());
  testing_support::LogCapture log;
  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->transform()->SetPosition({0, 0, -10});
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->SetOrthographicSize(2.7f);

  GameObject* part = GameObject::Create("Arm");
  part->transform()->SetPosition({1, 0.5f, 0});
  part->transform()->SetLocalScale({0.5f, 0.25f, 1});
  GameObject* ui = GameObject::CreateUI("ArmImage", canvas->transform());
  auto* image = ui->AddComponent<engine::Image>();

  auto* tool = GameObject::Create("Tool")->AddComponent<TransformPosToUIPos>();
  tool->DollPartTransform = part->transform();
  tool->DollPartSprite = engine::Sprite::CreateSolid("Arm", {120, 40});
  tool->UIObject = ui;
  tool->Camera = camera;

  Step();
  EXPECT_EQ(image->sprite(), nullptr);  // nothing without a press

  // Only the press matters, not its place: the image goes to the part's position on screen. The
  // pointer is not released, so the last Step sees it held.
  engine::NullInput::PointerDown(10, 10);
  Step();
  EXPECT_EQ(log.Count(engine::LogLevel::Debug, "Camera orto size: 2.7"), 1);
  // Here x and y come out at twice the part's local scale, 0.5 to 1 and 0.25 to 0.5, while z stays
  // 1.
  EXPECT_EQ(ui->transform()->localScale(), Vec3(1.0f, 0.5f, 1.0f));
  // The expected point is computed with the same camera, so the check depends on no particular
  // screen size.
  const Vec3 screen = camera->WorldToScreenPoint({1, 0.5f, 0});
  EXPECT_NEAR(ui->transform()->position().x, screen.x, 1e-2f);
  EXPECT_NEAR(ui->transform()->position().y, screen.y, 1e-2f);
  EXPECT_EQ(image->sprite(), tool->DollPartSprite);
  EXPECT_EQ(ui->rectTransform()->size(), Vec2(120, 40));

  Step();  // held, not pressed again
  EXPECT_EQ(log.Count("Camera orto size"), 1);
}

}  // namespace
}  // namespace Velmo
