/*
 * Runs the volume, bar, scroll, toggle and carousel widgets against real engine controls, and
 * checks both what they show and what they pass on. WidgetsTest supplies a canvas, and the derived
 * fixtures add one wired widget with its helpers. Control reaches a widget by a direct call, by a
 * control's change listener, by a selection made in the event system, or by frames stepped with a
 * faked key. Widgets that do work on activation are built on an inactive object and switched on
 * once their fields are filled, so that order matters in the fixtures.
 */
#include "InterfaceFixture.h"

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/render/Text.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/core/Seams.h"
#include "game/ui/util/ImageSwitchObject.h"
#include "game/ui/widgets/Carousel.h"
#include "game/ui/widgets/ScrollBarSpriteSwap.h"
#include "game/ui/widgets/ScrollRectMover.h"
#include "game/ui/widgets/ScrollbarIncrementer.h"
#include "game/ui/widgets/ScrollbarVerticalReset.h"
#include "game/ui/widgets/SliderBar.h"
#include "game/ui/widgets/SliderBarUnit.h"
#include "game/ui/widgets/SlidingBarText.h"
#include "game/ui/widgets/ToggleList.h"
#include "game/ui/widgets/ToggleObject.h"
#include "game/ui/widgets/VolFrame.h"
#include "game/ui/widgets/VolSlider.h"
#include "game/ui/widgets/VolSymbol.h"
#include "game/ui/widgets/VolText.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using Velmo::VolSlider;

// Stands in for the game's progress store.
class VolumeStore : public engine::Behaviour, public Velmo::IVolumeStore {
 public:
  float GetSfxVolume() const override { return sfx; }
  float GetBgmVolume() const override { return bgm; }
  // Writes are only recorded and leave sfx and bgm alone, so the getters keep returning the values
  // the test chose. A repeated write shows up as an extra entry.
  void UpdateSfxVolume(int v) override { sfxWrites.push_back(v); }
  void UpdateBgmVolume(int v) override { bgmWrites.push_back(v); }
  // The two stored volumes differ, so reading the wrong channel would show 35 in place of 80.
  float sfx = 80;
  float bgm = 35;
  std::vector<int> sfxWrites, bgmWrites;
};

class WidgetsTest : public interface_test::InterfaceFixture {
 protected:
  // Derived fixtures call this before anything else in their own SetUp, because Ui needs the
  // canvas.
  void SetUp() override { canvas = MakeCanvas(); }

  // Without a parent the object goes directly under the canvas.
  GameObject* Ui(const std::string& name, GameObject* parent = nullptr) {
    return GameObject::CreateUI(name, (parent ? parent : canvas->gameObject())->transform());
  }

  engine::Canvas* canvas = nullptr;
};

class VolSliderTest : public WidgetsTest {
 protected:
  void SetUp() override {
    WidgetsTest::SetUp();
    store = GameObject::Create("GameData")->AddComponent<VolumeStore>();
    root = Ui("Volume");
    // Kept inactive while it is wired, because VolSlider fetches the stored volume on activation
    // and needs its slider, store and text by then. Each test picks the VolType and then switches
    // the object on.
    root->SetActive(false);
    slider = root->AddComponent<engine::Slider>();
    // The range equals the percentage shown, so a slider value needs no conversion before it is
    // stored or printed.
    slider->SetMinValue(0);
    slider->SetMaxValue(100);
    volume = root->AddComponent<VolSlider>();
    volume->Slider = slider;
    volume->GameData = store;
    label = Ui("Label", root)->AddComponent<engine::Text>();
    text = root->AddComponent<Velmo::VolText>();
    text->VolumeText = label;
    text->SelectedColor = {1, 0, 0, 1};
    text->DeselectedColor = {0, 0, 1, 1};
    volume->VolText = text;
    // Completes the path from control to store: SetValue fires this listener, and UpdateVolume
    // then writes the store and the label. SetValueWithoutNotify bypasses it.
    slider->onValueChanged.AddPersistentListener([this](float) { volume->UpdateVolume(); });
  }

