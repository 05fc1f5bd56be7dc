/*
 * Drives the selection helpers, the components that rewire button neighbours and the components
 * that change a button's look, all against real buttons on a canvas. The fixture gives three
 * buttons empty links, so a neighbour seen later was set by the test or by the component it
 * exercises. Selection requested through Helper takes effect after SetTelevision(), while
 * events->SetSelectedGameObject works on a phone too. Several tests build an object hidden, fill
 * in its component's fields and then show it, because showing is the moment the component acts.
 * Where an effect waits for a frame, the test calls Step() before it looks.
 */
#include "InterfaceFixture.h"

#include "engine/render/Sprite.h"
#include "engine/render/Text.h"
#include "engine/ui/EventInterfaces.h"
#include "game/core/Extension.h"
#include "game/core/Helper.h"
#include "game/core/ScreenBase.h"
#include "game/ui/navigation/AutoTargetGraphic.h"
#include "game/ui/navigation/ButtonBase.h"
#include "game/ui/navigation/ButtonBridge.h"
#include "game/ui/navigation/EventSystemBridge.h"
#include "game/ui/navigation/EventSystemDefaultSelector.h"
#include "game/ui/navigation/EventSystemToggle.h"
#include "game/ui/navigation/LockedButton.h"
#include "game/ui/navigation/MyButtonBase.h"
#include "game/ui/util/ImageChange.h"
#include "game/ui/widgets/VolText.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Button;
using engine::Navigation;
using Velmo::Extension;
using Velmo::Helper;
using Velmo::Enum::SelectDirection;

// Has to match the logged message word for word. With a different text, the count of 0 further
// down would still pass while the count of 1 failed.
constexpr const char* KEEP_WARNING =
    "Helper: Currently selected object exists and is active in the hierarchy, keep selecting it";

// Counts the select notifications its object receives.
class SelectCounter : public engine::Behaviour, public engine::ISelectHandler {
 public:
  // Counts notifications, not changes of selection: selecting the same object twice adds two.
  void OnSelect(engine::BaseEventData&) override { ++selects; }
  int selects = 0;
};

// Writes down the state triggers its object's button sends.
class TriggerRecorder : public engine::Behaviour {
 public:
  // Oldest first, so back() is the state the button asked for last.
  std::vector<std::string> triggers;

 protected:
  void Awake() override {
    // Catches the call by its name, so a test can see which state the button requests without
    // putting an animator on the object. The callback holds a pointer to this recorder and appends
    // to its list.
    RegisterCall("SetTrigger", [this](const std::string& name) { triggers.push_back(name); });
  }
};

// A screen whose creation step registers it, as the scenes' screens do.
class TestScreen : public Velmo::ScreenBase {
 protected:
  void Awake() override { OnCreate(); }
};

// Supplies a canvas with three buttons that lead nowhere. The device starts as a phone; a test
// that needs the remote's behaviour calls SetTelevision() itself.
class NavigationTest : public interface_test::InterfaceFixture {
 protected:
  void SetUp() override {
    canvas = MakeCanvas();
    a = MakeButton("A", canvas->transform());
    b = MakeButton("B", canvas->transform());
    c = MakeButton("C", canvas->transform());
    // The arguments run up, down, left, right. Explicit mode with four nulls means that no
    // neighbour exists until a test names one.
    for (Button* button : {a, b, c})
      button->SetNavigation(Navigation::ExplicitNavigation(nullptr, nullptr, nullptr, nullptr));
  }

  engine::Canvas* canvas = nullptr;
  Button* a = nullptr;
  Button* b = nullptr;
  Button* c = nullptr;
};

TEST_F(NavigationTest, SelectingActsOnATelevisionOnly) {
  // Still a phone here, so both the plain and the conditional request must leave the selection
  // empty.
  Helper::SetSelectSelectable(a);
  Helper::SetSelectSelectableConditional(a);
  EXPECT_EQ(selected(), nullptr);
  EXPECT_FALSE(Extension::IsSelected(a));

  SetTelevision();
  auto* counter = a->gameObject()->AddComponent<SelectCounter>();
  Helper::SetSelectSelectable(a);
  EXPECT_EQ(selected(), a->gameObject());
  EXPECT_TRUE(Extension::IsSelected(a));
  EXPECT_FALSE(Extension::IsSelected(b));
  // The baseline is read instead of assumed, as the check is about the difference: if the first
  // selection gave 1, the repeat must give 2.
  const int first = counter->selects;
  Helper::SetSelectSelectable(a);
  EXPECT_EQ(counter->selects, first + 1) << "an already selected control still hears it";
  // Null is ignored and does not clear the selection. Tests that need an empty selection use
  // events->SetSelectedGameObject(nullptr).
  Helper::SetSelectSelectable(nullptr);
  EXPECT_EQ(selected(), a->gameObject());
}

