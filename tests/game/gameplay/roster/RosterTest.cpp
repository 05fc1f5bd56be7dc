/*
 * Plays the doll roster through its cycle: draw a doll, slide it in, attach parts, complete it,
 * slide it out and draw again. Tests store a list of owned dolls first and then build the scene,
 * which splits the roster by that list. Time passes only when a test steps frames, so each slide
 * has to be waited for before its result is checked. A completed new doll holds the cycle until a
 * story or a notice is closed, while an owned one goes on at once.
 */
#include "engine/core/Random.h"
#include "engine/io/Resources.h"
#include "engine/ui/Button.h"
#include "game/core/Const.h"
#include "game/gameplay/progress/SceneLogicFixture.h"
#include "game/scenes/Scenes.h"
#include "game/ui/popup/PopupNotification.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace Velmo {
namespace {

using engine::Vec3;

class RosterTest : public testing::SceneLogicFixture {
 protected:
  void SetUp() override {
    SceneLogicFixture::SetUp();
    // Gives StartWithOwned a user record to write to, so it has to happen before any scene is
    // built.
    Self()->CreateUser("u-1");
  }
  // The order matters: the owned list is in place before the scene is built and takes its first
  // step, where the roster is split.
  void StartWithOwned(std::vector<int32_t> owned) {
    Self()->User->ObtainedDollsId = std::move(owned);
    BuildScene();
    Step();
  }
  std::set<int> Ids(const std::vector<engine::Ref<DollManager>>& dolls) {
    std::set<int> ids;
    for (const auto& d : dolls) ids.insert(d->DollId);
    return ids;
  }
  /// Runs frames until the current doll's slide has ended.
  void FinishSlide() { StepSeconds(SLIDE + 0.1); }
  DollManager* Current() { return Flow->GetCurrentDoll(); }
  bool IsOwned(const DollManager* doll) { return Dolls->CheckObtainedDolls(doll->DollId); }
};

TEST_F(RosterTest, TheDrawFollowsNewDollPercentsForEachOwnedCount) {
  StartWithOwned({});
  for (int owned = 0; owned <= 7; ++owned) {
    SCOPED_TRACE(owned);
    std::vector<int32_t> ids;
    for (int i = 0; i < owned; ++i) ids.push_back(i);
    Data->ObtainedDollsId = ids;
    // Splits the roster again for the new list, which saves building a scene for each count.
    Dolls->SetupObtainedAndUnobtainedDolls();
    // With three dolls owned this is entry 2, which is 45. The ends are fixed: nothing owned must
    // give a new doll, and everything owned cannot.
    const int percent = owned == 0 ? 100 : owned == 7 ? 0 : Dolls->NewDollPercents[owned - 1];

    for (uint64_t seed = 1; seed <= 200; ++seed) {
      // The roll the draw will make is the first of the seeded source.
      engine::Random::Seed(seed);
      const int roll = engine::Random::Range(1, 101);
      engine::Random::Seed(seed);
      DollManager* drawn = Dolls->GetNewDoll();
      ASSERT_NE(drawn, nullptr);
      // With 45 percent, a roll of 45 must bring a new doll and a roll of 46 an owned one.
      EXPECT_EQ(!IsOwned(drawn), roll <= percent) << "seed " << seed << " roll " << roll;
    }
  }
}

TEST_F(RosterTest, TheDrawsShareMatchThePercentAndPickEveryCandidate) {
  // Two owned dolls use entry 1 of the percents.
  StartWithOwned({5, 2});
  engine::Random::Seed(99);
  const int draws = 20000;
  int fresh = 0;
  std::map<int, int> byId;
  for (int i = 0; i < draws; ++i) {
    DollManager* drawn = Dolls->GetNewDoll();
    if (!IsOwned(drawn)) ++fresh;
    ++byId[drawn->DollId];
  }
  EXPECT_NEAR(static_cast<double>(fresh) / draws, 0.50, 0.02);  // entry 1: 50 %
  EXPECT_EQ(byId.size(), 7u);
  // Owned ones share the other half, new ones the first.
  EXPECT_NEAR(byId[5] / static_cast<double>(draws), 0.25, 0.02);
  // The two owned dolls split their 0.50 into 0.25 each, and the five new ones split the other
  // 0.50 into 0.10 each.
  EXPECT_NEAR(byId[0] / static_cast<double>(draws), 0.10, 0.015);
}

TEST_F(RosterTest, TheStoredListSplitsTheRosterInItsOrder) {
  // The repeated 6 must count once, and the order of the stored list is kept, not the order of
  // ids.
  StartWithOwned({6, 3, 6});
  ASSERT_EQ(Dolls->GetObtainedDolls().size(), 2u);
  EXPECT_EQ(Dolls->GetObtainedDolls()[0]->DollId, 6);
  EXPECT_EQ(Dolls->GetObtainedDolls()[1]->DollId, 3);
  EXPECT_EQ(Ids(Dolls->UnobtainedDolls), (std::set<int>{0, 1, 2, 4, 5}));
  EXPECT_EQ(Dolls->UnobtainedDolls.front()->DollId, 0);  // array order
  EXPECT_TRUE(Dolls->CheckObtainedDolls(3));
  EXPECT_FALSE(Dolls->CheckObtainedDolls(4));
  EXPECT_EQ(Dolls->GetDollWithId(4), DollList[4]);
  EXPECT_EQ(Dolls->GetDollWithId(9), nullptr);
}

TEST_F(RosterTest, TheFirstDollSlidesInFromItsEnterPlaceAndNamesItselfTheDollOnTheTable) {
  StartWithOwned({});
  engine::Random::Seed(7);
  Dolls->ActivateFirstDoll();
  DollManager* doll = Current();
  ASSERT_NE(doll, nullptr);
  EXPECT_TRUE(doll->gameObject()->activeSelf());
  // Checked before any frame has run: activation itself puts the doll at its enter place.
  EXPECT_EQ(doll->transform()->localPosition(), (Vec3{-13, 0.2f, 0}));
  Step();
  const float x = doll->transform()->localPosition().x;
  EXPECT_GT(x, -13.0f);
  EXPECT_LT(x, 0.0f);
  FinishSlide();
  EXPECT_EQ(doll->transform()->localPosition(), (Vec3{0, 0.2f, 0}));
  // Only the drawn doll is out.
  int active = 0;
  for (DollManager* d : DollList) active += d->gameObject()->activeSelf();
  EXPECT_EQ(active, 1);
}

TEST_F(RosterTest, ACompletedNewDollIsObtainedAndTheRestOfTheRunBringsOnlyOwnedDolls) {
  // Must be set before StartWithOwned, because the scene reads it while being built.
  WithStory = false;  // no stories yet: the run goes on at once
  StartWithOwned({1});
  engine::Random::Seed(3);
  Dolls->ActivateFirstDoll();
  FinishSlide();

  // Finish dolls until a new one has come and gone.
  int completed = 0;
  // The limit only keeps a faulty draw from looping forever. With one doll owned, a new one has a
  // 60 percent chance each time.
  while (!Dolls->HasObtainedNewDoll && completed < 50) {
    DollManager* doll = Current();
    // Two calls, as the part order has two entries. This is where the 2 * completed below comes
    // from.
    doll->AddPartCount();
    doll->AddPartCount();
    // Raises the anger first, so that the zero checked after completion proves a reset.
    Bar->AddBarAmount(40, 1);
    doll->ReportCompleteDoll();
    ++completed;
    EXPECT_TRUE(doll->IsDollDone);
    EXPECT_EQ(Bar->GetAngerAmount(), 0);
    FinishSlide();  // out
    FinishSlide();  // the next one in
  }
  ASSERT_TRUE(Dolls->HasObtainedNewDoll);
  const int32_t newId = Dolls->newDoll->DollId;
  EXPECT_NE(newId, 1);
  EXPECT_EQ(Data->ObtainedDollsId, (std::vector<int32_t>{1, newId}));
  // Compares the table on disk as well, so the new doll has to be saved and not just remembered.
  EXPECT_EQ(StoredTable<UserData>()->ObtainedDollsId, (std::vector<int32_t>{1, newId}));
  EXPECT_EQ(Points->GetMeritPoint(), completed);
  EXPECT_EQ(Points->GetPartCount(), 2 * completed);

  // By the percents, two owned dolls would still give a new one half of the time. Twenty owned
  // draws in a row show that the run has stopped using them.
  for (int i = 0; i < 20; ++i) {
    DollManager* doll = Current();
    ASSERT_TRUE(IsOwned(doll)) << "doll " << doll->DollId << " after the new one";
    EXPECT_EQ(doll->CurrentDollPartOrder, 0);
    doll->ReportCompleteDoll();
    FinishSlide();
    FinishSlide();
  }
  EXPECT_EQ(Dolls->GetObtainedDolls().size(), 2u);
}

TEST_F(RosterTest, ANewDollAsksTheStoryManagerForItsBridgingStoryAndWaits) {
  // With nothing owned the first doll is certain to be new, so no seed is needed.
  StartWithOwned({});
  Dolls->ActivateFirstDoll();
  FinishSlide();
  DollManager* doll = Current();
  doll->ReportCompleteDoll();
  EXPECT_EQ(Story->Calls.back(), "Bridging 1");
  // The ending is checked just before the bridging story is asked for, so these are the last two
  // calls in this order.
  EXPECT_EQ(Story->Calls[Story->Calls.size() - 2], "CheckEndingUnlocked");
  FinishSlide();
  EXPECT_EQ(Current(), doll);  // still on the table until the story is closed
  EXPECT_EQ(doll->transform()->localPosition(), (Vec3{0, 0.2f, 0}));

  Dolls->ActivateNextDollAfterPopup();
  FinishSlide();
  // Two slides pass after the story is closed: the finished doll goes out, then the next comes in.
  FinishSlide();
  EXPECT_TRUE(IsOwned(Current()));
  EXPECT_EQ(Current()->transform()->localPosition(), (Vec3{0, 0.2f, 0}));
}

TEST_F(RosterTest, AnOwnedDollLeavesAtOnceAndTheSameDollDrawnAgainComesBackWithoutGoingAway) {
  // Owning all seven brings the new-doll chance to 0, so no completion here may ask for a story.
  StartWithOwned({0, 1, 2, 3, 4, 5, 6});
  Dolls->ActivateFirstDoll();
  FinishSlide();
  // Draw until the same doll comes twice in a row.
  bool sawRepeat = false;
  for (int i = 0; i < 40 && !sawRepeat; ++i) {
    DollManager* doll = Current();
    doll->AddPartCount();
    doll->ReportCompleteDoll();
    // A result of 0 from rfind would mean that the last call starts with "Bridging".
    EXPECT_TRUE(Story->Calls.empty() || Story->Calls.back().rfind("Bridging", 0) != 0);
    // Out, frame by frame, until the next doll has been handed the table.
    for (int f = 0; f < 120 && doll->IsDollDone; ++f) Step();
    // IsDollDone turning false marks the moment of handover: the doll has been reset, whether or
    // not it was drawn again.
    ASSERT_FALSE(doll->IsDollDone);
    if (Current() == doll) {
      sawRepeat = true;
      EXPECT_TRUE(doll->gameObject()->activeSelf());
      EXPECT_EQ(doll->CurrentDollPartOrder, 0);
      EXPECT_EQ(doll->transform()->localPosition().x, -13.0f);  // in again from the start
    } else {
      // Only a doll that was not drawn again is hidden. Hiding a repeated one would empty the
      // table.
      EXPECT_FALSE(doll->gameObject()->activeSelf());
    }
    FinishSlide();
  }
  EXPECT_TRUE(sawRepeat);
}

TEST_F(RosterTest, RetryAndTheMainMenuResetTheTable) {
  StartWithOwned({2});
  Dolls->ActivateFirstDoll();
  FinishSlide();
  DollManager* doll = Current();
  doll->AddPartCount();
  Dolls->DeactivateCurrentDoll();
  EXPECT_FALSE(doll->gameObject()->activeSelf());
  EXPECT_EQ(doll->CurrentDollPartOrder, 0);

  testing_support::LogCapture log;
  Dolls->ActivateFirstDoll();
  FinishSlide();
  // Attached first, so that the count of 0 after the retry shows a reset.
  Current()->AddPartCount();
  Dolls->ActivateDollRetry();
  EXPECT_TRUE(log.Contains("doll reset"));
  FinishSlide();
  EXPECT_EQ(Current()->CurrentDollPartOrder, 0);
  EXPECT_EQ(Current()->transform()->localPosition(), (Vec3{0, 0.2f, 0}));
}

TEST_F(RosterTest, TheWantedPartAndItsClueFollowTheCountOfAttachedParts) {
  StartWithOwned({});
  // Used without being activated, since the clue depends only on the count of attached parts: 0
  // gives the first, 1 the second, and 2 is past the end and gives null.
  DollManager* doll = DollList[0];
  EXPECT_EQ(doll->GetCurrentClue(), &doll->DollClues->Clues[0]);
  doll->AddPartCount();
  EXPECT_EQ(doll->GetCurrentClue(), &doll->DollClues->Clues[1]);
  doll->IncrementDollPartOrder(1);
  EXPECT_EQ(doll->GetCurrentClue(), nullptr);
  EXPECT_EQ(doll->GetCurrentTargetDollPart(), nullptr);
}

TEST_F(RosterTest, ClueTextsAreJoinedAsParagraphsAndNoClueIsOnlyAWarning) {
  Self()->Initialize();
  StartWithOwned({});
  // The last key has no phrase and must appear as it is, so a missing translation stays visible in
  // the popup.
  const Clue clue{{"Doll/AlteredMimic", "Doll/WaxDoll", "No/Such/Phrase"}};
  EXPECT_EQ(ClueButton::JoinClueTexts(clue), "The Altered Mimic\n\nThe Wax Doll\n\nNo/Such/Phrase");

  Dolls->ActivateFirstDoll();
  FinishSlide();
  // The arrival showed the first clue, which pauses play until it is closed.
  EXPECT_TRUE(Flow->GetPause());
  EXPECT_FALSE(Pause->IsOn);
  ASSERT_NE(ClueBtn->PopupClue->InfoText.get(), nullptr);
  EXPECT_EQ(ClueBtn->PopupClue->InfoText->text(), "Clue/Test/A");  // no such phrase: its key
  Flow->UnPause();
  // Moves past both clues, so the next request finds none: it logs a warning and must not pause
  // play.
  Current()->IncrementDollPartOrder(2);
  testing_support::LogCapture log;
  ClueBtn->ShowCluePopup();
  EXPECT_TRUE(log.Contains("No clue"));
  EXPECT_FALSE(Flow->GetPause());

  // Off, paused or in a game over: nothing at all.
  Current()->CurrentDollPartOrder = 0;
  ClueBtn->SetIsOnStatus(false);
  ClueBtn->ShowCluePopup();
  EXPECT_FALSE(Flow->GetPause());
  ClueBtn->SetIsOnStatus(true);
  ClueBtn->ShowCluePopup();
  EXPECT_TRUE(Flow->GetPause());
  EXPECT_FALSE(Pause->IsOn);
}

TEST_F(RosterTest, WithoutStoriesANewDollIsAnnouncedAndPlayGoesOnWhenTheNoticeCloses) {
  // Without a story manager the notice takes over the job of holding the finished doll.
  WithStory = false;
  Self()->Initialize();
  RegisterPrefabs();
  StartWithOwned({});
  auto* popup = engine::Resources::Instantiate(std::string(Const::RESLOC_POPUP_NOTIFICATION),
                                               Root->transform())
                    ->GetComponent<PopupNotification>();
  ASSERT_NE(popup, nullptr);
  Dolls->PopupNewDoll = popup;
  DollList[0]->DollName = "Doll/AlteredMimic";

  engine::Random::Seed(1);
  // Activated directly and not drawn, so the doll is surely the one whose name was set above.
  Dolls->GetDollWithId(0)->ActivateDoll();
  FinishSlide();
  // The arrival opened the first clue and paused play, so that pause is lifted before the doll is
  // completed.
  Flow->UnPause();
  DollManager* doll = Current();
  ASSERT_EQ(doll->DollId, 0);
  doll->ReportCompleteDoll();
  Step();
  ASSERT_FALSE(PopupBase::PopupStack().empty());
  EXPECT_EQ(PopupBase::PopupStack().back().get(), popup);
  ASSERT_NE(popup->RewardText.get(), nullptr);
  EXPECT_EQ(popup->RewardText->text(), "The Altered Mimic in your gallery");
  EXPECT_FALSE(Pause->IsOn);
  FinishSlide();
  EXPECT_EQ(Current(), doll);  // waits for the notice
  EXPECT_EQ(doll->transform()->localPosition(), (Vec3{0, 0.2f, 0}));

  popup->CloseButton->onClick.Invoke();
  EXPECT_TRUE(Pause->IsOn);
  // Closing the notice lets the doll go: one slide out, then one slide in.
  FinishSlide();
  FinishSlide();
  EXPECT_NE(Current(), nullptr);
  EXPECT_EQ(Current()->DollId, 0);  // the one owned doll is all this run can bring now
  EXPECT_EQ(Current()->transform()->localPosition(), (Vec3{0, 0.2f, 0}));

  // The notice's action is not left behind for the next time it opens.
  Dolls->ShowNewDollPopup();
  // Nothing was completed this time, so closing must not send the doll away. A leftover action
  // would have moved it off its place by the check below.
  popup->CloseButton->onClick.Invoke();
  FinishSlide();
  EXPECT_EQ(Current()->transform()->localPosition(), (Vec3{0, 0.2f, 0}));
}

}  // namespace
}  // namespace Velmo
