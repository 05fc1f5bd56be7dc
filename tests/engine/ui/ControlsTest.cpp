#include "UiFixture.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/render/Sprite.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::Button;
using engine::Key;
using engine::Navigation;
using engine::NullInput;
using engine::Rect;
using engine::Scrollbar;
using engine::ScrollRect;
using engine::Slider;
using engine::Toggle;
using engine::ToggleGroup;
using engine::Vec2;

class ControlsTest : public ui_test::UiFixture {
 protected:
  // A horizontal slider whose track spans x 100..1100 with a fill and a handle.
  Slider* MakeSlider(float min, float max, bool whole) {
    Slider* s = Make<Slider>("Slider", {100, 500, 1000, 40});
    engine::GameObject* fill = MakeRect("Fill", s->transform(), {0, 0, 0, 0});
    fill->rectTransform()->SetSizeDelta({0, 0});
    engine::GameObject* handle = MakeRect("Handle", s->transform(), {0, 0, 0, 0});
    handle->rectTransform()->SetPivot({0.5f, 0.5f});
    handle->rectTransform()->SetSizeDelta({40, 0});
    handle->AddComponent<engine::Image>();
    s->SetFillRect(fill->rectTransform());
    s->SetHandleRect(handle->rectTransform());
    s->SetMinValue(min);
    s->SetMaxValue(max);
    s->SetWholeNumbers(whole);
    return s;
  }
};

TEST_F(ControlsTest, PersistentClickListenersSurviveRemoveAllListeners) {
  Button* b = Make<Button>("B", {100, 100, 200, 100});
  std::vector<std::string> log;
  b->onClick.AddPersistentListener([&] { log.push_back("asset"); });
  b->onClick.AddListener([&] { log.push_back("code"); });
  Click({200, 150});
  b->onClick.RemoveAllListeners();
  Click({200, 150});
  EXPECT_EQ(log, (std::vector<std::string>{"asset", "code", "asset"}));
}

TEST_F(ControlsTest, ButtonIgnoresOtherMouseButtons) {
  Button* b = Make<Button>("B", {100, 100, 200, 100});
  int clicks = 0;
  b->onClick.AddListener([&] { ++clicks; });
  NullInput::PointerDown(200, 150, engine::MouseButton::Right);
  Step();
  NullInput::PointerUp(200, 150, engine::MouseButton::Right);
  Step();
  EXPECT_EQ(clicks, 0);
}

TEST_F(ControlsTest, SliderClampsAndRoundsToWholeNumbers) {
  struct Case {
    float min, max;
    bool whole;
    float input, expected;
  } cases[] = {
      {0, 100, false, 66.9f, 66.9f},   {0, 100, true, 66.9f, 67.0f}, {0, 100, true, 66.4f, 66.0f},
      {0, 100, false, 150.0f, 100.0f}, {0, 100, false, -3.0f, 0.0f}, {10, 20, true, 2.0f, 10.0f},
      {0, 1, false, NAN, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.min << ".." << c.max << (c.whole ? " whole " : " ") << c.input);
    Slider* s = MakeSlider(c.min, c.max, c.whole);
    s->SetValue(c.input);
    EXPECT_FLOAT_EQ(s->value(), c.expected);
    engine::Destroy(s->gameObject());
    Step();
  }
}

TEST_F(ControlsTest, SliderRaisesValueChangedOnlyWhenTheValueChanges) {
  Slider* s = MakeSlider(0, 100, true);
  std::vector<float> seen;
  s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  s->SetValue(40);
  s->SetValue(40.2f);  // rounds to the same value
  s->SetValueWithoutNotify(70);
  s->SetMaxValue(50);  // the value is clamped to the new range
  EXPECT_EQ(seen, (std::vector<float>{40, 50}));
  EXPECT_FLOAT_EQ(s->normalizedValue(), 1.0f);
}

