/*
 * Drives the popups through simulated frames, key presses and taps, and pins what callers may rely
 * on. A test takes a popup from the manager, fills it through chained setters, shows it, then
 * steps time until the clip's Sync has passed. Show and Close change the shared static stack at
 * once, while visibility, the busy flag and the television selection follow with the animation.
 * Checks made before and after a wait therefore ask different questions. Taking a popup also
 * resets it or yields a spare, so tests keep the pointer when they mean the same popup twice.
 */
#include "InterfaceFixture.h"

#include "engine/core/World.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Text.h"
#include "engine/ui/Button.h"
#include "game/data/DataStatic.h"
#include "game/ui/PopupManager.h"
#include "game/ui/popup/PopupConsent.h"
#include "game/ui/popup/PopupInfo.h"
#include "game/ui/popup/PopupNotification.h"
#include "game/ui/popup/PopupSelection.h"
#include "game/ui/util/StaticOverlay.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using engine::Key;
using Velmo::PopupBase;
using Velmo::PopupInfo;
using Velmo::PopupManager;
using Velmo::PopupNotification;
using Velmo::PopupSelection;

// Longer than either clip: a popup has finished opening or closing after it.
constexpr double SETTLE = 0.5;

// The stack, the busy flag and the overlay list are static and so outlive a single test; the
// helpers here read them directly instead of going through the manager.
class PopupTest : public interface_test::InterfaceFixture {
 protected:
  void SetUp() override {
    // Static state: an overlay registered by an earlier test would otherwise still take part in
    // deciding which popup dims the screen.
    Velmo::StaticOverlay::OrderImages.clear();
    manager = engine::GameObject::Create("Hub")->AddComponent<PopupManager>();
    // The popups exist only once the assets are loaded, so this must come before a test asks for
    // one.
    manager->LoadAsset();
    Step();
  }

  // Not a plain getter. While the shared popup is hidden, the call wipes its texts and code
  // listeners; while it is open, the call returns a different popup. Call it once per use and keep
  // the pointer.
  PopupInfo* info() const { return manager->Info(); }
  PopupSelection* selection() const { return manager->Selection(); }

  static const PopupBase::Stack& stack() { return PopupBase::PopupStack(); }
  // Copies the stack from bottom to top as raw pointers, keeping duplicates, so that a test can
  // compare order and repeated entries in one expectation.
  static std::vector<const PopupBase*> entries() {
    std::vector<const PopupBase*> out;
    for (const auto& ref : stack()) out.push_back(ref.get());
    return out;
  }
  // Asks the content, not the popup's own object, because that object stays active even while the
  // popup is hidden.
  static bool shown(const PopupBase* popup) { return popup->Content->activeInHierarchy(); }

  PopupManager* manager = nullptr;
};

// Child order on the canvas matters: later siblings draw over earlier ones, so consent, the last,
// lies above the other kinds. Content and overlay start hidden while the popup object itself stays
// on.
TEST_F(PopupTest, LoadAssetBuildsTheCanvasAndTheFourPopupsInOrderAllHidden) {
  ASSERT_TRUE(manager->loaded());
  engine::GameObject* canvas = manager->canvas();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->transform()->parent(), manager->transform());
  ASSERT_EQ(canvas->transform()->childCount(), 4);
  const char* names[] = {"PopupInfo", "PopupSelection", "PopupNotification", "PopupConsent"};
  for (int i = 0; i < 4; ++i) {
    engine::GameObject* child = canvas->transform()->GetChild(i)->gameObject();
    EXPECT_EQ(child->name(), names[i]);
    auto* popup = child->GetComponent<PopupBase>();
    ASSERT_NE(popup, nullptr) << names[i];
    EXPECT_TRUE(child->activeSelf()) << "a popup never switches its own object off";
    EXPECT_FALSE(popup->IsPopupActive());
    EXPECT_FALSE(shown(popup));
    EXPECT_FALSE(popup->Overlay->activeSelf());
  }
  EXPECT_TRUE(stack().empty());
  EXPECT_FALSE(PopupBase::AlredyTriggerClose);
}

// The busy flag goes up in the same call as Show or Close and comes down only when the clip
// reaches its Sync. The stack and IsPopupActive do not wait for that: they already hold their new
// values when the call returns.
TEST_F(PopupTest, OpeningAndClosingMoveThroughTheirStatesAndSyncClearsTheFlag) {
  PopupInfo* popup = info();
  popup->SetPhraseKey("NoConnection")->Show();
  // No frame has run yet, so this proves that Show itself pushes the entry.
  EXPECT_EQ(entries(), std::vector<const PopupBase*>{popup});
  EXPECT_TRUE(popup->IsPopupActive());
  EXPECT_TRUE(PopupBase::AlredyTriggerClose);
  EXPECT_TRUE(popup->CloseButton->interactable());
  Step();
  EXPECT_TRUE(shown(popup));
  EXPECT_TRUE(PopupBase::AlredyTriggerClose) << "still opening";
  StepSeconds(SETTLE);
  EXPECT_FALSE(PopupBase::AlredyTriggerClose);
  EXPECT_EQ(popup->TitleText->text(), "NO CONNECTION");
  EXPECT_EQ(popup->CloseButtonText->text(), "OK");

  popup->Close();
  EXPECT_TRUE(stack().empty());
  EXPECT_FALSE(popup->IsPopupActive());
  EXPECT_TRUE(PopupBase::AlredyTriggerClose);
  // The button is dead from the moment of closing, so a second tap during the animation cannot
  // close again. The panel itself is still to be hidden by the clip.
  EXPECT_FALSE(popup->CloseButton->interactable());
  StepSeconds(SETTLE);
  EXPECT_FALSE(PopupBase::AlredyTriggerClose);
  EXPECT_FALSE(shown(popup));
}