  VolumeStore* store = nullptr;
  GameObject* root = nullptr;
  engine::Slider* slider = nullptr;
  VolSlider* volume = nullptr;
  engine::Text* label = nullptr;
  Velmo::VolText* text = nullptr;
};

TEST_F(VolSliderTest, ShowsTheStoredVolumeOfItsTypeAndStoresWholeNumbers) {
  // `writes` is a pointer to the member list that should receive the values, so one loop body can
  // check either channel.
  struct Case {
    VolSlider::VolTypes type;
    float stored;
    std::vector<int> VolumeStore::*writes;
  };
  for (const Case& c : {Case{VolSlider::VolTypes::Sfx, 80, &VolumeStore::sfxWrites},
                        Case{VolSlider::VolTypes::Bgm, 35, &VolumeStore::bgmWrites}}) {
    store->sfxWrites.clear();
    store->bgmWrites.clear();
    // Must be set before the activation below, which uses it to choose the stored volume.
    volume->VolType = c.type;
    root->SetActive(true);
    EXPECT_FLOAT_EQ(slider->value(), c.stored);
    EXPECT_EQ(label->text(), std::to_string(static_cast<int>(c.stored)) + "%");

    (store->*c.writes).clear();
    // The list was emptied just above, so writes made during activation do not count and exactly
    // one is expected for this change. 66.9 is stored as 66, where rounding would give 67.
    slider->SetValue(66.9f);
    EXPECT_EQ(store->*c.writes, std::vector<int>{66}) << "truncated, not rounded";
    EXPECT_EQ(label->text(), "66%");
    // The low end of the same rule: 0.4 becomes 0.
    slider->SetValue(0.4f);
    EXPECT_EQ((store->*c.writes).back(), 0);
    EXPECT_EQ(label->text(), "0%");
    // Switched off so that the next case gets a fresh activation, which reads the store under its
    // own type.
    root->SetActive(false);
  }
}

TEST_F(VolSliderTest, AnUnknownTypeStoresNothingButStillShowsTheValue) {
  testing_support::LogCapture log;
  // A value outside the named types, so there is no channel to read from or write to.
  volume->VolType = static_cast<VolSlider::VolTypes>(7);
  // Set without notifying, so the first warning can come only from the activation. With no stored
  // volume to replace it, 12 is what the label shows.
  slider->SetValueWithoutNotify(12);
  root->SetActive(true);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Volume type does not exist"), 1);
  EXPECT_EQ(label->text(), "12%");
  // The second warning comes from the attempt to store. The label is still updated, with 42.5 cut
  // to 42.
  slider->SetValue(42.5f);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Volume type does not exist"), 2);
  EXPECT_TRUE(store->sfxWrites.empty());
  EXPECT_TRUE(store->bgmWrites.empty());
  EXPECT_EQ(label->text(), "42%");
}

TEST_F(VolSliderTest, SelectionSwitchesTheSymbolTheTextAndTheFrame) {
  auto on = engine::Sprite::CreateSolid("On", {4, 4});
  auto off = engine::Sprite::CreateSolid("Off", {4, 4});
  auto* symbol = root->AddComponent<Velmo::VolSymbol>();
  symbol->VolSymbolImage = Ui("Symbol", root)->AddComponent<engine::Image>();
  auto* frame = root->AddComponent<Velmo::VolFrame>();
  frame->VolFrameImage = Ui("Frame", root)->AddComponent<engine::Image>();
  // Loops over addresses because the fields sit in two different classes but have the same type.
  for (auto* s : {&symbol->SelectedSprite, &frame->SelectedSprite}) *s = on;
  for (auto* s : {&symbol->DeselectedSprite, &frame->DeselectedSprite}) *s = off;
  volume->VolSymbol = symbol;
  volume->VolFrame = frame;
  root->SetActive(true);

  // No widget is called directly; the change of selection alone has to reach the symbol, the frame
  // and the text colour.
  events->SetSelectedGameObject(root);
  EXPECT_EQ(symbol->VolSymbolImage->sprite(), on);
  EXPECT_EQ(frame->VolFrameImage->sprite(), on);
  EXPECT_EQ(label->color(), text->SelectedColor);
  // An empty selection deselects the root, which must bring all three looks back.
  events->SetSelectedGameObject(nullptr);
  EXPECT_EQ(symbol->VolSymbolImage->sprite(), off);
  EXPECT_EQ(frame->VolFrameImage->sprite(), off);
  EXPECT_EQ(label->color(), text->DeselectedColor);
}