TEST_F(ControlsTest, SliderVisualsFollowTheValue) {
  Slider* s = MakeSlider(0, 100, false);
  s->SetValue(25);
  EXPECT_EQ(s->fillRect()->anchorMax(), Vec2(0.25f, 1));
  EXPECT_EQ(s->handleRect()->anchorMin(), Vec2(0.25f, 0));
  s->SetDirection(Slider::Direction::RightToLeft);
  EXPECT_EQ(s->fillRect()->anchorMin(), Vec2(0.75f, 0));
  EXPECT_EQ(s->handleRect()->anchorMax(), Vec2(0.75f, 1));
}

TEST_F(ControlsTest, SliderFollowsThePointer) {
  Slider* s = MakeSlider(0, 100, true);
  NullInput::PointerDown(350, 520);  // a quarter along the track: jump there
  Step();
  EXPECT_FLOAT_EQ(s->value(), 25);
  NullInput::MovePointer(850, 520);
  Step();
  EXPECT_FLOAT_EQ(s->value(), 75);
  NullInput::MovePointer(2000, 520);
  Step();
  EXPECT_FLOAT_EQ(s->value(), 100) << "past the end clamps";
  NullInput::PointerUp(2000, 520);
  Step();

  // Grabbing the handle off-centre keeps it where it was grabbed.
  s->SetValue(50);
  NullInput::PointerDown(610, 520);  // 10 px right of the handle's centre
  Step();
  EXPECT_FLOAT_EQ(s->value(), 50);
  NullInput::MovePointer(710, 520);
  Step();
  EXPECT_FLOAT_EQ(s->value(), 60);
  NullInput::PointerUp(710, 520);
  Step();

  s->SetInteractable(false);
  NullInput::PointerDown(150, 520);
  Step();
  EXPECT_FLOAT_EQ(s->value(), 60) << "a disabled slider ignores the pointer";
}

TEST_F(ControlsTest, SliderStepsWithLeftAndRightWhenNoNeighbourIsThere) {
  Slider* whole = MakeSlider(0, 100, true);
  events->SetSelectedGameObject(whole->gameObject());
  whole->SetNavigation(Navigation::ExplicitNavigation(nullptr, nullptr, nullptr, nullptr));
  whole->SetValue(50);
  TapKey(Key::Right);
  EXPECT_FLOAT_EQ(whole->value(), 51);
  TapKey(Key::Left);
  TapKey(Key::Left);
  EXPECT_FLOAT_EQ(whole->value(), 49);

  Button* below = Make<Button>("Below", {100, 100, 200, 100});
  whole->SetNavigation(Navigation::ExplicitNavigation(nullptr, below, nullptr, below));
  TapKey(Key::Right);
  EXPECT_EQ(events->currentSelectedGameObject(), below->gameObject()) << "a neighbour wins";
  EXPECT_FLOAT_EQ(whole->value(), 49);

  Slider* fraction = MakeSlider(0, 2, false);
  fraction->SetNavigation(Navigation::ExplicitNavigation(nullptr, nullptr, nullptr, nullptr));
  events->SetSelectedGameObject(fraction->gameObject());
  TapKey(Key::Right);
  EXPECT_FLOAT_EQ(fraction->value(), 0.2f) << "a tenth of the range";
}