// Opening and closing each end in a Sync. The first one runs the action and empties it, so the
// Sync of the later Close finds nothing to run and the count stays at 1.
TEST_F(PopupTest, SyncRunsTheOneShotActionOnce) {
  PopupInfo* popup = info();
  int runs = 0;
  popup->OnSync = [&runs] { ++runs; };
  popup->Show();
  StepSeconds(SETTLE);
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(popup->OnSync);
  popup->Close();
  StepSeconds(SETTLE);
  EXPECT_EQ(runs, 1);
}

// A popup that is already the top entry is not pushed a second time, unlike one that has another
// popup above it. The flag still goes up again, so the clip must really restart: if it stayed at
// its end, no Sync would come to clear the flag.
TEST_F(PopupTest, OpeningThePopupOnTopAgainKeepsTheStackAndPlaysTheOpeningAgain) {
  PopupInfo* popup = info();
  popup->Show();
  StepSeconds(SETTLE);
  ASSERT_FALSE(PopupBase::AlredyTriggerClose);
  popup->Show();
  EXPECT_EQ(stack().size(), 1u);
  EXPECT_TRUE(PopupBase::AlredyTriggerClose);
  // A normalized time below 1 means the clip was rewound and is not resting on its last frame.
  EXPECT_LT(popup->Animator->GetCurrentAnimatorStateInfo().normalizedTime, 1.0f);
  StepSeconds(SETTLE);
  EXPECT_FALSE(PopupBase::AlredyTriggerClose) << "the replayed opening reached its Sync";
}

// The stack may hold one popup twice. With A, B, A open, Back acts on the top A by clicking its
// close button, so the caller's listener runs, and one entry goes, leaving A, B.
TEST_F(PopupTest, OpeningABThenAAgainStacksThreeAndTheBackKeyClicksAsClose) {
  PopupInfo* a = info();
  int aCloses = 0, bRejects = 0;
  a->SetButtonListener([&aCloses] { ++aCloses; })->Show();
  PopupSelection* b = selection();
  b->SetRejectListener([&bRejects] { ++bRejects; })->Show();
  // Uses the kept pointer, since info() would hand out a spare while this popup is open.
  a->Show();
  EXPECT_EQ(entries(), (std::vector<const PopupBase*>{a, b, a}));
  StepSeconds(SETTLE);

  testing_support::LogCapture log;
  TapKey(Key::Escape);
  EXPECT_EQ(aCloses, 1);
  EXPECT_EQ(bRejects, 0);
  EXPECT_EQ(entries(), (std::vector<const PopupBase*>{a, b}));
  // The list is logged before the entry is popped: with A, B, A on the stack it names PopupInfo
  // twice and PopupSelection once. Logged afterwards, PopupInfo would appear only once.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Popup is PopupInfo"), 1);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Popup list: PopupInfo"), 2);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Popup list: PopupSelection"), 1);
}

// The three presses meet three states: open, closing, and nothing open. Only the first may reach
// the listener, so a count of 1 holds throughout.
TEST_F(PopupTest, TwoQuickBackPressesCloseOnePopupOnce) {
  PopupInfo* popup = info();
  int closes = 0;
  popup->SetButtonListener([&closes] { ++closes; })->Show();
  StepSeconds(SETTLE);
  TapKey(Key::Escape);
  TapKey(Key::Escape);  // inside the closing animation
  EXPECT_EQ(closes, 1);
  StepSeconds(SETTLE);
  TapKey(Key::Escape);  // nothing is open any more
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(stack().empty());
}

// The closing animation holds back the Back key for the whole stack, not just for the popup that
// is closing. Without that, a double press would also close the popup below, which by then is the
// top entry.
TEST_F(PopupTest, TheBackKeyClosesTheTopPopupThenTheOneBelowAfterItsAnimation) {
  PopupInfo* below = info();
  int belowCloses = 0, topCloses = 0;
  below->SetButtonListener([&belowCloses] { ++belowCloses; })->Show();
  PopupNotification* top = manager->Notification();
  top->SetButtonListener([&topCloses] { ++topCloses; })->Show();
  StepSeconds(SETTLE);

  TapKey(Key::Escape);
  EXPECT_EQ(topCloses, 1);
  EXPECT_EQ(belowCloses, 0);
  // The top entry is already the lower popup here, so only the running animation keeps this press
  // from closing it.
  TapKey(Key::Escape);  // the top one is still closing
  EXPECT_EQ(belowCloses, 0);
  StepSeconds(SETTLE);
  TapKey(Key::Escape);
  EXPECT_EQ(belowCloses, 1);
  EXPECT_TRUE(stack().empty());
}

