/*
 * Places controls at known pixels, moves a simulated mouse or finger over them, and checks which
 * object gets the enter, exit, down, up, click and drag events. A raycast lists the graphics under
 * the pointer from front to back, and the front one decides the target; the events then climb from
 * it to a parent that handles them. Pointer input is queued on the null backend and delivered at
 * the next Step, so the tests queue it, step, and then read counters, logs or selection states.
 * Canvas order, canvas groups and raycast flags change what is hit, and a drag can cancel a click.
 */
#include "UiFixture.h"

#include "engine/render/CanvasGroup.h"
#include "engine/render/Text.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/ScrollRect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Button;
using engine::NullInput;
using engine::Rect;
using engine::Vec2;

// Records the pointer events that reach its object.
class PointerLog : public engine::Behaviour,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler,
                   public engine::IPointerEnterHandler,
                   public engine::IPointerExitHandler {
 public:
  PointerLog(std::vector<std::string>* log, std::string tag) : _log(log), _tag(std::move(tag)) {}
  void OnPointerDown(engine::PointerEventData&) override { _log->push_back(_tag + " down"); }
  void OnPointerUp(engine::PointerEventData&) override { _log->push_back(_tag + " up"); }
  void OnPointerEnter(engine::PointerEventData&) override { _log->push_back(_tag + " enter"); }
  void OnPointerExit(engine::PointerEventData&) override { _log->push_back(_tag + " exit"); }

 private:
  std::vector<std::string>* _log;
  std::string _tag;
};

// RA and RB stand side by side with a 200 pixel gap, and their centres are (200, 150) and (600,
// 150). The point (1500, 900) used in the tests lies outside both.
class PointerTest : public ui_test::UiFixture {
 protected:
  // The listener keeps a copy of the pointer, so the counter must live as long as the button can
  // be clicked. Several buttons may share one counter.
  Button* MakeCounted(const std::string& name, Rect r, int* clicks,
                      engine::Transform* parent = nullptr) {
    Button* b = Make<Button>(name, r, parent);
    b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
  }
  static constexpr Rect RA{100, 100, 200, 100};
  static constexpr Rect RB{500, 100, 200, 100};
};

// A click belongs to the control that took the press, and it also needs the release to be over
// that control.
TEST_F(PointerTest, ClickNeedsPressAndReleaseOverTheSameControl) {
  int clicksA = 0, clicksB = 0;
  std::vector<std::string> log;
  Button* a = MakeCounted("A", RA, &clicksA);
  MakeCounted("B", RB, &clicksB);
  a->gameObject()->AddComponent<PointerLog>(&log, "A");

  // No move comes first: the pointer appears over A in the same frame as the press, and the enter
  // is still sent before the down.
  NullInput::PointerDown(RA.center().x, RA.center().y);
  Step();
  EXPECT_EQ(a->currentSelectionState(), engine::SelectionState::Pressed);
  // The pointer jumps from A to B and is released in one frame. A gets its exit first and then its
  // up, while B gets no click because it was never pressed.
  NullInput::PointerUp(RB.center().x, RB.center().y);
  Step();
  EXPECT_EQ(clicksA, 0);
  EXPECT_EQ(clicksB, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"A enter", "A down", "A exit", "A up"}))
      << "the up goes to the pressed control wherever the release is";

  Click(RA.center());
  EXPECT_EQ(clicksA, 1);
  EXPECT_EQ(clicksB, 0);

  NullInput::PointerDown(RA.center().x, RA.center().y);
  // No frame runs between press and release, so both have to be handled as separate events in one
  // step and not as a final state with the button up.
  NullInput::PointerUp(RA.center().x, RA.center().y);
  Step();
  EXPECT_EQ(clicksA, 2) << "press and release within one frame still clicks";

  Click({1500, 900});
  EXPECT_EQ(clicksA + clicksB, 2) << "empty space clicks nothing";
}