class SliderBarTest : public WidgetsTest {
 protected:
  void SetUp() override {
    WidgetsTest::SetUp();
    GameObject* row = Ui("Bar");
    bar = row->AddComponent<Velmo::SliderBar>();
    // Units are appended from left to right, and their place in the list becomes their Index.
    for (int i = 0; i < 5; ++i) {
      GameObject* go = Ui("Unit" + std::to_string(i), row);
      go->AddComponent<engine::Image>();
      auto* toggle = go->AddComponent<engine::Toggle>();
      auto* unit = go->AddComponent<Velmo::SliderBarUnit>();
      unit->Unit = toggle;
      // The toggle's new state is dropped on purpose: a change in either direction means that this
      // unit was pressed, and the bar works out the states itself.
      toggle->onValueChanged.AddPersistentListener([unit](bool) { unit->Invoke(); });
      bar->Units.emplace_back(unit);
    }
    bar->OnSynchronize = [this](int index) { raised.push_back(index); };
    // Numbers the units 0 to 4 and raises nothing, since the first test finds a single entry after
    // its first Synchronize.
    bar->Initialize();
  }

  // Reads the toggles and not the bar's own value, so a bar that counts correctly but draws
  // wrongly is caught.
  std::vector<bool> onStates() const {
    std::vector<bool> out;
    for (const auto& unit : bar->Units) out.push_back(unit->Unit->isOn());
    return out;
  }

  Velmo::SliderBar* bar = nullptr;
  std::vector<int> raised;
};

TEST_F(SliderBarTest, SynchronizeSwitchesOnTheUnitsUpToTheIndexAndRaisesOnce) {
  for (int i = 0; i < 5; ++i) EXPECT_EQ(bar->Units[static_cast<size_t>(i)]->Index, i);
  // Minus one lies outside the unit indices and marks a bar that has not been set yet.
  EXPECT_EQ(bar->currentValue(), -1);
  bar->Synchronize(2);
  EXPECT_EQ(onStates(), (std::vector<bool>{true, true, true, false, false}));
  // The value is the number of lit units, one more than the index: index 2 gives 3.
  EXPECT_EQ(bar->GetValue(), 3);
  // Three toggles were switched on, yet one call is raised. A bar that reacted to its own toggle
  // changes as if they were presses would add more entries here.
  EXPECT_EQ(raised, std::vector<int>{2});
  bar->Synchronize(2);
  EXPECT_EQ(raised, std::vector<int>{2}) << "the same value raises nothing";
}

TEST_F(SliderBarTest, MoveSliderStaysOnTheBar) {
  bar->Synchronize(2);
  // 2 + 3 = 5 is past the last index, 4. The move is refused as a whole and not shortened to the
  // end, so the bar stays at 2.
  bar->MoveSlider(+3);
  EXPECT_EQ(bar->currentValue(), 2);
  bar->MoveSlider(+2);
  EXPECT_EQ(bar->currentValue(), 4);
  EXPECT_EQ(bar->GetValue(), 5);
  // 4 - 5 = -1 is refused in the same way at the lower end.
  bar->MoveSlider(-5);
  EXPECT_EQ(bar->currentValue(), 4);
  bar->MoveSlider(-4);
  EXPECT_EQ(bar->currentValue(), 0);
  EXPECT_EQ(bar->GetValue(), 1);
  // The two refused moves raise nothing, which leaves the starting 2, then 4 and 0.
  EXPECT_EQ(raised, (std::vector<int>{2, 4, 0}));
}