TEST_F(ControlsTest, ToggleFlipsOnClickAndSubmit) {
  Toggle* t = Make<Toggle>("T", {100, 100, 80, 80});
  engine::GameObject* check = MakeRect("Check", t->transform(), {10, 10, 60, 60});
  t->SetGraphic(check->AddComponent<engine::Image>());
  EXPECT_FALSE(t->graphic()->enabled());
  std::vector<bool> seen;
  t->onValueChanged.AddListener([&](bool v) { seen.push_back(v); });
  Click({140, 140});
  EXPECT_TRUE(t->isOn());
  EXPECT_TRUE(t->graphic()->enabled());
  events->SetSelectedGameObject(t->gameObject());
  TapKey(Key::Return);
  EXPECT_FALSE(t->isOn());
  t->SetIsOnWithoutNotify(true);
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(ControlsTest, ToggleGroupKeepsExactlyOneOn) {
  auto* group =
      engine::GameObject::CreateUI("Group", canvas->transform())->AddComponent<ToggleGroup>();
  Toggle* a = Make<Toggle>("A", {100, 100, 80, 80});
  Toggle* b = Make<Toggle>("B", {300, 100, 80, 80});
  a->SetGroup(group);
  b->SetGroup(group);
  Step();
  EXPECT_TRUE(a->isOn()) << "a group that refuses none switches its first toggle on";
  Click({340, 140});
  EXPECT_TRUE(b->isOn());
  EXPECT_FALSE(a->isOn());
  Click({340, 140});
  EXPECT_TRUE(b->isOn()) << "the last one on cannot be switched off";
  group->SetAllowSwitchOff(true);
  Click({340, 140});
  EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(ControlsTest, ScrollbarClampsSnapsAndPlacesItsHandle) {
  Scrollbar* bar = Make<Scrollbar>("Bar", {1800, 100, 40, 800});
  bar->SetDirection(Scrollbar::Direction::BottomToTop);
  engine::GameObject* handle = MakeRect("Handle", bar->transform(), {0, 0, 0, 0});
  handle->rectTransform()->SetSizeDelta({0, 0});
  bar->SetHandleRect(handle->rectTransform());
  bar->SetSize(0.25f);
  bar->SetValue(1.5f);
  EXPECT_FLOAT_EQ(bar->value(), 1);
  EXPECT_EQ(handle->rectTransform()->anchorMin(), Vec2(0, 0.75f));
  EXPECT_EQ(handle->rectTransform()->anchorMax(), Vec2(1, 1));
  bar->SetNumberOfSteps(5);
  bar->SetValue(0.3f);
  EXPECT_FLOAT_EQ(bar->value(), 0.25f);

  // A press on the track below the handle pages down by one size.
  bar->SetNumberOfSteps(0);
  bar->SetValue(1);
  Click({1820, 150});
  EXPECT_FLOAT_EQ(bar->value(), 0.75f);
}

class ScrollTest : public ui_test::UiFixture {
 protected:
  void SetUp() override {
    engine::GameObject* viewGo = MakeRect("View", canvas->transform(), {100, 100, 400, 300});
    viewGo->AddComponent<engine::Image>();
    view = viewGo->AddComponent<ScrollRect>();
    view->SetHorizontal(false);
    view->SetInertia(false);
    content = MakeRect("Content", viewGo->transform(), {0, -900, 400, 1200})->rectTransform();
    view->SetContent(content);
    bar = Make<Scrollbar>("Bar", {520, 100, 20, 300});
    bar->SetDirection(Scrollbar::Direction::BottomToTop);
    view->SetVerticalScrollbar(bar);
    Step();
  }
  ScrollRect* view = nullptr;
  engine::RectTransform* content = nullptr;
  Scrollbar* bar = nullptr;
};

TEST_F(ScrollTest, VerticalNormalizedPositionRunsFromBottomToTop) {
  EXPECT_NEAR(view->verticalNormalizedPosition(), 1, 1e-4f);
  view->SetVerticalNormalizedPosition(0);
  EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3f);
  view->SetVerticalNormalizedPosition(0.5f);
  EXPECT_NEAR(content->anchoredPosition().y, -450, 1e-3f);
  EXPECT_NEAR(view->verticalNormalizedPosition(), 0.5f, 1e-4f);
  Step();
  EXPECT_NEAR(bar->value(), 0.5f, 1e-4f) << "the scrollbar follows";
  EXPECT_NEAR(bar->size(), 0.25f, 1e-4f) << "its handle shows the visible fraction";
}

TEST_F(ScrollTest, ScrollbarDrivesTheContentEvenAfterItsCodeListenersAreCleared) {
  std::vector<Vec2> changes;
  view->onValueChanged.AddListener([&](Vec2 p) { changes.push_back(p); });
  bar->onValueChanged.RemoveAllListeners();
  bar->SetValue(0);
  EXPECT_NEAR(view->verticalNormalizedPosition(), 0, 1e-4f);
  Step();
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_NEAR(changes[0].y, 0, 1e-4f);
}

TEST_F(ScrollTest, WheelScrollsAndClampsAtTheEnds) {
  view->SetScrollSensitivity(100);
  NullInput::MovePointer(300, 250);
  NullInput::Scroll(0, -2);  // down: the content moves up
  Step();
  EXPECT_NEAR(content->anchoredPosition().y, -700, 1e-3f);
  NullInput::Scroll(0, 5);
  Step();
  EXPECT_NEAR(content->anchoredPosition().y, -900, 1e-3f) << "clamped at the top";
  EXPECT_NEAR(view->verticalNormalizedPosition(), 1, 1e-4f);
}

TEST_F(ScrollTest, ContentPushedOutOfRangeSnapsBack) {
  content->SetAnchoredPosition({0, 200});
  Step();
  EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3f);
  EXPECT_NEAR(view->verticalNormalizedPosition(), 0, 1e-4f);
}