TEST_F(NavigationTest, TheConditionalSelectionKeepsAVisibleSelectionOnly) {
  SetTelevision();
  testing_support::LogCapture log;
  // First of three cases: with nothing selected, the conditional request behaves like the plain
  // one and logs no warning.
  Helper::SetSelectSelectableConditional(a);
  EXPECT_EQ(selected(), a->gameObject()) << "nothing was selected";
  EXPECT_EQ(log.Count(KEEP_WARNING), 0);

  // Second case: a is selected and visible, so the request for b is dropped and the warning is
  // logged once.
  Helper::SetSelectSelectableConditional(b);
  EXPECT_EQ(selected(), a->gameObject());
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, KEEP_WARNING), 1);

  // Third case: a hidden object does not count as a selection worth keeping, so the same request
  // for b now succeeds.
  a->gameObject()->SetActive(false);
  Helper::SetSelectSelectableConditional(b);
  EXPECT_EQ(selected(), b->gameObject()) << "the selected object was hidden";
}

TEST_F(NavigationTest, TheSelectionLivesInTheCurrentScreensEventSystem) {
  SetTelevision();
  auto* screen = engine::GameObject::Create("Screen")->AddComponent<TestScreen>();
  auto* own = engine::GameObject::Create("ScreenEvents")->AddComponent<engine::EventSystem>();
  screen->EventSystem = own;
  // Makes the engine's current event system differ from the screen's own. Without this the test
  // could not tell whether the helper asked the screen or the engine.
  engine::EventSystem::SetCurrent(events);
  Helper::SetSelectSelectable(b);
  EXPECT_EQ(own->currentSelectedGameObject(), b->gameObject());
  EXPECT_TRUE(Extension::IsSelected(b));
}

TEST_F(NavigationTest, ChangeNavigationRewiresOneNeighbourAndNothingElse) {
  struct Case {
    SelectDirection direction;
    // A pointer to the Navigation field that belongs to the direction, so one loop can read
    // whichever neighbour a case is about.
    engine::Ref<engine::Selectable> Navigation::*slot;
  };
  const Case cases[] = {{SelectDirection::Left, &Navigation::selectOnLeft},
                        {SelectDirection::Right, &Navigation::selectOnRight},
                        {SelectDirection::Up, &Navigation::selectOnUp},
                        {SelectDirection::Down, &Navigation::selectOnDown}};
  for (const Case& k : cases) {
    // Starts each round with c on all four sides, so a link left by the previous direction cannot
    // hide a mistake in this one.
    a->SetNavigation(Navigation::ExplicitNavigation(c, c, c, c));
    Extension::ChangeNavigation(a, k.direction, b);
    const Navigation n = a->navigation();
    EXPECT_EQ(n.mode, Navigation::Mode::Explicit);
    // Looks at all four sides after each change, 16 checks in total. For Left, selectOnLeft must
    // be b while right, up and down must still be c.
    for (const Case& other : cases)
      EXPECT_EQ((n.*other.slot).get(), other.direction == k.direction ? b : c)
          << Velmo::Enum::Name(k.direction) << " changed " << Velmo::Enum::Name(other.direction);
    Extension::ChangeNavigation(a, k.direction, nullptr);
    EXPECT_FALSE(a->navigation().*k.slot) << "a neighbour may be emptied";
  }

  a->SetNavigation(Navigation::ExplicitNavigation(c, c, c, c));
  // None of these values is one of the four directions, and the call must then leave every
  // neighbour at c.
  for (int bad : {0, 5, -1}) Extension::ChangeNavigation(a, static_cast<SelectDirection>(bad), b);
  for (const Case& k : cases) EXPECT_EQ((a->navigation().*k.slot).get(), c);
  // A null button must be tolerated. There is nothing to compare afterwards; getting past the call
  // is the check.
  Extension::ChangeNavigation(nullptr, SelectDirection::Left, b);
}

