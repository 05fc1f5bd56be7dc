/*
 * Tests the tutorial kit without the game's scenes: its step counter, the box, arrow and dimming
 * it builds, and the markers that lift an element or point at it. A step number is the section
 * times 1000 plus the pace, so 2003 is the third pace of section 2. Advancing changes the number
 * and puts back a lifted element at once, while handlers and lifts follow a frame later and arrow
 * markers two, which is why many checks come after a Step(). Nothing in the kit acts until
 * Initialize() has run, and the fixture's Begin() does that and lets the first step's frame pass.
 */
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputInstall.h"
#include "engine/io/Resources.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Image.h"
#include "engine/render/RenderInstall.h"
#include "engine/render/Text.h"
#include "engine/runtime/Runtime.h"
#include "engine/text/Localization.h"
#include "engine/ui/EventSystem.h"
#include "game/core/Manager.h"
#include "game/data/DataStatic.h"
#include "game/tutorial/TutorialArrow.h"
#include "game/tutorial/TutorialArrowSelect.h"
#include "game/tutorial/TutorialBox.h"
#include "game/tutorial/TutorialCheckTrigger.h"
#include "game/tutorial/TutorialHighlight.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialOverlay.h"
#include "game/tutorial/TutorialPrefabs.h"
#include "game/ui/navigation/UiSound.h"
#include "game/ui/popup/PopupBase.h"
#include "support/GameFixture.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Velmo {
namespace {

namespace fs = std::filesystem;
using engine::RectTransform;
using engine::Vec2;

// Two sections of three and two paces; taps do not advance step 1002.
constexpr const char* GAME_DATA =
    R"({"FormatVersion":1,"TutorialSectionStep":[3,2],"TutorialExcludeStepArray":[1002]})";
// The key is "Tutorial/" followed by the step number, which is how the box finds its text at step
// 1002.
constexpr const char* PHRASES =
    R"({"version":1,"languages":{"English":{"Tutorial/1002":"Tap the needle"}}})";

/// The hub on a headless 1920 by 1080 screen with the animation and event
/// systems, reading its game data from a scratch assets root (the rest of
/// the shipped content linked in) and its phrases from a small table.
class TutorialKitTest : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    // Old state is cleared before the systems go in, and the prefabs are registered before a test
    // initializes the kit, which is built from them.
    ResetForNewRun();
    InstallGameSystems();
    RegisterTutorialPrefabs();

    // The shipped content but for the game data.
    const fs::path shipped = fs::path(GRIMSEW_SOURCE_DIR) / "assets";
    for (const char* folder : {"anim", "fonts", "sprites"})
      fs::create_directory_symlink(shipped / folder, _root / folder);
    fs::copy_file(shipped / "resources.json", _root / "resources.json");
    // This folder is a real one and not a link like those above, because writing the game data
    // through a link would put it into the shipped assets.
    fs::create_directories(_root / "data");
    std::ofstream(_root / "data/GameDataSO.json") << GAME_DATA;
    // The root has to be set before DataStatic initializes below, or the sections and excluded
    // steps would not come from GAME_DATA.
    engine::Resources::SetAssetsRoot(_root);

    CreateEventSystem();
    engine::GameObject::Create("Localization")
        ->AddComponent<engine::Localization>()
        ->LoadFromText(PHRASES, "phrases");
    // Sounds are recorded in place of being played, so a test can count them. The callback holds
    // this fixture, so TearDown must take it out again.
    UiSound::SetPlayer([this](Enum::Sound sound) { sounds.push_back(sound); });
    DataStatic::GetInstance()->Initialize();
    tutorial = Manager::GetInstance()->Tutorial.get();
    ASSERT_NE(tutorial, nullptr);
  }

  void TearDown() override {
    // The engine goes down first and the game's static state is reset after it, so that nothing
    // done during that teardown is left in the popup stack or the quitting flag for the next test.
    EngineFixture::TearDown();
    UiSound::SetPlayer(nullptr);
    PopupBase::ResetForNewRun();
    Singleton<>::ResetQuittingForNewRun();
    // Points the assets root away from the scratch folder, which lives only as long as this
    // fixture.
    engine::Resources::SetAssetsRoot({});
    engine::Resources::Reset();
  }

  /// Initializes the kit and lets the first step's frame pass.
  void Begin() {
    tutorial->Initialize();
    Step();
  }

  /// A screen canvas with three panels; the middle one is the element.
  RectTransform* MakeScreen() {
    auto* canvas = engine::GameObject::CreateUI("Screen");
    canvas->AddComponent<engine::Canvas>();
    // Home is the canvas the element belongs to. The element is child 1, between two siblings, so
    // a test can see whether both its parent and its place in the order come back.
    home = canvas->transform();
    for (const char* name : {"Before", "Element", "After"})
      engine::GameObject::CreateUI(name, home)->rectTransform()->SetSizeDelta({100, 50});
    auto* element = static_cast<RectTransform*>(home->GetChild(1));
    // The offset is not zero, so a return home that lost the position would show.
    element->SetAnchoredPosition({30, -40});
    return element;
  }

  // Borrowed pointers: the manager is set in SetUp, and home stays null until MakeScreen() is
  // called.
  TutorialManager* tutorial = nullptr;
  engine::Transform* home = nullptr;
  std::vector<Enum::Sound> sounds;

 private:
  testing_support::TempDir _root{"tutorial"};
};