TEST_F(SliderBarTest, PressingAUnitMovesTheBarThereAndPressingTheCurrentOneKeepsIt) {
  bar->Synchronize(1);
  bar->Units[3]->Unit->SetIsOn(true);  // as a tap flips it
  EXPECT_EQ(bar->currentValue(), 3);
  EXPECT_EQ(onStates(), (std::vector<bool>{true, true, true, true, false}));
  // The toggle has already switched itself off when its listener runs. The bar must switch it on
  // again although its value does not change, or the lit row would lose its last unit.
  bar->Units[3]->Unit->SetIsOn(false);  // the current unit tapped again
  EXPECT_EQ(bar->currentValue(), 3);
  EXPECT_EQ(onStates(), (std::vector<bool>{true, true, true, true, false}));
  // Unit 0 was lit, so the tap switches it off; the bar still takes it as a move to index 0 and
  // leaves that one unit on.
  bar->Units[0]->Unit->SetIsOn(false);
  EXPECT_EQ(onStates(), (std::vector<bool>{true, false, false, false, false}));
}

TEST_F(WidgetsTest, SlidingBarTextShowsAmountOverMaximumAndFillsTheBar) {
  GameObject* go = Ui("Progress");
  auto* bar = go->AddComponent<Velmo::SlidingBarText>();
  bar->Image = Ui("Fill", go)->AddComponent<engine::Image>();
  bar->Image->SetType(engine::Image::Type::Filled);
  bar->Text = Ui("Caption", go)->AddComponent<engine::Text>();
  // 3 / 4 fills 0.75 of the bar.
  bar->Set(3, 4);
  EXPECT_EQ(bar->Text->text(), "3/4");
  EXPECT_FLOAT_EQ(bar->Image->fillAmount(), 0.75f);
  // A maximum of zero must not reach the division: the fill becomes 0, while the caption still
  // shows the raw numbers.
  bar->Set(2, 0);
  EXPECT_EQ(bar->Text->text(), "2/0");
  EXPECT_FLOAT_EQ(bar->Image->fillAmount(), 0.0f);
}

class ScrollbarIncrementerTest : public WidgetsTest {
 protected:
  void SetUp() override {
    WidgetsTest::SetUp();
    GameObject* track = Ui("Track");
    track->AddComponent<engine::Image>();
    bar = track->AddComponent<engine::Scrollbar>();
    bar->SetDirection(engine::Scrollbar::Direction::BottomToTop);
    GameObject* arrow = Ui("Arrow");
    trigger = arrow->AddComponent<engine::EventTrigger>();
    button = MakeButton("Action", canvas->transform());
    // Starts off, so finding it interactable later proves that a step switched it on.
    button->SetInteractable(false);
    incrementer = arrow->AddComponent<Velmo::ScrollbarIncrementer>();
    incrementer->Scrollbar = bar;
    incrementer->Trigger = trigger;
    incrementer->ButtonAction = button;
  }

  engine::Scrollbar* bar = nullptr;
  engine::EventTrigger* trigger = nullptr;
  engine::Button* button = nullptr;
  Velmo::ScrollbarIncrementer* incrementer = nullptr;
};

TEST_F(ScrollbarIncrementerTest, StepsClampAndSwitchTheTriggerOffAtTheEnd) {
  EXPECT_FLOAT_EQ(incrementer->Step, 0.1f);
  EXPECT_FLOAT_EQ(incrementer->HoldFrequency, 0.1f);
  // 0.95 + 0.1 would be 1.05, so the step has to be cut at 1. Reaching the limit also disables the
  // trigger, as there is nowhere further to go.
  bar->SetValue(0.95f);
  incrementer->Increment();
  EXPECT_FLOAT_EQ(bar->value(), 1.0f);
  EXPECT_FALSE(trigger->enabled());
  EXPECT_TRUE(button->interactable());
  // Called directly, since the trigger is disabled at this point. Moving away from the end, from 1
  // to 0.9, enables it again.
  incrementer->Decrement();
  EXPECT_NEAR(bar->value(), 0.9f, 1e-6);
  EXPECT_TRUE(trigger->enabled());
  // The lower end mirrors the upper: 0.05 - 0.1 is cut at 0, and the trigger goes off.
  bar->SetValue(0.05f);
  incrementer->Decrement();
  EXPECT_FLOAT_EQ(bar->value(), 0.0f);
  EXPECT_FALSE(trigger->enabled());
}

