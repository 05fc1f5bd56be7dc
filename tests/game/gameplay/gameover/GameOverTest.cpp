/*
 * Drives the end of a run through the game-over popup, its revive countdown and the local ad
 * service, and checks which buttons the player is left with. A test builds the scene, sets the run
 * as lost and then moves time by hand, since countdowns, videos and the connection check advance
 * only as frames are stepped. A finished video leads back into the run, while a skipped video or
 * an expired countdown leads to retry and main menu.
 */
#include "engine/core/GameObject.h"
#include "engine/render/Text.h"
#include "engine/ui/Button.h"
#include "game/core/Manager.h"
#include "game/gameplay/gameover/CountdownTimer.h"
#include "game/narrative/NarrativeFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Velmo {
namespace {

class GameOverTest : public testing::NarrativeFixture {
 protected:
  bool Shown(const engine::Ref<engine::Button>& button) {
    return button->gameObject()->activeSelf();
  }
  // The form is read from the buttons' own active flags together with the popup's, so a hidden
  // popup fails both this check and RetryForm, whatever its buttons say.
  bool ReviveForm() {
    PopupGameOver* p = GameOverPopup();
    return p->IsActive() && Shown(p->ReviveButton) && !Shown(p->RetryButton) &&
           !Shown(p->MainMenuButton);
  }
  bool RetryForm() {
    PopupGameOver* p = GameOverPopup();
    return p->IsActive() && !Shown(p->ReviveButton) && Shown(p->RetryButton) &&
           Shown(p->MainMenuButton);
  }
  /// Both advertisements ready, as on a device that is online.
  void AdsReady() {
    Manager::GetInstance()->Ads->Initialize();
    StepSeconds(0.6);
    Deliver();
  }
  // Flushes and steps twice, so that a callback queued while the first step runs is still
  // delivered before the test looks at the result.
  void Deliver() {
    LocalAdsService->FlushCallbacks();
    Step();
    LocalAdsService->FlushCallbacks();
    Step();
  }
  /// A run lost: the popup opens as after its interstitial.
  void LoseRun() {
    // The flag is set by hand and the popup's ad-finished handler is called directly, so no
    // interstitial has to be played first.
    Flow->IsGameOver = true;
    // The review flow is asked for on even counts only; it stays out of
    // these runs.
    Data->GameOverCounter = 1;
    GameOverPopup()->GameOverAdIsDone();
    Step();
  }
};

TEST_F(GameOverTest, TheCountdownShowsEachSecondAndOnlyTheLatestCallbackRuns) {
  BuildNarrativeScene();
  auto* timer =
      engine::GameObject::Create("Timer", Root->transform())->AddComponent<CountdownTimer>();
  timer->Text = timer->gameObject()->AddComponent<engine::Text>();
  timer->SetMainRoutine(Flow);
  std::vector<std::string> calls;
  timer->StartCountdown(3, [&] { calls.push_back("first"); });
  Step();
  EXPECT_EQ(timer->Text->text(), "3");
  // With 1.5 of 3 seconds gone, 1.5 remain and the text shows 2: a started second counts as a
  // whole one.
  StepSeconds(1.5);
  EXPECT_EQ(timer->Text->text(), "2");
  // A new countdown replaces the running one.
  timer->StartCountdown(5, [&] { calls.push_back("second"); });
  Step();
  std::vector<std::string> seen;
  // Each pass reads before it steps, so the reads fall at 0, 1, 2, 3 and 4 seconds. The last step
  // carries the timer to its end, which runs the callback and hides the object.
  for (int s = 0; s < 5; ++s) {
    seen.push_back(timer->Text->text());
    StepSeconds(1.0);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"5", "4", "3", "2", "1"}));
  EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
  EXPECT_FALSE(timer->gameObject()->activeSelf());
  // Stopped half-way, its callback never runs.
  timer->StartCountdown(2, [&] { calls.push_back("third"); });
  StepSeconds(0.5);
  timer->AbortCountdown();
  StepSeconds(3);
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(GameOverTest, TheReviveWindowRunsOutIntoRetryAndMainMenu) {
  BuildNarrativeScene();
  LoseRun();
  EXPECT_TRUE(ReviveForm());
  EXPECT_TRUE(GameOverPopup()->CountdownTimer->IsCounting());
  // Half a second before the end the revive must still be on offer; the next full second lands
  // half a second past it.
  StepSeconds(GameOverPopup()->CountdownTime - 0.5);
  EXPECT_TRUE(ReviveForm());
  StepSeconds(1.0);
  EXPECT_TRUE(RetryForm());
  EXPECT_FALSE(GameOverPopup()->CountdownTimer->gameObject()->activeSelf());
}