TEST_F(TutorialKitTest, InitializeBuildsTheKitOnItsCanvasAndBeginsAtTheFirstStep) {
  // Starts before Initialize, so that warnings about art that cannot be loaded or a section
  // without a count are caught while the kit is built.
  testing_support::LogCapture log;
  tutorial->Initialize();
  ASSERT_TRUE(tutorial->IsInitialize);
  ASSERT_TRUE(tutorial->Parent);
  engine::Transform* canvas = tutorial->Parent->transform();
  EXPECT_EQ(canvas->parent(), tutorial->transform());
  ASSERT_EQ(canvas->childCount(), 3);
  ASSERT_TRUE(tutorial->Box && tutorial->Arrow && tutorial->Overlay);
  // Later siblings lie above earlier ones, so the order is box, then arrow, then overlay on top.
  EXPECT_EQ(canvas->GetChild(0), tutorial->Box->transform());
  EXPECT_EQ(canvas->GetChild(1), tutorial->Arrow->transform());
  EXPECT_EQ(canvas->GetChild(2), tutorial->Overlay->transform());
  EXPECT_EQ(tutorial->CurrentStep, 1001);
  // The kit shows nothing by itself.
  EXPECT_FALSE(tutorial->Arrow->gameObject()->activeSelf());
  EXPECT_FALSE(tutorial->Overlay->gameObject()->activeSelf());
  EXPECT_FALSE(tutorial->Box->IsPopupActive());

  // Again: the same objects, the popups closed, back at the first step.
  tutorial->NextStep();
  // The kit now stands at 1002 with its box open, which gives the second Initialize both a step
  // and a popup to undo.
  tutorial->Box->Show(TutorialBox::Position::Center);
  ASSERT_EQ(PopupBase::PopupStack().size(), 1u);
  tutorial->Initialize();
  EXPECT_EQ(canvas->childCount(), 3);
  EXPECT_TRUE(PopupBase::PopupStack().empty());
  EXPECT_EQ(tutorial->CurrentStep, 1001);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "section"), 0);
  // The shipped art and font were found.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "cannot load"), 0);
  auto* panel = tutorial->Box->BoxRect->GetComponent<engine::Image>();
  ASSERT_NE(panel, nullptr);
  EXPECT_NE(panel->sprite(), nullptr);
}

TEST_F(TutorialKitTest, StepsRunThroughEverySectionAndThenIntoTheNext) {
  std::vector<int> changes;
  // Added before Begin(), because Initialize also reports a change and 1001 has to be the first
  // entry.
  tutorial->OnChangeStep.AddListener([&] { changes.push_back(tutorial->CurrentStep); });
  Begin();
  // Section 1 has three paces and section 2 has two. From 1001 the five advances give 1002 and
  // 1003, then 2001 because section 1 is full, then 2002, and then 3001, a section that the data
  // does not list.
  for (int i = 0; i < 5; ++i) tutorial->NextStep();
  EXPECT_EQ(changes, (std::vector<int>{1001, 1002, 1003, 2001, 2002, 3001}));
  EXPECT_EQ(tutorial->CurrentSection(), 3);
  EXPECT_EQ(tutorial->CurrentPace(), 1);

  // Past the data's last section every advance opens a further one.
  testing_support::LogCapture log;
  // Section 3 has no count, so its first pace is also taken as its last: 3001 is followed by 4001
  // and not by 3002, with one warning.
  tutorial->NextStep();
  EXPECT_EQ(tutorial->CurrentStep, 4001);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Tutorial: section 3 has no step count"), 1);

  tutorial->FromStart();
  EXPECT_EQ(tutorial->CurrentStep, 1001);
  EXPECT_EQ(TutorialManager::JoinStep(2, 3), 2003);
  EXPECT_EQ(TutorialManager::GetSection(2003), 2);
  EXPECT_EQ(TutorialManager::GetPace(2003), 3);
}