TEST_F(PointerTest, AButtonThatClicksOnPressClicksOnceAtTheDownForMouseFingerAndSubmit) {
  int clicks = 0, usual = 0;
  Button* now = MakeCounted("Now", RA, &clicks);
  // Moves the click from the release to the press for this button; the one made next keeps the
  // usual behaviour for comparison.
  now->SetClicksOnPress(true);
  MakeCounted("Usual", RB, &usual);
  struct Case {
    const char* pointer;
    void (*down)(Vec2);
    void (*up)(Vec2);
  };
  const Case cases[] = {
      {"mouse", [](Vec2 p) { NullInput::PointerDown(p.x, p.y); },
       [](Vec2 p) { NullInput::PointerUp(p.x, p.y); }},
      {"finger", [](Vec2 p) { NullInput::TouchDown(1, p.x, p.y); },
       [](Vec2 p) { NullInput::TouchUp(1, p.x, p.y); }},
  };
  // Both cases add to the same counter, so the expected value carries over: 1 after the mouse, 2
  // after the finger, and 3 after the submit at the end.
  int expected = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pointer);
    c.down(RA.center());
    Step();
    EXPECT_EQ(clicks, ++expected) << "the down clicks, with the pointer still on the button";
    // Holding for 20 frames shows that a long press does not click again before the release is
    // checked.
    for (int frame = 0; frame < 20; ++frame) Step();
    c.up(RA.center());
    Step();
    EXPECT_EQ(clicks, expected) << "the release does not click again";
    const int before = usual;
    c.down(RB.center());
    Step();
    EXPECT_EQ(usual, before) << "other buttons wait for the release";
    c.up(RB.center());
    Step();
    EXPECT_EQ(usual, before + 1);
  }
  events->SetSelectedGameObject(now->gameObject());
  NullInput::PressKey(engine::Key::Return);
  Step();
  EXPECT_EQ(clicks, expected + 1) << "submit clicks as it always did";
}

// Both buttons add to one counter, so a single click in all also rules out a stray one on B.
TEST_F(PointerTest, PointerClicksDoNotChangeTheSelection) {
  int clicks = 0;
  Button* a = MakeCounted("A", RA, &clicks);
  Button* b = MakeCounted("B", RB, &clicks);
  events->SetSelectedGameObject(b->gameObject());
  Click(RA.center());
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(events->currentSelectedGameObject(), b->gameObject());
  // The pointer still rests on A, so its state may be a hover state; the test requires just that
  // it is not the selected one.
  EXPECT_NE(a->currentSelectionState(), engine::SelectionState::Selected);
}

// The label is the graphic that is hit, but it handles no clicks, so the event climbs to its
// parent button.
TEST_F(PointerTest, APressOnAChildGraphicReachesTheButtonAbove) {
  int clicks = 0;
  Button* a = MakeCounted("A", RA, &clicks);
  engine::GameObject* label = MakeRect("Label", a->transform(), {20, 20, 100, 40});
  label->AddComponent<engine::Text>()->SetText("Play");
  // RA starts at (100, 100), so this point is (150, 130). The label covers x 120 to 220 and y 120
  // to 160, which puts the click on the text and not beside it.
  Click(RA.min() + Vec2{50, 30});
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, ACanvasGroupThatDoesNotBlockRaycastsLetsThePointerThrough) {
  int below = 0, above = 0;
  MakeCounted("Below", RA, &below);
  Button* top = MakeCounted("Above", RA, &above);  // later sibling: drawn on top
  Click(RA.center());
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 0);

  auto* group = top->gameObject()->AddComponent<engine::CanvasGroup>();
  // The group takes the whole upper button out of the raycast, so the button below becomes the
  // first hit.
  group->SetBlocksRaycasts(false);
  Click(RA.center());
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 1);

  group->SetBlocksRaycasts(true);
  // Raycasts stop at the upper button again, but it may not act on them. Both counters therefore
  // keep their values.
  group->SetInteractable(false);
  Click(RA.center());
  EXPECT_EQ(above, 1) << "a group that blocks but is not interactable swallows the click";
  EXPECT_EQ(below, 1);
}

// The canvases have sorting orders 5, 0 and -5, and a higher one is nearer to the viewer. Inside
// one canvas the later sibling is in front, so the buttons are hit in an order unlike the one they
// were made in.
TEST_F(PointerTest, RaycastFollowsCanvasOrderThenHierarchy) {
  engine::Canvas* front = MakeCanvas("Front", 5);
  engine::Canvas* back = MakeCanvas("Back", -5);
  int inFront = 0, inMiddle = 0, inBack = 0, sibling = 0;
  MakeCounted("Back button", RA, &inBack, back->transform());
  MakeCounted("Default button", RA, &inMiddle, canvas->transform());
  MakeCounted("Front button", RA, &inFront, front->transform());
  MakeCounted("Front sibling", RA, &sibling, front->transform());

  std::vector<engine::RaycastResult> hits;
  events->RaycastAll(RA.center(), hits);
  // An ASSERT is used because the lines below index four entries and must not run on a shorter
  // list.
  ASSERT_EQ(hits.size(), 4u);
  EXPECT_EQ(hits[0].gameObject->name(), "Front sibling");
  EXPECT_EQ(hits[1].gameObject->name(), "Front button");
  EXPECT_EQ(hits[2].gameObject->name(), "Default button");
  EXPECT_EQ(hits[3].gameObject->name(), "Back button");

  Click(RA.center());
  EXPECT_EQ(sibling, 1);
  front->gameObject()->SetActive(false);
  Click(RA.center());
  EXPECT_EQ(inMiddle, 1);
  // At -10 the default canvas drops behind the back one at -5, so the same click now reaches the
  // back button.
  canvas->SetSortingOrder(-10);
  Click(RA.center());
  EXPECT_EQ(inBack, 1);
  // Its sibling covered it while the front canvas was active, so this button never had a click.
  EXPECT_EQ(inFront, 0);
}