// The consent question has no close button for Back to click, so the key leaves it open and on the
// stack; it has to be answered. With an empty stack the key does nothing.
TEST_F(PopupTest, TheBackKeyIsIgnoredWithoutACloseButtonOrWithNothingOpen) {
  TapKey(Key::Escape);
  EXPECT_TRUE(stack().empty());
  Velmo::PopupConsent* consent = manager->Consent();
  consent->Show(nullptr);
  StepSeconds(SETTLE);
  TapKey(Key::Escape);
  EXPECT_EQ(entries(), std::vector<const PopupBase*>{consent});
  EXPECT_TRUE(consent->IsPopupActive());
}

// Back goes to the reject button by role, not by place. Reversing swaps the buttons on screen, yet
// the same press still counts as a no.
TEST_F(PopupTest, TheBackKeyAnswersAQuestionAsNo) {
  PopupSelection* popup = selection();
  int confirms = 0, rejects = 0;
  popup->SetPhraseKey("ExitGame")
      ->SetReverse(true)
      ->SetConfirmListener([&confirms] { ++confirms; })
      ->SetRejectListener([&rejects] { ++rejects; });
  popup->Show();
  StepSeconds(SETTLE);
  TapKey(Key::Escape);
  EXPECT_EQ(rejects, 1);
  EXPECT_EQ(confirms, 0);
  EXPECT_FALSE(popup->IsPopupActive());
}

// The stack is A, B, A, so A is met twice on the way down. The call must cope with closing a popup
// that is already closing and still end with an empty stack and a cleared flag.
TEST_F(PopupTest, HideAllActivePopupClosesEveryOpenPopupAndEmptiesTheStack) {
  PopupInfo* a = info();
  a->Show();
  PopupSelection* b = selection();
  b->Show();
  a->Show();
  PopupBase::HideAllActivePopup();
  EXPECT_TRUE(stack().empty());
  EXPECT_FALSE(a->IsPopupActive());
  EXPECT_FALSE(b->IsPopupActive());
  StepSeconds(SETTLE);
  EXPECT_FALSE(shown(a));
  EXPECT_FALSE(shown(b));
  EXPECT_FALSE(PopupBase::AlredyTriggerClose);
}

// Close pops whatever entry is on top and does not search for its own. From A, B, closing A
// removes B's entry and leaves A's, although A is the popup that is now closing. Callers should
// close from the top down if the entries are to match what is open.
TEST_F(PopupTest, ClosingAPopupThatIsNotOnTopPopsTheTopEntry) {
  PopupInfo* a = info();
  a->Show();
  PopupSelection* b = selection();
  b->Show();
  a->Close();
  EXPECT_EQ(entries(), std::vector<const PopupBase*>{a});
}

// Removal on destruction goes by identity, not by kind: the scene popup comes from the same asset
// as the shared one, so both entries are PopupInfo and only the destroyed object's may go.
TEST_F(PopupTest, DestroyingAPopupRemovesOnlyItsOwnEntries) {
  engine::GameObject* scenePopup =
      engine::Resources::Instantiate("Popup/PopupInfo", manager->canvas()->transform());
  auto* own = scenePopup->GetComponent<PopupInfo>();
  PopupInfo* shared = info();
  shared->Show();
  own->Show();
  ASSERT_EQ(stack().size(), 2u);
  engine::Destroy(scenePopup);
  Step();
  EXPECT_EQ(entries(), std::vector<const PopupBase*>{shared});

  // A scene popup that is not on the stack leaves the others' entries be,
  // so Back still closes the shared popup.
  engine::GameObject* hidden =
      engine::Resources::Instantiate("Popup/PopupInfo", manager->canvas()->transform());
  // Gives the shared popup time to finish opening, so the Back press further down meets a settled
  // popup.
  StepSeconds(SETTLE);
  engine::Destroy(hidden);
  Step();
  EXPECT_EQ(entries(), std::vector<const PopupBase*>{shared});
  TapKey(Key::Escape);
  EXPECT_FALSE(shared->IsPopupActive());
  EXPECT_TRUE(stack().empty());
}

