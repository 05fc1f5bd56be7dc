#include "InterfaceFixture.h"

#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "game/ui/PopupManager.h"
#include "game/ui/popup/PopupConsent.h"
#include "game/ui/popup/PopupInfo.h"
#include "game/ui/popup/PopupNotification.h"
#include "game/ui/popup/PopupSelection.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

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

class PopupTest : public interface_test::InterfaceFixture {
 protected:
  void SetUp() override {
    manager = engine::GameObject::Create("Hub")->AddComponent<PopupManager>();
    manager->LoadAsset();
    Step();
  }

  PopupInfo* info() const { return manager->Info(); }
  PopupSelection* selection() const { return manager->Selection(); }

  static const PopupBase::Stack& stack() { return PopupBase::PopupStack(); }
  static std::vector<const PopupBase*> entries() {
    std::vector<const PopupBase*> out;
    for (const auto& ref : stack()) out.push_back(ref.get());
    return out;
  }
  static bool shown(const PopupBase* popup) { return popup->Content->activeInHierarchy(); }

  PopupManager* manager = nullptr;
};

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

TEST_F(PopupTest, OpeningAndClosingMoveThroughTheirStatesAndSyncClearsTheFlag) {
  PopupInfo* popup = info();
  popup->SetPhraseKey("NoConnection")->Show();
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
  EXPECT_FALSE(popup->CloseButton->interactable());
  StepSeconds(SETTLE);
  EXPECT_FALSE(PopupBase::AlredyTriggerClose);
  EXPECT_FALSE(shown(popup));
}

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

TEST_F(PopupTest, OpeningThePopupOnTopAgainKeepsTheStackAndPlaysTheOpeningAgain) {
  PopupInfo* popup = info();
  popup->Show();
  StepSeconds(SETTLE);
  ASSERT_FALSE(PopupBase::AlredyTriggerClose);
  popup->Show();
  EXPECT_EQ(stack().size(), 1u);
  EXPECT_TRUE(PopupBase::AlredyTriggerClose);
  EXPECT_LT(popup->Animator->GetCurrentAnimatorStateInfo().normalizedTime, 1.0f);
  StepSeconds(SETTLE);
  EXPECT_FALSE(PopupBase::AlredyTriggerClose) << "the replayed opening reached its Sync";
}

TEST_F(PopupTest, OpeningABThenAAgainStacksThreeAndTheBackKeyClicksAsClose) {
  PopupInfo* a = info();
  int aCloses = 0, bRejects = 0;
  a->SetButtonListener([&aCloses] { ++aCloses; })->Show();
  PopupSelection* b = selection();
  b->SetRejectListener([&bRejects] { ++bRejects; })->Show();
  a->Show();
  EXPECT_EQ(entries(), (std::vector<const PopupBase*>{a, b, a}));
  StepSeconds(SETTLE);

  testing_support::LogCapture log;
  TapKey(Key::Escape);
  EXPECT_EQ(aCloses, 1);
  EXPECT_EQ(bRejects, 0);
  EXPECT_EQ(entries(), (std::vector<const PopupBase*>{a, b}));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Popup is PopupInfo"), 1);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Popup list: PopupInfo"), 2);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Popup list: PopupSelection"), 1);
}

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
  TapKey(Key::Escape);  // the top one is still closing
  EXPECT_EQ(belowCloses, 0);
  StepSeconds(SETTLE);
  TapKey(Key::Escape);
  EXPECT_EQ(belowCloses, 1);
  EXPECT_TRUE(stack().empty());
}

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

TEST_F(PopupTest, ClosingAPopupThatIsNotOnTopPopsTheTopEntry) {
  PopupInfo* a = info();
  a->Show();
  PopupSelection* b = selection();
  b->Show();
  a->Close();
  EXPECT_EQ(entries(), std::vector<const PopupBase*>{a});
}

TEST_F(PopupTest, DestroyingAPopupPopsOneEntry) {
  engine::GameObject* scenePopup =
      engine::Resources::Instantiate("Popup/PopupInfo", manager->canvas()->transform());
  auto* own = scenePopup->GetComponent<PopupInfo>();
  info()->Show();
  own->Show();
  ASSERT_EQ(stack().size(), 2u);
  engine::Destroy(scenePopup);
  Step();
  EXPECT_EQ(stack().size(), 1u);
}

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

TEST_F(PopupTest, EmptyListenersAreIgnoredAndMissingPhrasesGiveEmptyLabels) {
  PopupInfo* popup = info();
  const size_t before = popup->CloseButton->onClick.ListenerCount();
  popup->SetButtonListener(nullptr);
  EXPECT_EQ(popup->CloseButton->onClick.ListenerCount(), before);
  popup->SetPhraseKey("NoSuchKey");
  EXPECT_EQ(popup->TitleText->text(), "");
  EXPECT_EQ(popup->InfoText->text(), "");
  popup->SetCustomInfoText("Popup/NoConnection");
  EXPECT_EQ(popup->InfoText->text(), "Popup/NoConnection") << "verbatim, not looked up";
}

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
    popup->Close();
    StepSeconds(SETTLE);
  }
}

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
    EXPECT_FALSE(cn.selectOnUp || cn.selectOnDown || rn.selectOnUp || rn.selectOnDown);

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

TEST_F(PopupTest, ATapOnTheCloseButtonClosesThePopupAndAHiddenPopupBlocksNothing) {
  engine::Canvas* behind = MakeCanvas("Behind");
  engine::Button* underneath = MakeButton("Underneath", behind->transform());
  underneath->gameObject()->rectTransform()->StretchToParent();
  int underneathClicks = 0;
  underneath->onClick.AddListener([&underneathClicks] { ++underneathClicks; });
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
  StepSeconds(SETTLE);
  click({100, 100});
  EXPECT_EQ(underneathClicks, 2);
}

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

TEST_F(PopupTest, TheConsentPopupNamesTheGameAndPassesTheAnswerAfterClosing) {
  Velmo::PopupConsent* consent = manager->Consent();
  EXPECT_NE(consent->QuestionText->text().find("May Grimsew collect"), std::string::npos);
  EXPECT_EQ(consent->QuestionText->text().find("{name}"), std::string::npos);
  std::vector<bool> answers;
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

}  // namespace