TEST_F(ScrollbarIncrementerTest, HoldingRepeatsEveryHoldFrequencyAfterTheFirstWait) {
  // Binary-exact times, so each wait ends on a known frame.
  constexpr double FRAME_64 = 1.0 / 64;
  incrementer->HoldFrequency = 0.125f;  // eight frames
  bar->SetValue(0.0f);
  // The argument gives the direction: true steps up, false steps down.
  incrementer->OnPointerDown(true);
  // Seven frames make 0.109375 seconds, just short of 0.125; the eighth completes the wait and
  // brings the first step.
  Step(7, FRAME_64);
  EXPECT_FLOAT_EQ(bar->value(), 0.0f) << "a short press steps nothing by this route";
  Step(1, FRAME_64);
  EXPECT_NEAR(bar->value(), 0.1f, 1e-6);
  // Sixteen frames hold two further waits, so two steps take the value from 0.1 to 0.3.
  Step(16, FRAME_64);
  EXPECT_NEAR(bar->value(), 0.3f, 1e-6);
  incrementer->OnPointerUp();
  // Time enough for four more steps, so an unchanged value shows that the release ended the
  // repeat.
  Step(32, FRAME_64);
  EXPECT_NEAR(bar->value(), 0.3f, 1e-6);

  incrementer->OnPointerDown(false);
  Step(4, FRAME_64);
  incrementer->OnPointerDown(false);  // a second press restarts the wait
  // Had the first press kept its own wait, it would end four frames into these seven. An unchanged
  // value shows that the old wait was dropped.
  Step(7, FRAME_64);
  EXPECT_NEAR(bar->value(), 0.3f, 1e-6);
  // The eighth frame since the second press. One step, from 0.3 to 0.2, also shows that a single
  // repeat is running and not two.
  Step(1, FRAME_64);
  EXPECT_NEAR(bar->value(), 0.2f, 1e-6);
}

class ScrollRectMoverTest : public WidgetsTest {
 protected:
  void SetUp() override {
    WidgetsTest::SetUp();
    GameObject* view = Ui("View");
    view->rectTransform()->SetSizeDelta({400, 400});
    view->AddComponent<engine::Image>();
    scroll = view->AddComponent<engine::ScrollRect>();
    scroll->SetHorizontal(false);
    // Without inertia the panel does not drift on after a move, so a frame's change is the mover's
    // own.
    scroll->SetInertia(false);
    GameObject* content = Ui("Content", view);
    // Ten times the height of the view, so there is room to scroll in both directions from the
    // middle.
    content->rectTransform()->SetSizeDelta({400, 4000});
    scroll->SetContent(content->rectTransform());
    GameObject* track = Ui("Scrollbar");
    track->AddComponent<engine::Image>();
    scrollbar = track->AddComponent<engine::Scrollbar>();
    scrollbar->SetDirection(engine::Scrollbar::Direction::BottomToTop);
    scroll->SetVerticalScrollbar(scrollbar);

    holder = Ui("Mover");
    // Inactive while it is wired; the tests switch it on, in one case only after changing the
    // platform.
    holder->SetActive(false);
    swap = holder->AddComponent<Velmo::ScrollBarSpriteSwap>();
    swap->ScrollBarFrameImage = track->GetComponent<engine::Image>();
    swap->ActiveScrollBarFrameSprite = lit;
    swap->NonactiveScrollBarFrameSprite = dark;
    mover = holder->AddComponent<Velmo::ScrollRectMover>();
    mover->ScrollRect = scroll;
    mover->VerticalScrollBar = scrollbar;
    mover->ChangeScrollBarSprite = true;
    mover->ScrollBarSpriteSwap = swap;
  }

  std::shared_ptr<engine::Sprite> lit = engine::Sprite::CreateSolid("Lit", {4, 4});
  std::shared_ptr<engine::Sprite> dark = engine::Sprite::CreateSolid("Dark", {4, 4});
  engine::ScrollRect* scroll = nullptr;
  engine::Scrollbar* scrollbar = nullptr;
  GameObject* holder = nullptr;
  Velmo::ScrollBarSpriteSwap* swap = nullptr;
  Velmo::ScrollRectMover* mover = nullptr;
};