TEST_F(NavigationTest, ABridgeLeadsIntoItsPanelWhileThePanelIsShown) {
  engine::GameObject* panel = engine::GameObject::CreateUI("Panel", canvas->transform());
  // The panel stays hidden until the bridge is filled in, so that showing it is what applies the
  // links.
  panel->SetActive(false);
  Button* inside = MakeButton("Inside", panel->transform());
  a->SetNavigation(Navigation::ExplicitNavigation(nullptr, nullptr, nullptr, b));
  auto* bridge = panel->AddComponent<Velmo::EventSystemBridge>();
  bridge->Selectable = inside;
  // An entry holds the direction, the button to rewire and the neighbour to give it when the panel
  // goes. Here a's right side leads to inside while the panel is shown and to b once it is hidden.
  bridge->Bridges = {{SelectDirection::Right, a, b}};

  panel->SetActive(true);
  EXPECT_EQ(a->navigation().selectOnRight.get(), inside);
  // Asks the engine's own lookup as well as the stored link, since the lookup must agree with what
  // the bridge wrote.
  EXPECT_EQ(a->FindSelectableOnRight(), inside);
  panel->SetActive(false);
  EXPECT_EQ(a->navigation().selectOnRight.get(), b);
  EXPECT_EQ(a->FindSelectableOnRight(), b);
}

TEST_F(NavigationTest, AToggleLeadsItsRelatedControlsToTheControlInEffect) {
  SetTelevision();
  auto* toggle = engine::GameObject::Create("Toggle")->AddComponent<Velmo::EventSystemToggle>();
  // The control that the related buttons lead to while the toggle is on; Deactive is its
  // counterpart while it is off.
  toggle->Active = b;
  toggle->Deactive = c;
  toggle->RelatedSelectables = {{a, SelectDirection::Down}};
  // Down already leads to b, which matches a toggle that starts switched on.
  a->SetNavigation(Navigation::ExplicitNavigation(nullptr, b, nullptr, nullptr));

  toggle->SetActive(true);
  EXPECT_EQ(a->navigation().selectOnDown.get(), b) << "already on: nothing changes";

  toggle->SetActive(false);
  EXPECT_FALSE(toggle->isOn());
  EXPECT_EQ(a->navigation().selectOnDown.get(), c);

  // Selects b while the toggle is off, then switches it on. The link and the selection move in
  // opposite directions: a's down neighbour returns to b, while the selection goes from b to c.
  Helper::SetSelectSelectable(b);
  toggle->SetActive(true);
  EXPECT_EQ(a->navigation().selectOnDown.get(), b);
  EXPECT_EQ(selected(), c->gameObject()) << "the selection leaves the control in effect";
}

TEST_F(NavigationTest, AButtonBridgeOnlyKeepsItsList) {
  a->SetNavigation(Navigation::ExplicitNavigation(nullptr, nullptr, nullptr, b));
  engine::GameObject* holder = engine::GameObject::Create("Bridge");
  // Hidden while it is set up, as in the panel test above, so that showing it would be the moment
  // to apply a link if this class did so.
  holder->SetActive(false);
  auto* bridge = holder->AddComponent<Velmo::ButtonBridge>();
  // A control other than b makes the check meaningful: if showing the bridge rewired a, its right
  // neighbour would become c.
  bridge->Selectable = c;
  bridge->AddBridge(SelectDirection::Right, a, b);
  holder->SetActive(true);
  ASSERT_EQ(bridge->Bridges.size(), 1u);
  EXPECT_EQ(bridge->Bridges[0].From.get(), a);
  EXPECT_EQ(a->navigation().selectOnRight.get(), b);
  holder->SetActive(false);
  bridge->ResetBridges();
  EXPECT_TRUE(bridge->Bridges.empty());
  EXPECT_EQ(a->navigation().selectOnRight.get(), b);
}