TEST_F(TutorialKitTest, EachStepCallsItsHandlerByNameOnTheNextScheduledCalls) {
  std::vector<int> handled;
  // The handler is found by the name "Step_" plus the step number, and it notes which step is
  // current when it is called.
  tutorial->RegisterCall("Step_1002", [&] { handled.push_back(tutorial->CurrentStep); });
  Begin();
  // Starts only after Begin(), since 1001 has no handler either and its warning would make the
  // count below 2 where 1 is expected.
  testing_support::LogCapture log;
  tutorial->NextStep();
  // NextStep only schedules the call; the handler runs in the Step() that follows.
  EXPECT_TRUE(handled.empty());
  Step();
  EXPECT_EQ(handled, (std::vector<int>{1002}));
  // A step without a handler only warns.
  tutorial->NextStep();
  Step();
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Trying to Invoke method:"), 1);
  EXPECT_EQ(log.Count("Step_1003"), 1);
}

TEST_F(TutorialKitTest, NothingActsBeforeInitialize) {
  testing_support::LogCapture log;
  RectTransform* element = MakeScreen();
  auto* highlight = element->gameObject()->AddComponent<TutorialHighlight>();
  // 1000 is the value CurrentStep has before Initialize. The highlight and the trigger below
  // therefore match the current step, and only the missing Initialize can hold them back.
  highlight->Steps = {1000};
  highlight->Rect = element;
  auto* trigger = element->gameObject()->AddComponent<TutorialCheckTrigger>();
  // A trigger's value is compared with the step number, so a cast turns a plain step into a
  // trigger.
  trigger->Triggers = {static_cast<Enum::TutorialTrigger>(1000)};
  Step();

  EXPECT_FALSE(tutorial->CheckNextStep());
  EXPECT_FALSE(tutorial->CheckNextStep(1000));
  EXPECT_FALSE(tutorial->CheckTriggerStep(1000));
  highlight->NextStep();
  highlight->CheckNextStep();
  trigger->CheckTutorialTrigger();
  // FromStart would move an initialized kit to 1001. Here it logs a warning and the step stays at
  // 1000.
  tutorial->FromStart();
  EXPECT_EQ(tutorial->CurrentStep, 1000);
  EXPECT_FALSE(tutorial->IsInitialize);
  EXPECT_FALSE(tutorial->Parent);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Tutorial: FromStart before Initialize"), 1);
}

TEST_F(TutorialKitTest, TapsPassOverExcludedStepsWhichWaitForTheirTrigger) {
  Begin();
  EXPECT_FALSE(tutorial->CheckTriggerStep(1002));  // not the current step
  EXPECT_EQ(tutorial->CurrentStep, 1001);

  // 1001 is not on the excluded list, so the tap advances and makes the one click recorded so far.
  tutorial->Box->OnClickBox();
  EXPECT_EQ(tutorial->CurrentStep, 1002);
  EXPECT_EQ(sounds, (std::vector<Enum::Sound>{Enum::Sound::ClickButton}));

  // 1002 is excluded: neither tap moves it, and neither makes a sound.
  tutorial->Box->OnClickBox();
  tutorial->Overlay->OnClickOverlay();
  EXPECT_FALSE(tutorial->CheckNextStep());
  EXPECT_EQ(tutorial->CurrentStep, 1002);
  EXPECT_EQ(sounds.size(), 1u);

  // The trigger moves the excluded step that taps could not, and it does so without a sound. The
  // second sound counted below comes from the overlay tap that leaves 1003.
  EXPECT_TRUE(tutorial->CheckTriggerStep(1002));
  EXPECT_EQ(tutorial->CurrentStep, 1003);
  tutorial->Overlay->OnClickOverlay();
  EXPECT_EQ(tutorial->CurrentStep, 2001);
  EXPECT_EQ(sounds.size(), 2u);
}