TEST_F(PointerTest, AGraphicThatIsNotARaycastTargetIsSeenThrough) {
  int clicks = 0;
  MakeCounted("A", RA, &clicks);
  // The cover is made after A and has the same rectangle, so it would take the click if it were a
  // raycast target.
  engine::GameObject* cover = MakeRect("Cover", canvas->transform(), RA);
  cover->AddComponent<engine::Image>()->SetRaycastTarget(false);
  Click(RA.center());
  EXPECT_EQ(clicks, 1);
}

// Each finger keeps its own press. Finger 2 goes down and up on B and clicks it; finger 1 went
// down on A and lifts over B, which clicks neither.
TEST_F(PointerTest, TouchesClickAndEachFingerIsItsOwnPointer) {
  int clicksA = 0, clicksB = 0;
  MakeCounted("A", RA, &clicksA);
  MakeCounted("B", RB, &clicksB);
  NullInput::TouchDown(1, RA.center().x, RA.center().y);
  NullInput::TouchDown(2, RB.center().x, RB.center().y);
  Step();
  EXPECT_TRUE(events->IsPointerOverGameObject(1));
  NullInput::TouchUp(2, RB.center().x, RB.center().y);
  Step();
  NullInput::TouchUp(1, RB.center().x, RB.center().y);  // slid off A
  Step();
  EXPECT_EQ(clicksA, 0);
  EXPECT_EQ(clicksB, 1);
  EXPECT_FALSE(events->IsPointerOverGameObject(1)) << "a lifted finger is forgotten";
}

// A mouse stays over the button after a click and may keep it highlighted. A lifted finger is
// nowhere, so the button has to return to normal.
TEST_F(PointerTest, AFingerLeavesNoHighlightBehind) {
  int clicks = 0;
  Button* a = MakeCounted("A", RA, &clicks);
  NullInput::TouchDown(1, RA.center().x, RA.center().y);
  Step();
  EXPECT_EQ(a->currentSelectionState(), engine::SelectionState::Pressed);
  NullInput::TouchUp(1, RA.center().x, RA.center().y);
  Step(2);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(a->currentSelectionState(), engine::SelectionState::Normal);
}

// Make sets the fade to zero, so each tint has its final value after one frame and can be compared
// exactly.
TEST_F(PointerTest, HoveringHighlightsThroughTheColourTint) {
  Button* a = Make<Button>("A", RA);
  engine::ColorBlock colors = a->colors();
  colors.highlightedColor = {1, 0, 0, 1};
  colors.pressedColor = {0, 0, 1, 1};
  a->SetColors(colors);
  NullInput::MovePointer(RA.center().x, RA.center().y);
  Step();
  EXPECT_EQ(a->currentSelectionState(), engine::SelectionState::Highlighted);
  EXPECT_EQ(a->targetGraphic()->tint(), engine::Color(1, 0, 0, 1));
  EXPECT_EQ(a->targetGraphic()->color(), engine::Color::White()) << "the colour is left alone";
  NullInput::PointerDown(RA.center().x, RA.center().y);
  Step();
  EXPECT_EQ(a->targetGraphic()->tint(), engine::Color(0, 0, 1, 1));
  NullInput::PointerUp(RA.center().x, RA.center().y);
  // The pointer leaves in the same frame as the release, so the button ends in the normal state
  // with no highlight in between to check.
  NullInput::MovePointer(1500, 900);
  Step();
  EXPECT_EQ(a->currentSelectionState(), engine::SelectionState::Normal);
  EXPECT_EQ(a->targetGraphic()->tint(), engine::Color::White());
}