// Closing starts a clip even when nothing was visible, and that clip must not switch the panel or
// overlay on. The first pass closes with an empty stack; the second pushes and pops an entry
// before any frame has run.
TEST_F(PopupTest, ClosingAPopupThatShowedNothingKeepsItHidden) {
  PopupInfo* popup = info();
  std::vector<bool> seen;
  // Never opened; and opened then closed within one frame.
  for (bool openFirst : {false, true}) {
    if (openFirst) popup->Show();
    popup->Close();
    EXPECT_FALSE(popup->IsPopupActive());
    // Looks at each frame, since a panel visible for a single frame would be gone again by the
    // end. The 40 frames must outlast the clip, as the flag is expected to be down after them.
    for (int frame = 0; frame < 40; ++frame) {
      Step();
      seen.push_back(shown(popup) || popup->Overlay->activeSelf());
    }
    EXPECT_FALSE(PopupBase::AlredyTriggerClose) << "its Sync still came";
  }
  EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 0) << "no frame flashed the panel";
  // It opens normally afterwards.
  popup->Show();
  StepSeconds(SETTLE);
  EXPECT_TRUE(shown(popup));
}

// Two half-transparent overlays on top of each other would darken the screen twice, so only one of
// the open popups draws its own. When that one closes, the overlay of the remaining popup has to
// take over.
TEST_F(PopupTest, StackedPopupsDimTheScreenOnce) {
  // An overlay can be left undrawn in two ways, by an inactive object or by a disabled image, so
  // both are checked.
  auto drawn = [](const PopupBase* p) {
    return p->Overlay->activeInHierarchy() && p->Overlay->GetComponent<engine::Image>()->enabled();
  };
  PopupInfo* a = info();
  a->Show();
  StepSeconds(SETTLE);
  PopupSelection* b = selection();
  b->Show();
  StepSeconds(SETTLE);
  EXPECT_TRUE(drawn(a));
  EXPECT_FALSE(drawn(b)) << "one dimming is enough";
  a->Close();  // pops b's entry, as the stack does; a's overlay goes
  StepSeconds(SETTLE);
  EXPECT_TRUE(drawn(b)) << "the one left dims the screen";
  // After A's close the stack still holds A's entry, because B's was popped in its place. This
  // close pops that last entry, so the two closes balance.
  b->Close();
  StepSeconds(SETTLE);
  EXPECT_FALSE(b->Overlay->activeInHierarchy());
  // Each overlay must leave the list when it hides; a stale entry could keep a later popup from
  // dimming the screen.
  EXPECT_TRUE(Velmo::StaticOverlay::OrderImages.empty());
}

// Reusing the open popup would overwrite the first caller's texts and listeners. A hidden spare is
// created or reused instead, and each popup keeps its own listener: Back runs the second caller's,
// then the first's.
TEST_F(PopupTest, ASecondCallerGetsAPopupOfItsOwnWhileTheSharedOneIsOpen) {
  int firstCloses = 0, secondCloses = 0;
  PopupInfo* first = info();
  first->SetPhraseKey("NoConnection")->SetButtonListener([&] { ++firstCloses; })->Show();
  PopupInfo* second = info();
  ASSERT_NE(second, first);
  EXPECT_EQ(first->TitleText->text(), "NO CONNECTION") << "the first caller's texts stay";
  second->SetPhraseKey("RequestError")->SetButtonListener([&] { ++secondCloses; })->Show();
  // The spare sits beside the shared one, below the other kinds.
  engine::Transform* canvas = manager->canvas()->transform();
  // The place among the siblings matters: a spare appended at the end of the canvas would cover
  // the consent popup.
  EXPECT_EQ(second->transform()->GetSiblingIndex(), first->transform()->GetSiblingIndex() + 1);
  EXPECT_EQ(canvas->GetChild(canvas->childCount() - 1)->gameObject()->name(), "PopupConsent");
  EXPECT_EQ(entries(), (std::vector<const PopupBase*>{first, second}));

  StepSeconds(SETTLE);
  TapKey(Key::Escape);
  StepSeconds(SETTLE);
  TapKey(Key::Escape);
  StepSeconds(SETTLE);
  EXPECT_EQ(firstCloses, 1);
  EXPECT_EQ(secondCloses, 1);
  // Both hidden again: the shared one is handed out, and the spare is kept.
  EXPECT_EQ(info(), first);
  first->Show();
  // With the shared popup open again the old spare returns instead of a third popup, so the canvas
  // holds the 4 loaded popups plus 1.
  EXPECT_EQ(info(), second);
  EXPECT_EQ(canvas->childCount(), 5);
}

// Listeners come from two sources. Those added in code belong to the last caller and are dropped
// when the popup is taken again; those bound in the asset close the popup and play the click
// sound, and must survive.
TEST_F(PopupTest, TakingAPopupAgainDiscardsTextsAndCodeListenersButKeepsTheAssetsBindings) {
  int confirms = 0;
  selection()->SetTitleText("Sure?")->SetQuestionText("Really?")->SetConfirmListener(
      [&confirms] { ++confirms; });
  PopupSelection* again = selection();
  EXPECT_EQ(again->TitleText->text(), "");
  EXPECT_EQ(again->QuestionText->text(), "");
  EXPECT_EQ(again->ConfirmText->text(), "YES");
  EXPECT_EQ(again->RejectText->text(), "NO");
  again->Show();
  StepSeconds(SETTLE);
  // One click shows both halves: the old confirm listener stays silent, while the asset's bindings
  // close the popup and play exactly one sound.
  again->ConfirmButton->onClick.Invoke();
  EXPECT_EQ(confirms, 0);
  EXPECT_FALSE(again->IsPopupActive()) << "the asset's binding still closes it";
  EXPECT_EQ(sounds, std::vector<Velmo::Enum::Sound>{Velmo::Enum::Sound::ClickButton});

  int closes = 0;
  info()->SetButtonText("Popup/Yes")->SetButtonListener([&closes] { ++closes; });
  PopupInfo* fresh = info();
  EXPECT_EQ(fresh->CloseButtonText->text(), "OK");
  fresh->CloseButton->onClick.Invoke();
  EXPECT_EQ(closes, 0);
}