TEST_F(TutorialKitTest, ATriggerListAdvancesOnceForEachValueThatIsCurrentInTurn) {
  Begin();
  auto* go = engine::GameObject::Create("Trigger");
  auto* trigger = go->AddComponent<TutorialCheckTrigger>();
  trigger->Triggers = {static_cast<Enum::TutorialTrigger>(1002),
                       static_cast<Enum::TutorialTrigger>(1003)};
  trigger->CheckTutorialTrigger();
  EXPECT_EQ(tutorial->CurrentStep, 1001);  // 1002 is not current: nothing
  tutorial->NextStep();
  // One call moves two steps. With 1002 current the first value matches and makes 1003 current,
  // which the second value then matches, and since section 1 has three paces the kit ends at 2001.
  trigger->CheckTutorialTrigger();
  EXPECT_EQ(tutorial->CurrentStep, 2001);
}

TEST_F(TutorialKitTest, AHighlightIsLiftedTheFrameAfterItsStepAndPutBackWhenTheNextBegins) {
  RectTransform* element = MakeScreen();
  auto* highlight = element->gameObject()->AddComponent<TutorialHighlight>();
  highlight->Parent = home;
  highlight->Rect = element;
  highlight->Steps = {1002};
  Begin();
  engine::Transform* canvas = tutorial->Parent->transform();

  tutorial->NextStep();
  EXPECT_EQ(element->parent(), home);  // not in the same frame
  Step();
  ASSERT_EQ(element->parent(), canvas);
  // Box, element, arrow, overlay: under the arrow and the overlay.
  EXPECT_EQ(element->GetSiblingIndex(), canvas->childCount() - 3);
  EXPECT_EQ(canvas->GetChild(1), element);

  // The element is put back inside this call, with its parent, order and offset, and no frame has
  // to pass. 1003 is not among its steps, so the Step() below must not lift it again.
  tutorial->NextStep();
  EXPECT_EQ(element->parent(), home);
  EXPECT_EQ(element->GetSiblingIndex(), 1);
  EXPECT_EQ(element->anchoredPosition(), (Vec2{30, -40}));
  Step();
  EXPECT_EQ(element->parent(), home);
}

TEST_F(TutorialKitTest, AHighlightWhoseStepPassesWithinTheFrameStaysHome) {
  RectTransform* element = MakeScreen();
  auto* highlight = element->gameObject()->AddComponent<TutorialHighlight>();
  highlight->Parent = home;
  highlight->Rect = element;
  highlight->Steps = {1002};
  Begin();
  // 1002 is current only until the next line. The lift waits a frame and so has to look at the
  // step again when it runs, or 1003 would show an element that was meant for 1002.
  tutorial->NextStep();
  tutorial->CheckTriggerStep(1002);
  // Two frames, one more than the lift waits, so a late lift would be seen as well.
  Step(2);
  EXPECT_EQ(element->parent(), home);
  EXPECT_EQ(element->GetSiblingIndex(), 1);
}

TEST_F(TutorialKitTest, APriorityHighlightGoesOnTopAndTheManagerCanPutItBack) {
  RectTransform* element = MakeScreen();
  auto* highlight = element->gameObject()->AddComponent<TutorialHighlight>();
  highlight->Parent = home;
  highlight->Rect = element;
  highlight->Steps = {1001};
  highlight->IsPriority = true;
  // Called directly and not through Begin(), so that the overlay can be shown before the frame in
  // which the lift runs. The element must then still end above an overlay that has just moved
  // itself to the top.
  tutorial->Initialize();
  tutorial->Overlay->Show(false);  // the step handler's dimming goes last
  Step();
  engine::Transform* canvas = tutorial->Parent->transform();
  ASSERT_EQ(element->parent(), canvas);
  EXPECT_EQ(element->GetSiblingIndex(), canvas->childCount() - 1);

  // Puts the element home without any change of step, which is otherwise what sends it back.
  tutorial->HideCurrentHighlightObject();
  EXPECT_EQ(element->parent(), home);
  EXPECT_EQ(element->GetSiblingIndex(), 1);
  EXPECT_EQ(element->anchoredPosition(), (Vec2{30, -40}));
}

TEST_F(TutorialKitTest, ATapOnAHighlightOfAnExcludedStepHidesTheKitAndKeepsTheStep) {
  RectTransform* element = MakeScreen();
  auto* highlight = element->gameObject()->AddComponent<TutorialHighlight>();
  highlight->Parent = home;
  highlight->Rect = element;
  highlight->Steps = {1001, 1002};
  Begin();
  // Both steps are in the highlight's list, so after this advance and one more frame the element
  // has to be on the kit's canvas for 1002 as well.
  highlight->NextStep();
  EXPECT_EQ(tutorial->CurrentStep, 1002);
  Step();
  ASSERT_EQ(element->parent(), tutorial->Parent->transform());
  tutorial->Overlay->Show(false);

  // 1002 is excluded, so this tap cannot advance. It sends the element home and hides the overlay,
  // which leaves the screen free for play while the step waits for its trigger.
  highlight->CheckNextStep();
  EXPECT_EQ(tutorial->CurrentStep, 1002);
  EXPECT_EQ(element->parent(), home);
  EXPECT_FALSE(tutorial->Overlay->gameObject()->activeSelf());
}