TEST_F(ScrollTest, ADragGlidesOnWithInertia) {
  view->SetInertia(true);
  NullInput::PointerDown(300, 200);
  Step();
  for (int i = 1; i <= 6; ++i) {
    NullInput::MovePointer(300, 200 + 15.0f * static_cast<float>(i));
    Step();
  }
  NullInput::PointerUp(300, 290);
  Step();
  const float released = content->anchoredPosition().y;
  Step(10);
  EXPECT_GT(content->anchoredPosition().y, released + 1) << "it keeps moving after the release";
  Step(600);
  EXPECT_EQ(view->velocity(), Vec2(0, 0)) << "and comes to rest";
}

TEST_F(ControlsTest, SpriteSwapShowsTheStateSpriteAndRestoresTheOwn) {
  Button* b = Make<Button>("B", {100, 100, 200, 100});
  auto own = engine::Sprite::CreateSolid("Own", {10, 10});
  auto selected = engine::Sprite::CreateSolid("Selected", {10, 10});
  b->image()->SetSprite(own);
  engine::SpriteState state;
  state.selectedSprite = selected;
  b->SetSpriteState(state);
  b->SetTransition(engine::Transition::SpriteSwap);
  events->SetSelectedGameObject(b->gameObject());
  EXPECT_EQ(b->image()->activeSprite(), selected);
  EXPECT_EQ(b->image()->sprite(), own) << "shown through the override";
  events->SetSelectedGameObject(nullptr);
  EXPECT_EQ(b->image()->activeSprite(), own);
  EXPECT_EQ(b->image()->overrideSprite(), nullptr);
}

TEST_F(ControlsTest, SpriteSwapKeepsWhatTheGameSetMeanwhile) {
  Button* b = Make<Button>("B", {100, 100, 200, 100});
  auto locked = engine::Sprite::CreateSolid("Locked", {10, 10});
  auto unlocked = engine::Sprite::CreateSolid("Unlocked", {10, 10});
  auto selected = engine::Sprite::CreateSolid("Selected", {10, 10});
  auto pressed = engine::Sprite::CreateSolid("Pressed", {10, 10});
  b->image()->SetSprite(locked);
  engine::SpriteState state;
  state.selectedSprite = selected;
  state.pressedSprite = pressed;
  b->SetSpriteState(state);
  b->SetTransition(engine::Transition::SpriteSwap);

  events->SetSelectedGameObject(b->gameObject());
  b->image()->SetSprite(unlocked);  // the game unlocks the level while it is selected
  EXPECT_EQ(b->image()->activeSprite(), selected);
  NullInput::PointerDown(200, 150);
  Step();
  EXPECT_EQ(b->image()->activeSprite(), pressed);
  NullInput::PointerUp(200, 150);
  Step();
  events->SetSelectedGameObject(nullptr);
  NullInput::MovePointer(1500, 900);
  Step();
  EXPECT_EQ(b->image()->activeSprite(), unlocked);

  // A new target image takes the swap over; the old one loses the override it was given.
  events->SetSelectedGameObject(b->gameObject());
  engine::Image* old = b->image();
  auto* other =
      MakeRect("Other", canvas->transform(), {400, 100, 100, 100})->AddComponent<engine::Image>();
  b->SetTargetGraphic(other);
  EXPECT_EQ(old->overrideSprite(), nullptr);
  EXPECT_EQ(other->activeSprite(), selected);
  b->SetTransition(engine::Transition::None);
  EXPECT_EQ(other->overrideSprite(), nullptr);
}