TEST_F(NavigationTest, ButtonsThatAnimateTheirStatesUseTheDevicesTriggerNames) {
  struct Case {
    bool tv;
    const char* pressed;
    const char* selected;
  };
  // The two devices swap the names. A phone plays "Selected" for a press and "Normal" for a
  // selection; a television does the reverse.
  for (const Case& k : {Case{false, "Selected", "Normal"}, Case{true, "Normal", "Selected"}}) {
    SetTelevision(k.tv);
    engine::GameObject* go =
        engine::GameObject::CreateUI(k.tv ? "TvButton" : "PhoneButton", canvas->transform());
    // Kept hidden until the transition is set to Animation, because ButtonBase changes the trigger
    // names of animated buttons and no others.
    go->SetActive(false);
    go->AddComponent<engine::Image>();
    auto* button = go->AddComponent<Button>();
    button->SetTransition(engine::Transition::Animation);
    go->AddComponent<Velmo::ButtonBase>();
    go->SetActive(true);
    EXPECT_EQ(button->animationTriggers().pressedTrigger, k.pressed);
    EXPECT_EQ(button->animationTriggers().selectedTrigger, k.selected);
    EXPECT_EQ(button->animationTriggers().normalTrigger, "Normal");
  }

  // This button keeps the transition MakeButton gave it, which is not an animated one, so its
  // pressed trigger must keep the name "Pressed".
  Button* tinted = MakeButton("Tinted", canvas->transform());
  tinted->gameObject()->AddComponent<Velmo::ButtonBase>();
  EXPECT_EQ(tinted->animationTriggers().pressedTrigger, "Pressed")
      << "only animated buttons change";
}

TEST_F(NavigationTest, OnAPhoneAnAnimatedButtonPlaysSelectedWhilePressed) {
  engine::GameObject* go = engine::GameObject::CreateUI("Sew", canvas->transform());
  go->SetActive(false);
  engine::RectTransform* rect = go->rectTransform();
  // With anchors and pivot at the zero corner, the button covers x 100 to 300 and y 100 to 200,
  // which puts the pointer position (200, 150) at its centre.
  rect->SetAnchors({0, 0}, {0, 0});
  rect->SetPivot({0, 0});
  rect->SetAnchoredPosition({100, 100});
  rect->SetSizeDelta({200, 100});
  go->AddComponent<engine::Image>();
  auto* button = go->AddComponent<Button>();
  button->SetTransition(engine::Transition::Animation);
  go->AddComponent<Velmo::ButtonBase>();
  auto* recorder = go->AddComponent<TriggerRecorder>();
  // A reference, not a copy, so triggers recorded later show up in it.
  const std::vector<std::string>& triggers = recorder->triggers;
  go->SetActive(true);
  Step();

  engine::NullInput::PointerDown(200, 150);
  Step();
  ASSERT_FALSE(triggers.empty());
  EXPECT_EQ(triggers.back(), "Selected");
  engine::NullInput::PointerUp(200, 150);
  Step();
  // Goes straight to the event system because Helper selects nothing on a phone. The selected
  // state must then play "Normal".
  events->SetSelectedGameObject(go);
  Step();
  EXPECT_EQ(triggers.back(), "Normal");
}

TEST_F(NavigationTest, ButtonBasePlaysTheClickAndCloseSoundsAndSelectsItsButton) {
  auto* base = a->gameObject()->AddComponent<Velmo::ButtonBase>();
  base->PlayButtonClick();
  base->PlayButtonClose();
  // The order matters too: the click sound first, then the close sound.
  EXPECT_EQ(sounds, (std::vector<Velmo::Enum::Sound>{Velmo::Enum::Sound::ClickButton,
                                                     Velmo::Enum::Sound::CloseButton}));
  // The button's own selection method obeys the same device rule as Helper: no effect on a phone,
  // a selection on a television.
  base->SelectThisButton();
  EXPECT_EQ(selected(), nullptr);
  SetTelevision();
  base->SelectThisButton();
  EXPECT_EQ(selected(), a->gameObject());
}