TEST_F(ScrollRectMoverTest, TheAxisMovesThePanelByTimeAndSpeedUpToTheCap) {
  holder->SetActive(true);
  struct Case {
    float speed;
    float moved;
  };
  // The move per frame is speed times frame time in normalized position: 1 * 0.02 = 0.02. For
  // speed 10 the product is 0.2, which the cap cuts to 0.05.
  for (const Case& c : {Case{1, 0.02f}, Case{10, 0.05f}}) {
    mover->Speed = c.speed;
    // Back to the middle in each round, so that moves do not add up and neither end limits them.
    scroll->SetVerticalNormalizedPosition(0.5f);
    Step(1, 0.02);
    engine::NullInput::PressKey(engine::Key::Up);
    Step(1, 0.02);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f + c.moved, 1e-4) << c.speed;
    EXPECT_TRUE(swap->ScrollBarStatus);
    EXPECT_EQ(swap->ScrollBarFrameImage->sprite(), lit);
    // One frame without the key must turn the status off and bring back the dark sprite.
    engine::NullInput::ReleaseKey(engine::Key::Up);
    Step(1, 0.02);
    EXPECT_FALSE(swap->ScrollBarStatus);
    EXPECT_EQ(swap->ScrollBarFrameImage->sprite(), dark);
  }
}

TEST_F(ScrollRectMoverTest, AtTheEndThePanelStaysAndTheStatusIsOff) {
  holder->SetActive(true);
  scroll->SetVerticalNormalizedPosition(1.0f);
  Step(1, 0.02);
  // The key is held but the panel is already at its upper limit. The status follows actual
  // movement and not the key, so it stays off.
  engine::NullInput::PressKey(engine::Key::Up);
  Step(1, 0.02);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4);
  EXPECT_FALSE(swap->ScrollBarStatus);
}

TEST_F(ScrollRectMoverTest, OnATelevisionTheScrollbarIsForKeysOnlyAndTakesAnEmptySelection) {
  holder->SetActive(true);
  EXPECT_TRUE(scrollbar->interactable()) << "a phone drags it";
  // The platform takes effect on activation, so the holder goes off before the change and on again
  // after it.
  holder->SetActive(false);
  SetTelevision();
  holder->SetActive(true);
  EXPECT_FALSE(scrollbar->interactable());
  // Nothing is selected yet, so after a frame the scrollbar holds the selection and the keys have
  // a target.
  Step();
  EXPECT_EQ(selected(), scrollbar->gameObject());
}

TEST_F(WidgetsTest, ScrollbarVerticalResetPutsThePanelBackAtTheTopWhenItHides) {
  GameObject* go = Ui("Bar");
  go->AddComponent<engine::Image>();
  auto* bar = go->AddComponent<engine::Scrollbar>();
  go->AddComponent<Velmo::ScrollbarVerticalReset>()->Scrollbar = bar;
  bar->SetValue(0.2f);
  // Hiding the object is the trigger; the value goes from 0.2 to 1, which is the top.
  go->SetActive(false);
  EXPECT_FLOAT_EQ(bar->value(), 1.0f);
}

class ToggleObjectTest : public WidgetsTest {
 protected:
  Velmo::ToggleObject* MakeToggle(const std::string& name) {
    GameObject* go = Ui(name);
    auto* toggle = go->AddComponent<Velmo::ToggleObject>();
    // Builds the two sides in one pass. Each has its own image and switcher, so a side can change
    // its look whether or not it is the one showing.
    for (bool active : {true, false}) {
      GameObject* side = Ui(active ? "On" : "Off", go);
      auto* look = side->AddComponent<Velmo::ImageSwitchObject>();
      look->Image = side->AddComponent<engine::Image>();
      look->SelectedSprite = bright;
      look->DeselectedSprite = dull;
      (active ? toggle->ActiveObject : toggle->DisabledObject) = side;
    }
    return toggle;
  }
  static const std::shared_ptr<engine::Sprite>& SpriteOf(const engine::Ref<GameObject>& side) {
    return side->GetComponent<engine::Image>()->sprite();
  }