// An empty listener is dropped when it is passed in, not stored and skipped later. A phrase
// without a translation gives an empty label, not its key.
TEST_F(PopupTest, EmptyListenersAreIgnoredAndMissingPhrasesGiveEmptyLabels) {
  PopupInfo* popup = info();
  // Compared with the earlier count instead of zero, because the asset's own bindings may be
  // counted too.
  const size_t before = popup->CloseButton->onClick.ListenerCount();
  popup->SetButtonListener(nullptr);
  EXPECT_EQ(popup->CloseButton->onClick.ListenerCount(), before);
  popup->SetPhraseKey("NoSuchKey");
  EXPECT_EQ(popup->TitleText->text(), "");
  EXPECT_EQ(popup->InfoText->text(), "");
  popup->SetCustomInfoText("Popup/NoConnection");
  EXPECT_EQ(popup->InfoText->text(), "Popup/NoConnection") << "verbatim, not looked up";
}

// Show sets the question's height from the title and overrides the y a caller chose. From {25,
// -5}, an empty title gives {25, 60} and "QUIT" gives {25, 30}; x is left alone.
TEST_F(PopupTest, TheQuestionSitsHigherWhenThereIsNoTitle) {
  struct Case {
    const char* title;
    float y;
  };
  for (const Case& c : {Case{"", 60}, Case{"QUIT", 30}}) {
    PopupSelection* popup = selection();
    popup->SetTitleText(c.title)->SetQuestionLocation({25, -5});
    popup->Show();
    const engine::Vec2 at = popup->QuestionText->rectTransform()->anchoredPosition();
    EXPECT_FLOAT_EQ(at.y, c.y) << c.title;
    EXPECT_FLOAT_EQ(at.x, 25) << "x stays";
    // Closed and settled before the next pass, so that selection() resets this popup and does not
    // return a spare.
    popup->Close();
    StepSeconds(SETTLE);
  }
}

// The slots are fixed, index 0 on the left and 1 on the right, and the buttons move between them.
// Confirm starts on the right. A phone has no remote, so the links between the buttons are left as
// they were.
TEST_F(PopupTest, ReversingOnAPhoneSwapsTheButtonsButLeavesTheirNavigation) {
  PopupSelection* popup = selection();
  const engine::Vec2 left = popup->Positions[0]->anchoredPosition();
  const engine::Vec2 right = popup->Positions[1]->anchoredPosition();
  EXPECT_EQ(popup->ConfirmButton->gameObject()->rectTransform()->anchoredPosition(), right);
  EXPECT_EQ(popup->RejectButton->gameObject()->rectTransform()->anchoredPosition(), left);
  const engine::Navigation before = popup->ConfirmButton->navigation();
  popup->SetReverse(true);
  EXPECT_EQ(popup->ConfirmButton->gameObject()->rectTransform()->anchoredPosition(), left);
  EXPECT_EQ(popup->RejectButton->gameObject()->rectTransform()->anchoredPosition(), right);
  EXPECT_EQ(popup->ConfirmButton->navigation().selectOnLeft, before.selectOnLeft);
  EXPECT_EQ(popup->ConfirmButton->navigation().selectOnRight, before.selectOnRight);
}

// The links must follow the places on screen. Unreversed, confirm is on the right, so Left leads
// to reject and confirm is selected first. Reversed, confirm is on the left, Right leads to
// reject, and reject is selected first.
TEST_F(PopupTest, OnATelevisionTheAnswersLeadToEachOtherAndTheDefaultIsSelectedOnceOpen) {
  SetTelevision();
  struct Case {
    bool reverse;
    bool confirmLeadsLeft;
    bool selectsConfirm;
  };
  for (const Case& c : {Case{false, true, true}, Case{true, false, false}}) {
    PopupSelection* popup = selection();
    popup->SetReverse(c.reverse);
    engine::Button* confirm = popup->ConfirmButton.get();
    engine::Button* reject = popup->RejectButton.get();
    const engine::Navigation& cn = confirm->navigation();
    const engine::Navigation& rn = reject->navigation();
    EXPECT_EQ(cn.mode, engine::Navigation::Mode::Explicit);
    EXPECT_EQ(cn.selectOnLeft.get(), c.confirmLeadsLeft ? reject : nullptr);
    EXPECT_EQ(cn.selectOnRight.get(), c.confirmLeadsLeft ? nullptr : reject);
    EXPECT_EQ(rn.selectOnRight.get(), c.confirmLeadsLeft ? confirm : nullptr);
    EXPECT_EQ(rn.selectOnLeft.get(), c.confirmLeadsLeft ? nullptr : confirm);
    // No link up or down, so the remote cannot leave the question for the screen behind it.
    EXPECT_FALSE(cn.selectOnUp || cn.selectOnDown || rn.selectOnUp || rn.selectOnDown);

    // Cleared first, so that whatever is selected later was put there by the popup.
    events->SetSelectedGameObject(nullptr);
    popup->Show();
    Step();
    EXPECT_EQ(selected(), nullptr) << "not before the opening has finished";
    StepSeconds(SETTLE);
    EXPECT_EQ(selected(), (c.selectsConfirm ? confirm : reject)->gameObject());
    popup->Close();
    StepSeconds(SETTLE);
  }
}