// The panel has no graphic and is entered only through its children. Enter runs from the child up
// to the panel; going from Left to Right leaves the panel alone, since it is a parent of both;
// leaving runs from the child up again.
TEST_F(PointerTest, EnterAndExitWalkTheHierarchyBetweenSiblings) {
  std::vector<std::string> log;
  engine::GameObject* panel = MakeRect("Panel", canvas->transform(), {0, 0, 1000, 500});
  panel->AddComponent<PointerLog>(&log, "Panel");
  engine::GameObject* left = MakeRect("Left", panel->transform(), RA);
  left->AddComponent<engine::Image>();
  left->AddComponent<PointerLog>(&log, "Left");
  engine::GameObject* right = MakeRect("Right", panel->transform(), RB);
  right->AddComponent<engine::Image>();
  right->AddComponent<PointerLog>(&log, "Right");

  NullInput::MovePointer(RA.center().x, RA.center().y);
  Step();
  NullInput::MovePointer(RB.center().x, RB.center().y);
  Step();
  NullInput::MovePointer(1500, 900);
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"Left enter", "Panel enter", "Left exit", "Right enter",
                                           "Right exit", "Panel exit"}));
}

TEST_F(PointerTest, EventTriggerDeliversPointerDownAndUp) {
  int clicks = 0;
  Button* sew = MakeCounted("Sew", RA, &clicks);
  auto* trigger = sew->gameObject()->AddComponent<engine::EventTrigger>();
  std::vector<std::string> log;
  trigger->Get(engine::EventTriggerType::PointerDown)
      .AddPersistentListener([&](engine::BaseEventData& e) {
        // Listeners get the base event type, so the position needs a cast to the pointer event.
        // The x value is the centre of RA: 100 + 200 / 2 = 200.
        auto* p = dynamic_cast<engine::PointerEventData*>(&e);
        ASSERT_NE(p, nullptr);
        log.push_back("down at " + std::to_string(static_cast<int>(p->position.x)));
      });
  trigger->Get(engine::EventTriggerType::PointerUp)
      .AddPersistentListener([&](engine::BaseEventData&) { log.push_back("up"); });
  Click(RA.center());
  EXPECT_EQ(log, (std::vector<std::string>{"down at 200", "up"}));
  EXPECT_EQ(clicks, 1) << "the button on the same object still clicks";

  trigger->SetEnabled(false);
  Click(RA.center());
  EXPECT_EQ(log.size(), 2u);
}

// The view covers y 100 to 400 on screen and the content is 1200 high. Placed at -900 its top edge
// meets the view's top, because -900 + 1200 = 300, the view's height.
TEST_F(PointerTest, DraggingAScrollViewFromAButtonScrollsAndCancelsTheClick) {
  engine::GameObject* viewGo = MakeRect("View", canvas->transform(), {100, 100, 400, 300});
  viewGo->AddComponent<engine::Image>();
  auto* view = viewGo->AddComponent<engine::ScrollRect>();
  view->SetHorizontal(false);
  // Without inertia the content stops with the pointer, so its final position can be worked out
  // exactly.
  view->SetInertia(false);
  engine::GameObject* content = MakeRect("Content", viewGo->transform(), {0, -900, 400, 1200});
  view->SetContent(content->rectTransform());
  int clicks = 0;
  MakeCounted("Item", {50, 1000, 300, 100}, &clicks, content->transform());
  Step();
  EXPECT_NEAR(view->verticalNormalizedPosition(), 1.0f, 1e-4f) << "starts at the top";

  // In x this is 100 + 50 + 150 = 300, and in y 100 - 900 + 1000 + 50 = 250.
  const Vec2 item{300, 250};  // the item's centre on screen
  NullInput::PointerDown(item.x, item.y);
  Step();
  // Five moves of 20 pixels make 100 in all, spread over frames so the drag can begin partway
  // through.
  for (int i = 1; i <= 5; ++i) {
    NullInput::MovePointer(item.x, item.y + 20.0f * static_cast<float>(i));
    Step();
  }
  NullInput::PointerUp(item.x, item.y + 100);
  Step();
  EXPECT_EQ(clicks, 0);
  // The content follows the pointer from where the drag began (20 px past
  // the press, once the threshold was crossed).
  EXPECT_NEAR(content->rectTransform()->anchoredPosition().y, -820, 1e-3f);
  // The scroll range is the content height less the view height, 1200 - 300 = 900, and the content
  // moved 80 of it, from -900 to -820.
  EXPECT_NEAR(view->verticalNormalizedPosition(), 1.0f - 80.0f / 900.0f, 1e-4f);

  // A short wobble stays under the drag threshold and still clicks.
  NullInput::PointerDown(item.x, item.y + 100);
  Step();
  NullInput::MovePointer(item.x + 3, item.y + 103);
  Step();
  NullInput::PointerUp(item.x + 3, item.y + 103);
  Step();
  EXPECT_EQ(clicks, 1);
}

}  // namespace