// Dresses button a with a caption and a picture that have a selected and a deselected look, and a
// MyButtonBase that switches them. The components are added to a visible object and filled in
// afterwards, so SetUp has to complete the references before a test first changes the selection.
class MyButtonBaseTest : public NavigationTest {
 protected:
  void SetUp() override {
    NavigationTest::SetUp();
    engine::GameObject* go = a->gameObject();
    auto* caption =
        engine::GameObject::CreateUI("Caption", go->transform())->AddComponent<engine::Text>();
    text = go->AddComponent<Velmo::VolText>();
    text->VolumeText = caption;
    text->SelectedColor = SELECTED;
    text->DeselectedColor = DESELECTED;
    picture = go->AddComponent<Velmo::ImageChange>();
    picture->MyImage = go->GetComponent<engine::Image>();
    picture->SelectedSprite = bright;
    picture->DeselectedSprite = dull;
    look = go->AddComponent<Velmo::MyButtonBase>();
    look->ElementsToChange = Velmo::MyButtonBase::ChangedElements::TextAndImage;
    look->ButtonText = text;
    look->ButtonImage = picture;
  }
  engine::Color colour() const { return text->VolumeText->color(); }
  // Compared by pointer in the tests, so two sprites of the same size still count as different.
  const std::shared_ptr<engine::Sprite>& sprite() const { return picture->MyImage->sprite(); }

  static constexpr engine::Color SELECTED{1, 0.8f, 0.2f, 1};
  static constexpr engine::Color DESELECTED{0.5f, 0.5f, 0.5f, 1};
  // Created together with the fixture object, before SetUp runs, which is why SetUp can hand both
  // sprites to the picture component.
  std::shared_ptr<engine::Sprite> bright = engine::Sprite::CreateSolid("Bright", {10, 10});
  std::shared_ptr<engine::Sprite> dull = engine::Sprite::CreateSolid("Dull", {10, 10});
  Velmo::VolText* text = nullptr;
  Velmo::ImageChange* picture = nullptr;
  Velmo::MyButtonBase* look = nullptr;
};

TEST_F(MyButtonBaseTest, TheLookFollowsSelectionAndHiding) {
  events->SetSelectedGameObject(a->gameObject());
  EXPECT_EQ(colour(), SELECTED);
  EXPECT_EQ(sprite(), bright);
  events->SetSelectedGameObject(b->gameObject());
  EXPECT_EQ(colour(), DESELECTED);
  EXPECT_EQ(sprite(), dull);
  events->SetSelectedGameObject(a->gameObject());
  // Hides the button while it is selected. It must drop to the deselected look although no other
  // control was selected.
  a->gameObject()->SetActive(false);
  EXPECT_EQ(colour(), DESELECTED);
  EXPECT_EQ(sprite(), dull);
}

TEST_F(MyButtonBaseTest, OnlyTheChosenElementsChangeAndDeactivateChangeFreezesThem) {
  look->ElementsToChange = Velmo::MyButtonBase::ChangedElements::Image;
  events->SetSelectedGameObject(a->gameObject());
  EXPECT_EQ(sprite(), bright);
  // Checks only that the text did not take the selected colour. With Image chosen the text is left
  // alone, so it need not have the deselected colour either.
  EXPECT_NE(colour(), SELECTED);
  // Clears the selection so that selecting a again below is a real change.
  events->SetSelectedGameObject(nullptr);

  look->ElementsToChange = Velmo::MyButtonBase::ChangedElements::TextAndImage;
  // Both elements are enabled again first, so an unchanged look can be put down to this flag and
  // not to the choice of elements.
  look->DeactivateChange = true;
  const engine::Color before = colour();
  const auto beforeSprite = sprite();
  events->SetSelectedGameObject(a->gameObject());
  EXPECT_EQ(colour(), before);
  EXPECT_EQ(sprite(), beforeSprite);
}

TEST_F(MyButtonBaseTest, AButtonMarkedSelectedSelectsItselfWheneverItIsShown) {
  SetTelevision();
  look->IsSelected = true;
  // Hides the button so that it can be shown again with the flag set. In between b takes the
  // selection, which a must win back by itself.
  a->gameObject()->SetActive(false);
  Helper::SetSelectSelectable(b);
  a->gameObject()->SetActive(true);
  EXPECT_EQ(selected(), a->gameObject());
  EXPECT_EQ(colour(), SELECTED);
}