// Stands in for an animator: records the triggers it is sent by name.
class TriggerRecorder : public engine::Behaviour {
 public:
  std::vector<std::string> set;
  int resets = 0;

 protected:
  void Awake() override {
    RegisterCall("SetTrigger", [this](const std::string& name) { set.push_back(name); });
    RegisterCall("ResetTrigger", [this](const std::string&) { ++resets; });
  }
};

TEST_F(ControlsTest, AnimationTransitionSendsTriggerNamesToTheAnimator) {
  Button* b = Make<Button>("B", {100, 100, 200, 100});
  auto* animator = b->gameObject()->AddComponent<TriggerRecorder>();
  engine::AnimationTriggers triggers;
  triggers.pressedTrigger = "Selected";  // as the game swaps them on phones
  triggers.selectedTrigger = "Normal";
  b->SetAnimationTriggers(triggers);
  b->SetTransition(engine::Transition::Animation);
  animator->set.clear();
  NullInput::PointerDown(200, 150);
  Step();
  events->SetSelectedGameObject(b->gameObject());
  NullInput::PointerUp(200, 150);
  Step();
  b->SetInteractable(false);
  EXPECT_EQ(animator->set,
            (std::vector<std::string>{"Highlighted", "Selected", "Normal", "Disabled"}));
  EXPECT_GT(animator->resets, 0);
}

// A controller with one state per control state, each entered on its trigger from anywhere.
std::shared_ptr<engine::AnimatorController> ControlStatesController() {
  auto c = std::make_shared<engine::AnimatorController>("Control");
  for (const char* name : {"Normal", "Highlighted", "Pressed", "Selected", "Disabled"}) {
    c->AddTrigger(name);
    c->AddState(name, nullptr);
    c->AddAnyStateTransition(name, {engine::AnimatorCondition::If(name)});
  }
  return c;
}

TEST_F(ControlsTest, AnimationTransitionDrivesARealAnimatorsStates) {
  Engine().AddSystem<engine::AnimationSystem>();
  Button* b = Make<Button>("B", {100, 100, 200, 100});
  auto* animator = b->gameObject()->AddComponent<engine::Animator>(ControlStatesController());
  b->SetTransition(engine::Transition::Animation);
  engine::ColorBlock timing = b->colors();
  timing.fadeDuration = 0.1f;  // how long a submitted button shows its pressed look
  b->SetColors(timing);
  auto state = [&] {
    Step();
    return std::string(animator->GetCurrentAnimatorStateInfo().name);
  };
  EXPECT_EQ(state(), "Normal");
  events->SetSelectedGameObject(b->gameObject());
  EXPECT_EQ(state(), "Selected");
  // OK flashes the pressed look, then the selected one returns.
  NullInput::PressKey(Key::Return);
  EXPECT_EQ(state(), "Pressed");
  NullInput::ReleaseKey(Key::Return);
  StepSeconds(0.5);
  EXPECT_EQ(state(), "Selected");
  events->SetSelectedGameObject(nullptr);
  EXPECT_EQ(state(), "Normal");
  NullInput::MovePointer(200, 150);
  EXPECT_EQ(state(), "Highlighted");
  b->SetInteractable(false);
  EXPECT_EQ(state(), "Disabled");
  b->SetInteractable(true);
  EXPECT_EQ(state(), "Highlighted");
}

TEST_F(ControlsTest, AnObjectWithoutAnimatorIsLeftAloneByTheAnimationTransition) {
  Button* b = Make<Button>("B", {100, 100, 200, 100});
  b->SetTransition(engine::Transition::Animation);
  events->SetSelectedGameObject(b->gameObject());
  EXPECT_EQ(b->currentSelectionState(), engine::SelectionState::Selected);
}

}  // namespace