TEST_F(TutorialKitTest, AnArrowMarkerPointsTwoFramesAfterItsStepUnlessTheStepHasPassed) {
  Begin();
  RectTransform* element = MakeScreen();
  // The height of 100 and the prefab's offset of 40 make 140. Half of that below the centre at 20
  // puts the arrow at -50.
  element->SetSizeDelta({200, 100});
  element->SetAnchoredPosition({10, 20});
  auto* select = element->gameObject()->AddComponent<TutorialArrowSelect>();
  select->Rect = element;
  select->Step = 1002;
  select->Direction = TutorialArrow::Direction::Top;
  engine::GameObject* arrow = tutorial->Arrow->gameObject();

  tutorial->NextStep();
  Step();
  // After one frame the marker is still waiting, so the arrow must not show yet.
  EXPECT_FALSE(arrow->activeSelf());
  Step();
  ASSERT_TRUE(arrow->activeSelf());
  // Below the target, the prefab's offset of 40 scaled by -0.5.
  EXPECT_EQ(tutorial->Arrow->Rect->anchoredPosition(), (Vec2{10, 20 - 0.5f * 140}));

  // Back at 1002, and on to 1003 before the marker's wait ends.
  tutorial->FromStart();
  tutorial->NextStep();
  Step();
  // One of the marker's two frames has passed when 1003 begins, so the pending call must find its
  // step gone. The three frames that follow are more than it had left to wait.
  tutorial->NextStep();
  Step(3);
  EXPECT_FALSE(arrow->activeSelf());
}

struct Placement {
  TutorialArrow::Direction direction;
  Vec2 expected;
};

TEST_F(TutorialKitTest, TheArrowSitsOnTheEdgeItsDirectionNames) {
  Begin();
  RectTransform* target = MakeScreen();
  // Anchors away from the centre, so that the checks below can tell whether the arrow takes them
  // over from its target.
  target->SetAnchors({0.25f, 0.5f}, {0.25f, 0.5f});
  target->SetPivot({0.5f, 0.5f});
  target->SetSizeDelta({200, 100});
  target->SetAnchoredPosition({10, 20});
  TutorialArrow* arrow = tutorial->Arrow.get();
  // The height of 100 plus this offset makes 110, and half of that is 55. From the target's y of
  // 20, Bottom gives 75, above the target, and Top gives -35, below it.
  arrow->Offset = {0, 10};
  const Placement cases[] = {{TutorialArrow::Direction::Bottom, {10, 75}},
                             {TutorialArrow::Direction::Top, {10, -35}}};
  for (const Placement& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.direction));
    // Hidden before each case, so that the active check proves this Show and not the one before
    // it.
    arrow->Hide();
    arrow->Show(target, c.direction);
    EXPECT_TRUE(arrow->gameObject()->activeSelf());
    EXPECT_EQ(arrow->Rect->anchoredPosition(), c.expected);
    EXPECT_EQ(arrow->Rect->anchorMin(), (Vec2{0.25f, 0.5f}));
    EXPECT_EQ(arrow->Rect->anchorMax(), (Vec2{0.25f, 0.5f}));
    EXPECT_EQ(arrow->Rect->rect().size(), (Vec2{200, 100}));
  }
  arrow->Show(target);  // Bottom by default
  EXPECT_EQ(arrow->Rect->anchoredPosition(), (Vec2{10, 75}));
}

TEST_F(TutorialKitTest, TheOverlayDimsOrOnlyCatchesTapsAboveItsSiblings) {
  Begin();
  TutorialOverlay* overlay = tutorial->Overlay.get();
  // Sent to the bottom first, so that index 2, the last of the kit's three children, proves that
  // Show brings it to the top.
  overlay->transform()->SetAsFirstSibling();
  const engine::Color colour = overlay->Image->color();
  overlay->Show(false);
  EXPECT_TRUE(overlay->gameObject()->activeSelf());
  EXPECT_EQ(overlay->transform()->GetSiblingIndex(), 2);
  EXPECT_FLOAT_EQ(overlay->Image->color().a, 0.94f);
  // With true the overlay becomes fully transparent but stays active, so it can still catch taps.
  // Only the alpha may change, so red is compared with the colour kept above.
  overlay->Show(true);
  EXPECT_FLOAT_EQ(overlay->Image->color().a, 0.0f);
  EXPECT_FLOAT_EQ(overlay->Image->color().r, colour.r);
  overlay->Hide();
  EXPECT_FALSE(overlay->gameObject()->activeSelf());
}