TEST_F(NavigationTest, ADefaultSelectorSelectsAtTheEndOfTheFrameItsControlAppeared) {
  SetTelevision();
  engine::GameObject* panel = engine::GameObject::CreateUI("Panel", canvas->transform());
  panel->SetActive(false);
  Button* ok = MakeButton("Ok", panel->transform());
  auto* selector = ok->gameObject()->AddComponent<Velmo::EventSystemDefaultSelector>();
  // Lets a frame pass while the control is still hidden, so the selection seen later comes from
  // the showing and not from the setup.
  Step();
  panel->SetActive(true);
  EXPECT_EQ(selected(), nullptr) << "not before the end of the frame";
  Step();
  EXPECT_EQ(selected(), ok->gameObject());

  // Moves the selection away and runs another frame. If the selector acted on each frame, it would
  // take the selection back here.
  Helper::SetSelectSelectable(a);
  Step();
  EXPECT_EQ(selected(), a->gameObject()) << "once per showing";

  // Hides and shows the panel again with the custom flag set; this time showing must not select,
  // and the selection stays on a.
  selector->IsCustom = true;
  panel->SetActive(false);
  panel->SetActive(true);
  Step();
  EXPECT_EQ(selected(), a->gameObject()) << "a custom selector waits to be asked";
  // Takes effect at once, without a Step(), unlike the automatic selection.
  selector->SetSelected();
  EXPECT_EQ(selected(), ok->gameObject());

  Helper::SetSelectSelectable(a);
  panel->SetActive(false);
  selector->SetSelected();
  EXPECT_EQ(selected(), a->gameObject()) << "a hidden button is never selected";
}

TEST_F(NavigationTest, ADefaultSelectorOnAPhoneSelectsNothing) {
  engine::GameObject* panel = engine::GameObject::CreateUI("Panel", canvas->transform());
  panel->SetActive(false);
  Button* ok = MakeButton("Ok", panel->transform());
  ok->gameObject()->AddComponent<Velmo::EventSystemDefaultSelector>();
  panel->SetActive(true);
  // Gives the selector the end of frame at which it would have acted on a television; without this
  // the check would prove nothing.
  Step();
  EXPECT_EQ(selected(), nullptr);
}

TEST_F(NavigationTest, LockingHidesTheImageShowsTheLockAndDisablesTheButton) {
  engine::GameObject* lockMark = engine::GameObject::CreateUI("Lock", canvas->transform());
  auto* locked = a->gameObject()->AddComponent<Velmo::LockedButton>();
  // The picture sits on a child because locking switches its whole object off, and button a itself
  // has to stay active.
  engine::GameObject* pictureObject = engine::GameObject::CreateUI("Picture", a->transform());
  locked->Image = pictureObject->AddComponent<engine::Image>();
  locked->Locked = lockMark;
  locked->Button = a;

  // Calls go through the base type to show that code which knows only LockedImage still gets the
  // button disabled and enabled.
  Velmo::LockedImage* asImage = locked;
  asImage->SetLocked(true);
  EXPECT_FALSE(pictureObject->activeSelf());
  EXPECT_TRUE(lockMark->activeSelf());
  EXPECT_FALSE(a->interactable());
  asImage->SetLocked(false);
  EXPECT_TRUE(pictureObject->activeSelf());
  EXPECT_FALSE(lockMark->activeSelf());
  EXPECT_TRUE(a->interactable());
  auto doll = engine::Sprite::CreateSolid("Doll", {4, 4});
  asImage->SetImage(doll);
  EXPECT_EQ(locked->Image->sprite(), doll);
}

TEST_F(NavigationTest, TheTargetGraphicFollowsWhicheverGraphicIsShown) {
  auto* shownPicture =
      engine::GameObject::CreateUI("On", a->transform())->AddComponent<engine::Image>();
  auto* hiddenPicture =
      engine::GameObject::CreateUI("Off", a->transform())->AddComponent<engine::Image>();
  auto* autoTarget = a->gameObject()->AddComponent<Velmo::AutoTargetGraphic>();
  autoTarget->Button = a;
  autoTarget->ActiveGraphic = shownPicture;
  autoTarget->DisableGraphic = hiddenPicture;
  // Both pictures are visible at this point. The component reacts to a change from its assumed
  // starting state, so this frame must leave the target alone.
  Step();
  EXPECT_NE(a->targetGraphic(), shownPicture)
      << "it starts as if the active graphic were the target";

  shownPicture->gameObject()->SetActive(false);
  Step();
  EXPECT_EQ(a->targetGraphic(), hiddenPicture);
  // Swaps which picture is visible, and the target must follow back to the first one after the
  // next frame.
  shownPicture->gameObject()->SetActive(true);
  hiddenPicture->gameObject()->SetActive(false);
  Step();
  EXPECT_EQ(a->targetGraphic(), shownPicture);
}

}  // namespace