// Each popup remembers what was selected when it opened and restores it after closing. In the
// stacked part B is remembered by the lower popup and the lower popup's close button by the upper
// one, so two closes walk back to B.
TEST_F(PopupTest, OnATelevisionClosingAPopupGivesTheSelectionBack) {
  SetTelevision();
  engine::Canvas* screen = MakeCanvas("Screen");
  engine::Button* a = MakeButton("A", screen->transform());
  engine::Button* b = MakeButton("B", screen->transform());
  a->SetNavigation(engine::Navigation::ExplicitNavigation(nullptr, b, nullptr, nullptr));
  b->SetNavigation(engine::Navigation::ExplicitNavigation(a, nullptr, nullptr, nullptr));
  events->SetSelectedGameObject(a->gameObject());

  PopupInfo* popup = info();
  popup->Show();
  StepSeconds(SETTLE);
  ASSERT_EQ(selected(), popup->CloseButton->gameObject());
  TapKey(Key::Return);
  StepSeconds(SETTLE);
  EXPECT_EQ(selected(), a->gameObject());
  // Moving on proves that the restored selection works for navigation and is not just a stored
  // value.
  TapKey(Key::Down);
  EXPECT_EQ(selected(), b->gameObject()) << "the remote moves on from there";

  // Stacked: each close hands the selection to what was selected before.
  PopupInfo* below = info();
  below->Show();
  StepSeconds(SETTLE);
  PopupSelection* above = selection();
  above->Show();
  StepSeconds(SETTLE);
  ASSERT_EQ(selected(), above->ConfirmButton->gameObject());
  TapKey(Key::Escape);
  StepSeconds(SETTLE);
  EXPECT_EQ(selected(), below->CloseButton->gameObject());
  TapKey(Key::Escape);
  StepSeconds(SETTLE);
  EXPECT_EQ(selected(), b->gameObject());
}

// A selected button would show its highlight without any remote to move it, so on a phone the
// selection stays empty even with two popups open.
TEST_F(PopupTest, OnAPhoneOpeningSelectsNothing) {
  selection()->Show();
  info()->Show();
  StepSeconds(SETTLE);
  EXPECT_EQ(selected(), nullptr);
}

TEST_F(PopupTest, OnATelevisionAnInfoPopupStartsOnItsCloseButton) {
  SetTelevision();
  PopupInfo* popup = info();
  popup->Show();
  StepSeconds(SETTLE);
  EXPECT_EQ(selected(), popup->CloseButton->gameObject());
  TapKey(Key::Return);
  EXPECT_FALSE(popup->IsPopupActive()) << "OK on the remote presses it";
}

// The button behind fills its whole canvas, so any tap that gets through is counted. The four taps
// give 1, 1, 1 and 2: the overlay stops the second, the close button takes the third, and the
// hidden popup lets the fourth pass.
TEST_F(PopupTest, ATapOnTheCloseButtonClosesThePopupAndAHiddenPopupBlocksNothing) {
  engine::Canvas* behind = MakeCanvas("Behind");
  engine::Button* underneath = MakeButton("Underneath", behind->transform());
  underneath->gameObject()->rectTransform()->StretchToParent();
  int underneathClicks = 0;
  underneath->onClick.AddListener([&underneathClicks] { ++underneathClicks; });
  // Press and release each get a frame of their own, so the interface sees them as two separate
  // events.
  auto click = [this](engine::Vec2 p) {
    engine::NullInput::PointerDown(p.x, p.y);
    Step();
    engine::NullInput::PointerUp(p.x, p.y);
    Step();
  };

  click({100, 100});
  EXPECT_EQ(underneathClicks, 1);

  PopupInfo* popup = info();
  popup->Show();
  StepSeconds(SETTLE);
  click({100, 100});
  EXPECT_EQ(underneathClicks, 1) << "the overlay takes taps meant for the screen behind";
  click(popup->CloseButton->gameObject()->rectTransform()->worldRect().center());
  EXPECT_FALSE(popup->IsPopupActive());
  // Waits for the closing clip, which is what finally hides the overlay.
  StepSeconds(SETTLE);
  click({100, 100});
  EXPECT_EQ(underneathClicks, 2);
}