TEST_F(TutorialKitTest, TheBoxShowsTheStepsPhraseAtItsPlaceAndOpensAsAPopup) {
  Begin();
  tutorial->NextStep();
  TutorialBox* box = tutorial->Box.get();
  box->Show(TutorialBox::Position::Top);
  // Entry 2 of Location is the place that Position::Top has to use; the box takes over its anchors
  // and its position.
  const RectTransform* place = box->Location[2].get();
  EXPECT_EQ(box->BoxRect->anchorMin(), place->anchorMin());
  EXPECT_EQ(box->BoxRect->anchorMax(), place->anchorMax());
  EXPECT_EQ(box->BoxRect->anchoredPosition(), place->anchoredPosition());
  EXPECT_EQ(box->Text->text(), "Tap the needle");  // the phrase Tutorial/1002
  EXPECT_TRUE(box->IsPopupActive());
  EXPECT_EQ(PopupBase::PopupStack().size(), 1u);
  // The box opens through an animation, so its content is checked after half a second, and the
  // same time is given to the closing below.
  StepSeconds(0.5);
  EXPECT_TRUE(box->Content->activeSelf());
  EXPECT_FALSE(PopupBase::AlredyTriggerClose);

  box->Hide();
  StepSeconds(0.5);
  EXPECT_FALSE(box->Content->activeSelf());
  EXPECT_TRUE(PopupBase::PopupStack().empty());
}

TEST_F(TutorialKitTest, AdvancingLeavesAnotherPopupOpenAndAClosedBoxUntouched) {
  Begin();
  TutorialBox* box = tutorial->Box.get();
  // A popup of the host's own, opened during a step.
  auto* go = engine::GameObject::CreateUI("HostPopup", tutorial->Parent->transform());
  // A second TutorialBox stands for any other popup. It is not the one the manager holds in Box,
  // so an advance has no business closing it.
  auto* host = go->AddComponent<TutorialBox>();
  host->Animator = go->AddComponent<engine::Animator>();
  host->ActivatePopup();
  ASSERT_EQ(PopupBase::PopupStack().size(), 1u);
  tutorial->NextStep();
  Step();
  EXPECT_EQ(PopupBase::PopupStack().size(), 1u);
  // If an advance closed whatever popup is on top, and not just its own box, the host's popup
  // would be gone from the stack here.
  EXPECT_EQ(PopupBase::PopupStack().back().get(), host);
  EXPECT_FALSE(box->Content->activeSelf());
  EXPECT_FALSE(box->Overlay->activeSelf());
}

TEST_F(TutorialKitTest, WithoutOverlayTheBoxShowsAtOnceOverATransparentDimming) {
  Begin();
  TutorialBox* box = tutorial->Box.get();
  auto* dim = box->Overlay->GetComponent<engine::Image>();
  const engine::Color colour = dim->color();
  // The animator is switched off, so no clip can turn the content on or fade it in. The call
  // itself has to set the content active and its alpha to 1, which is why no time passes before
  // the checks.
  box->ShowWithoutOverlay(TutorialBox::Position::Bottom);
  EXPECT_FALSE(box->GetAnimator()->enabled());
  EXPECT_FLOAT_EQ(dim->color().a, 0.0f);
  EXPECT_FLOAT_EQ(dim->color().r, colour.r);
  EXPECT_TRUE(box->Content->activeSelf());
  EXPECT_FLOAT_EQ(box->Content->GetComponent<engine::CanvasGroup>()->alpha(), 1.0f);
  EXPECT_FALSE(PopupBase::AlredyTriggerClose);

  // The next step hides it, though no clip plays.
  tutorial->NextStep();
  EXPECT_FALSE(box->Content->activeSelf());
  EXPECT_FALSE(box->IsPopupActive());
  // The flag is shared by all popups, so a value left behind by this close would carry over to the
  // next one.
  EXPECT_FALSE(PopupBase::AlredyTriggerClose);
}

}  // namespace
}  // namespace Velmo