TEST_F(GameOverTest, AFinishedVideoRevivesOnceAndASecondLossOffersOnlyRetry) {
  BuildNarrativeScene();
  AdsReady();
  LoseRun();
  ASSERT_TRUE(ReviveForm());
  GameOverPopup()->ReviveButton->onClick.Invoke();
  StepSeconds(0.3);
  ASSERT_TRUE(LocalAdsService->IsShowing());
  EXPECT_FALSE(GameOverPopup()->IsActive());
  StepSeconds(1.2);
  ASSERT_TRUE(LocalAdsService->PressClose());
  Deliver();
  EXPECT_FALSE(Flow->IsGameOver);
  EXPECT_TRUE(Flow->HasRevived);
  EXPECT_EQ(Data->ReviveCounter, 1);
  EXPECT_FALSE(GameOverPopup()->IsActive());
  // The countdown stopped by the press never reopens the popup by itself.
  StepSeconds(6);
  EXPECT_FALSE(GameOverPopup()->IsActive());

  // HasRevived is still set from the first loss, so this one goes straight to the retry form and
  // starts no countdown.
  LoseRun();
  EXPECT_TRUE(RetryForm());
  EXPECT_FALSE(GameOverPopup()->CountdownTimer->IsCounting());
  // A retry gives the next run its revive back.
  GameOverPopup()->RetryButton->onClick.Invoke();
  Step();
  EXPECT_FALSE(Flow->HasRevived);
  LoseRun();
  EXPECT_TRUE(ReviveForm());
}

TEST_F(GameOverTest, AVideoClosedBeforeItsEndBringsThePopupBackWithoutTheRevive) {
  BuildNarrativeScene();
  AdsReady();
  LoseRun();
  GameOverPopup()->ReviveButton->onClick.Invoke();
  StepSeconds(0.3);
  ASSERT_TRUE(LocalAdsService->IsShowing());
  // Skipped as soon as its close button allows.
  bool closed = false;
  // PressClose returns false as long as the video may not be closed. The limit of 120 tries turns
  // a video that can't be closed into a failed assertion instead of an endless loop.
  for (int i = 0; i < 120 && !closed; ++i) {
    closed = LocalAdsService->PressClose();
    if (!closed) Step();
  }
  ASSERT_TRUE(closed);
  Deliver();
  StepSeconds(0.5);
  EXPECT_TRUE(Flow->IsGameOver);
  EXPECT_EQ(Data->ReviveCounter, 0);
  EXPECT_TRUE(RetryForm());
}

TEST_F(GameOverTest, OfflineTheNoVideoNoticeLeadsToThePopup) {
  BuildNarrativeScene();
  // AdsReady is not called here, so no video is available and the popup first checks the
  // connection. Its text is already set while it is still hidden.
  Flow->IsGameOver = true;
  Flow->ShowGameOverPopup();
  EXPECT_EQ(GameOverPopup()->InfoText->text(), "MERIT POINT: 0");
  EXPECT_TRUE(GameOverPopup()->IsCheckingConnection());
  EXPECT_FALSE(GameOverPopup()->IsActive());
  StepSeconds(PopupGameOver::CONNECTION_TIMEOUT + 0.5);
  EXPECT_TRUE(GameOverPopup()->TimerIsDone);
  EXPECT_FALSE(GameOverPopup()->IsActive());
  // The notice's button opens the game-over popup.
  ASSERT_FALSE(PopupBase::PopupStack().empty());
  // The notice is taken from the back of the stack, which is why the stack is checked for being
  // empty first.
  PopupBase* notice = PopupBase::PopupStack().back().get();
  ASSERT_NE(notice, nullptr);
  ASSERT_TRUE(notice->CloseButton);
  notice->CloseButton->onClick.Invoke();
  StepSeconds(0.5);
  EXPECT_TRUE(ReviveForm());
}

}  // namespace
}  // namespace Velmo