// The same object serves one question after another, so any setter whose effect is not undone
// would leak into the next caller's popup. A new setter on the selection popup needs its reset and
// a check here.
TEST_F(PopupTest, SetDefaultUndoesEveryCustomisationOfTheLastQuestion) {
  SetTelevision();
  PopupSelection* popup = selection();
  const engine::Vec2 left = popup->Positions[0]->anchoredPosition();
  const engine::Vec2 right = popup->Positions[1]->anchoredPosition();
  const engine::Vec2 panel = popup->Background->size();
  int clicks = 0;
  popup->SetPhraseKey("ExitGame")
      ->SetQuestionSize(20)
      ->SetTitleSize(20)
      ->SetQuestionLocation({40, -70})
      ->SetConfirmText("GO")
      ->SetRejectText("STAY")
      ->SetConfirmListener([&] { ++clicks; })
      ->SetRejectListener([&] { ++clicks; })
      ->SetBackgroundSize(1000, 600)
      ->SetReverse(true);

  PopupSelection* fresh = selection();
  EXPECT_EQ(fresh, popup);
  EXPECT_EQ(fresh->TitleText->text(), "");
  EXPECT_EQ(fresh->QuestionText->text(), "");
  EXPECT_EQ(fresh->QuestionText->resizeTextMaxSize(), 53);
  EXPECT_EQ(fresh->TitleText->resizeTextMaxSize(), PopupSelection::DEFAULT_TITLE_SIZE);
  EXPECT_EQ(fresh->QuestionText->transform()->localPosition(), (engine::Vec3{0, 0, 0}));
  EXPECT_EQ(fresh->ConfirmText->text(), "YES");
  EXPECT_EQ(fresh->RejectText->text(), "NO");
  EXPECT_EQ(fresh->Background->size(), (engine::Vec2{780, 450}));
  // Makes sure the panel did not already have the custom size, in which case setting it would have
  // changed nothing.
  EXPECT_NE(panel, (engine::Vec2{1000, 600}));
  EXPECT_FALSE(fresh->isReverse());
  EXPECT_EQ(fresh->ConfirmButton->gameObject()->rectTransform()->anchoredPosition(), right);
  EXPECT_EQ(fresh->RejectButton->gameObject()->rectTransform()->anchoredPosition(), left);
  EXPECT_EQ(fresh->ConfirmButton->navigation().selectOnLeft.get(), fresh->RejectButton.get());
  // Both buttons are clicked, since each had its own listener. The confirm click may close the
  // popup, so it is shown again before the reject click.
  fresh->ConfirmButton->onClick.Invoke();
  fresh->Show();
  fresh->RejectButton->onClick.Invoke();
  EXPECT_EQ(clicks, 0);
}

// Compares the sizes the texts were actually drawn at, because the maximum is only an upper limit
// and a long text may end up smaller.
TEST_F(PopupTest, ASelectionTitleStandsAboveItsQuestion) {
  PopupSelection* popup = selection();
  popup->SetPhraseKey("ExitGame")->Show();
  StepSeconds(SETTLE);
  EXPECT_GT(popup->TitleText->fontSizeUsed(), popup->QuestionText->fontSizeUsed());
  EXPECT_GE(popup->QuestionText->fontSizeUsed(), 28);

  // A caller may shrink it; the next question gets it back.
  popup->Close();
  StepSeconds(SETTLE);
  selection()->SetTitleSize(30);
  EXPECT_EQ(popup->TitleText->resizeTextMaxSize(), 30);
  EXPECT_EQ(selection()->TitleText->resizeTextMaxSize(), PopupSelection::DEFAULT_TITLE_SIZE);
}

// Skips the placement by title: Show would have moved this untitled question to y 60, while here
// {12, -40} stays. The rest of opening still happens, so the reversed question selects reject.
TEST_F(PopupTest, ShowIgnoreTitleLeavesTheQuestionWhereItWasAndStillSelectsTheDefault) {
  SetTelevision();
  PopupSelection* popup = selection();
  popup->SetQuestionLocation({12, -40})->SetReverse(true);
  events->SetSelectedGameObject(nullptr);
  popup->ShowIgnoreTitle();
  EXPECT_TRUE(popup->IsPopupActive());
  EXPECT_EQ(popup->QuestionText->rectTransform()->anchoredPosition(), (engine::Vec2{12, -40}));
  StepSeconds(SETTLE);
  EXPECT_EQ(selected(), popup->RejectButton->gameObject());
}