  std::shared_ptr<engine::Sprite> bright = engine::Sprite::CreateSolid("Bright", {4, 4});
  std::shared_ptr<engine::Sprite> dull = engine::Sprite::CreateSolid("Dull", {4, 4});
};

TEST_F(ToggleObjectTest, ShowsOneOfItsTwoObjectsAndBothTakeTheSelectedLook) {
  Velmo::ToggleObject* toggle = MakeToggle("Consent");
  toggle->SetActive(false);
  EXPECT_FALSE(toggle->IsActiveStatus);
  EXPECT_FALSE(toggle->IsActive());
  EXPECT_TRUE(toggle->DisabledObject->activeSelf());
  toggle->SetActive(true);
  EXPECT_TRUE(toggle->IsActive());
  EXPECT_FALSE(toggle->DisabledObject->activeSelf());
  // ActiveObject itself stays switched on here and only its parent is hidden, so IsActive has to
  // look at the whole hierarchy.
  toggle->gameObject()->SetActive(false);
  EXPECT_FALSE(toggle->IsActive()) << "shown in the scene, not merely switched on";
  toggle->gameObject()->SetActive(true);

  // Selects the toggle's own object, not a side. The hidden side is checked as well, so that a
  // later switch already shows the right look.
  events->SetSelectedGameObject(toggle->gameObject());
  EXPECT_EQ(SpriteOf(toggle->ActiveObject), bright);
  EXPECT_EQ(SpriteOf(toggle->DisabledObject), bright);
  events->SetSelectedGameObject(nullptr);
  EXPECT_EQ(SpriteOf(toggle->ActiveObject), dull);
  EXPECT_EQ(SpriteOf(toggle->DisabledObject), dull);
}

TEST_F(ToggleObjectTest, AListSwitchesOnTheFirstCountAndHidesAsAWhole) {
  auto* list = Ui("Lives")->AddComponent<Velmo::ToggleList>();
  // The toggles are made directly under the canvas and not under the list's object, so hiding that
  // object alone would leave them showing. SetActiveObject has to reach each of them.
  for (int i = 0; i < 4; ++i) list->Toggles.emplace_back(MakeToggle("Life" + std::to_string(i)));
  // A count, not an index: 2 switches on toggles 0 and 1.
  list->SetActiveToggle(2);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(list->Toggles[i]->IsActiveStatus, i < 2) << i;
  // A count above the four toggles switches them all on and must not read past the end of the
  // list.
  list->SetActiveToggle(9);
  for (const auto& t : list->Toggles) EXPECT_TRUE(t->IsActiveStatus);
  list->SetActiveObject(false);
  for (const auto& t : list->Toggles) EXPECT_FALSE(t->gameObject()->activeSelf());
}

TEST_F(WidgetsTest, ACarouselShowsExactlyOneTarget) {
  auto* carousel = Ui("Carousel")->AddComponent<Velmo::Carousel>();
  std::vector<GameObject*> pages;
  for (int i = 0; i < 3; ++i) {
    pages.push_back(Ui("Page" + std::to_string(i)));
    carousel->Targets.emplace_back(pages.back());
  }
  // Reads each page's own switch in list order, so a single comparison covers both the shown page
  // and the hidden ones.
  auto shown = [&pages] {
    std::vector<bool> out;
    for (GameObject* p : pages) out.push_back(p->activeSelf());
    return out;
  };
  // No page has been chosen yet; the carousel has to make the first choice by itself and hide the
  // other two.
  Step();
  EXPECT_EQ(shown(), (std::vector<bool>{true, false, false})) << "its first frame shows the first";
  carousel->SetCarousel(2);
  EXPECT_EQ(carousel->index(), 2);
  EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
  // Index 5 matches none of the three pages, so all of them are hidden and the last page does not
  // stay up.
  carousel->SetCarousel(5);
  EXPECT_EQ(shown(), (std::vector<bool>{false, false, false}));
}

}  // namespace