TEST_F(PopupTest, FontsAndIconsComeFromTheStaticTables) {
  Velmo::Const::DefineSettings();
  Velmo::DataStatic* data = Velmo::DataStatic::GetInstance();
  data->Initialize();
  const auto& arial = data->FontData().at(Velmo::Enum::Font::Arial);
  const auto& coin = data->IconSpriteData().at(Velmo::Enum::Icon::VelmoCoin);
  ASSERT_NE(arial, nullptr);
  ASSERT_NE(coin, nullptr);

  PopupSelection* question = selection();
  // The font must differ beforehand, otherwise the setter could do nothing and the check after it
  // would still pass. The coin icon below is guarded in the same way.
  ASSERT_NE(question->QuestionText->font(), arial);
  EXPECT_EQ(question->SetQuestionFont(Velmo::Enum::Font::Arial), question);
  EXPECT_EQ(question->QuestionText->font(), arial);

  PopupNotification* notice = manager->Notification();
  ASSERT_NE(notice->Icon->sprite(), coin);
  EXPECT_EQ(notice->SetIcon(Velmo::Enum::Icon::VelmoCoin), notice);
  EXPECT_EQ(notice->Icon->sprite(), coin);
  // A value the tables do not hold changes nothing.
  notice->SetIcon(static_cast<Velmo::Enum::Icon>(7));
  EXPECT_EQ(notice->Icon->sprite(), coin);
  question->SetQuestionFont(static_cast<Velmo::Enum::Font>(7));
  EXPECT_EQ(question->QuestionText->font(), arial);
}

// The icon's size comes from the sprite, not from the asset's layout. The multiplier defaults to
// 1, so a 40 by 30 sprite stays 40 by 30, and 1.5 makes it 60 by 45.
TEST_F(PopupTest, ACustomIconTakesItsNativeSizeTimesTheMultiplier) {
  PopupNotification* popup = manager->Notification();
  EXPECT_EQ(popup->TitleText->text(), "YOU GET");
  auto sprite = engine::Sprite::CreateSolid("Gem", {40, 30});
  popup->SetCustomIcon(sprite);
  EXPECT_EQ(popup->Icon->rectTransform()->size(), (engine::Vec2{40, 30}));
  popup->SetCustomIcon(sprite, 1.5f);
  EXPECT_EQ(popup->Icon->sprite(), sprite);
  EXPECT_EQ(popup->Icon->rectTransform()->size(), (engine::Vec2{60, 45}));
  popup->SetRewardText("+3");
  EXPECT_EQ(popup->RewardText->text(), "+3");
}

// The callback runs after the popup has closed and left the stack, so whoever handles the answer
// can open another popup straight away.
TEST_F(PopupTest, TheConsentPopupNamesTheGameAndPassesTheAnswerAfterClosing) {
  Velmo::PopupConsent* consent = manager->Consent();
  EXPECT_NE(consent->QuestionText->text().find("May Grimsew collect"), std::string::npos);
  EXPECT_EQ(consent->QuestionText->text().find("{name}"), std::string::npos);
  std::vector<bool> answers;
  // Starts as true, so the check fails if the callback never runs as well as if it runs too early.
  bool openWhenAnswered = true;
  consent->Show([&](bool answer) {
    answers.push_back(answer);
    openWhenAnswered = consent->IsPopupActive();
  });
  StepSeconds(SETTLE);
  auto* yes = consent->Content->transform()
                  ->Find("Background/YesButton")
                  ->gameObject()
                  ->GetComponent<engine::Button>();
  yes->onClick.Invoke();
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_FALSE(openWhenAnswered);
  EXPECT_TRUE(stack().empty());
}

// Neither answer is pushed: both show the same patch, the same size and the
// same caption look, and only the selection marks one.
TEST_F(PopupTest, TheConsentAnswersWeighTheSame) {
  Velmo::PopupConsent* consent = manager->Consent();
  engine::Transform* panel = consent->Content->transform()->Find("Background");
  ASSERT_NE(panel, nullptr);
  auto* yes = panel->Find("YesButton")->gameObject()->GetComponent<engine::Button>();
  auto* no = panel->Find("NoButton")->gameObject()->GetComponent<engine::Button>();
  auto* yesImage = dynamic_cast<engine::Image*>(yes->targetGraphic());
  auto* noImage = dynamic_cast<engine::Image*>(no->targetGraphic());
  ASSERT_NE(yesImage, nullptr);
  ASSERT_NE(noImage, nullptr);
  // Two missing pictures could compare equal as well, so the sprite must be a real one before the
  // comparison means anything.
  ASSERT_TRUE(yesImage->sprite() && !yesImage->sprite()->isPlaceholder());
  EXPECT_EQ(yesImage->sprite(), noImage->sprite());
  EXPECT_EQ(yes->spriteState().selectedSprite, no->spriteState().selectedSprite);
  EXPECT_EQ(yes->gameObject()->rectTransform()->size(), no->gameObject()->rectTransform()->size());
  auto* yesCaption = yes->transform()->Find("Caption")->gameObject()->GetComponent<engine::Text>();
  auto* noCaption = no->transform()->Find("Caption")->gameObject()->GetComponent<engine::Text>();
  EXPECT_EQ(yesCaption->fontSize(), noCaption->fontSize());
  EXPECT_EQ(yesCaption->color().r, noCaption->color().r);
  // Mirrored about the panel's middle.
  EXPECT_FLOAT_EQ(yes->gameObject()->rectTransform()->anchoredPosition().x,
                  -no->gameObject()->rectTransform()->anchoredPosition().x);
}

}  // namespace
