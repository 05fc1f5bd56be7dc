/*
 * Plays the opening, bridging and closing stories by invoking their buttons and letting time pass,
 * then checks both what is shown and what was stored. The user record is prepared before the scene
 * is built, because the first frame decides from it whether the opening story or an unfinished
 * ending appears. Restarts stand for later launches and show which progress survives. The last
 * test follows the one sound caption that stories and jumpscares share.
 */
#include "engine/core/GameObject.h"
#include "engine/render/Text.h"
#include "engine/ui/Button.h"
#include "game/gameplay/flow/PauseButton.h"
#include "game/narrative/GameOptions.h"
#include "game/narrative/JumpscareDolls.h"
#include "game/narrative/JumpscareObject.h"
#include "game/narrative/NarrativeFixture.h"
#include "game/narrative/PopupBridgingStory.h"
#include "game/narrative/PopupStory.h"
#include "game/narrative/SoundCaption.h"
#include "game/narrative/StoryImageSlide.h"
#include "game/narrative/StoryText.h"
#include "game/ui/popup/Phrase.h"
#include "game/ui/popup/PopupInfo.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace Velmo {
namespace {

// The story accessors look the popup up at each call instead of keeping it, so they stay valid
// after RestartNarrative has replaced the scene.
class StoryTest : public testing::NarrativeFixture {
 protected:
  PopupStory* Opening() { return dynamic_cast<PopupStory*>(Flow->PopupOpeningStory.get()); }
  PopupStory* Closing() { return StoryManager()->PopupClosingStory.get(); }
  PopupInfo* PreClosing() { return StoryManager()->PopupPreClosingStory.get(); }
  bool Visible(const engine::Ref<engine::Button>& b) { return b->gameObject()->activeSelf(); }

  /// Presses next once the page has settled (a page still typing is shown
  /// whole by the first press).
  void Next(PopupStory* story) {
    // Long enough for a page's move to end; a press made during the move would be ignored.
    StepSeconds(1.5);
    story->NextButton->onClick.Invoke();
    // If the story is still open with its buttons active, the first press merely completed the
    // text, so a second one turns the page. After a press that turned the page or closed the
    // story, no second press is made.
    if (story->IsShown() && story->ButtonsAreActive) story->NextButton->onClick.Invoke();
  }
  // Call it before BuildNarrativeScene, since start-up reads these values. Clearing
  // FirstTimePlaying keeps the opening story away, and `unlocked` chooses whether the ending is
  // due at once.
  void OwnEveryDoll(bool unlocked) {
    Self()->User->FirstTimePlaying = false;
    Self()->User->ObtainedDollsId = std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6};
    Self()->User->EndingHasBeenUnlocked = unlocked;
  }
};

TEST_F(StoryTest, ParagraphsAreJoinedByAnEmptyLineWithNothingAfterTheLast) {
  // Two line breaks make one empty line, and three paragraphs get two separators, not three.
  EXPECT_EQ(GameStoryManager::JoinParagraphs({"A", "B", "C"}), "A\n\nB\n\nC");
  EXPECT_EQ(GameStoryManager::JoinParagraphs({"A"}), "A");
}

TEST_F(StoryTest, TheOpeningStoryPagesForwardAndBackAndIsSeenOnlyOnce) {
  BuildNarrativeScene();
  PopupStory* story = Opening();
  ASSERT_TRUE(story->IsShown());
  StepSeconds(1.5);
  EXPECT_TRUE(story->ButtonsAreActive);
  EXPECT_FALSE(Visible(story->PrevButton));
  // Completes the text at once, so the comparison does not depend on typing speed. Phrase keys
  // count pages from 1, while CurrentIndex counts from 0.
  story->StoryText->FinishTyping();
  EXPECT_EQ(story->StoryText->Text->text(), Phrase::Get("Story/Opening/1"));
  Next(story);
  EXPECT_EQ(story->CurrentIndex, 1);
  // Presses during the page's move are ignored.
  story->NextButton->onClick.Invoke();
  EXPECT_EQ(story->CurrentIndex, 1);
  StepSeconds(1.5);
  EXPECT_TRUE(Visible(story->PrevButton));
  // The second page rests with the pictures at -1920, which shows that the move to the left has
  // ended.
  EXPECT_FLOAT_EQ(story->StoryImageSlide->StoryImage->anchoredPosition().x, -1920);
  story->PrevButton->onClick.Invoke();
  StepSeconds(1.5);
  EXPECT_EQ(story->CurrentIndex, 0);
  EXPECT_FALSE(Visible(story->PrevButton));
  // From index 0, the three calls go to page 1, to page 2 and then past the last page, which
  // closes the story and sets the index back to 0.
  Next(story);
  Next(story);
  Next(story);
  EXPECT_FALSE(story->IsShown());
  EXPECT_EQ(story->CurrentIndex, 0);
  EXPECT_TRUE(Pause->IsOn);
  // Read from the store, not from memory, because the restart below depends on what was saved.
  EXPECT_FALSE(StoredTable<UserData>()->FirstTimePlaying);

  RestartNarrative();
  EXPECT_FALSE(Opening()->IsShown());
}

TEST_F(StoryTest, TheBridgingStoryTellsTheCountsEntryAndPlayGoesOnWhenItCloses) {
  Self()->User->FirstTimePlaying = false;
  BuildNarrativeScene();
  // Switched on first, so that the popup can be seen to turn it off while open and on again after
  // closing.
  Pause->IsOn = true;
  StoryManager()->ShowBridgingStoryPopup(2);
  PopupBridgingStory* popup = StoryManager()->PopupBridgingStory.get();
  EXPECT_FALSE(Pause->IsOn);
  ASSERT_TRUE(popup->IsShown());
  EXPECT_EQ(popup->Body(),
            Phrase::Get("Story/Bridging/2/1") + "\n\n" + Phrase::Get("Story/Bridging/2/2"));
  // The first press shows the whole text; the second closes.
  popup->CloseButton->onClick.Invoke();
  EXPECT_TRUE(popup->IsShown());
  EXPECT_EQ(popup->BodyText->text(), popup->Body());
  popup->CloseButton->onClick.Invoke();
  StepSeconds(0.5);
  EXPECT_FALSE(popup->IsShown());
  EXPECT_TRUE(Pause->IsOn);

  // A count without a story does not hold the run up.
  Pause->IsOn = true;
  // The data holds no entry for 9, so nothing opens and the pause button has to stay on.
  StoryManager()->ShowBridgingStoryPopup(9);
  EXPECT_FALSE(popup->IsShown());
  EXPECT_TRUE(Pause->IsOn);
}

TEST_F(StoryTest, AnEndingLeftHalfWayIsShownAgainAtTheNextStartUntilSeenToItsEnd) {
  OwnEveryDoll(true);
  BuildNarrativeScene();
  ASSERT_TRUE(PreClosing()->IsPopupActive());
  // The mark is stored as soon as the pre-closing popup is up, so leaving at any later moment
  // counts as an interruption.
  EXPECT_TRUE(StoredTable<UserData>()->EndingWasInterrupted);
  PreClosing()->CloseButton->onClick.Invoke();
  StepSeconds(0.5);
  ASSERT_TRUE(Closing()->IsShown());
  Next(Closing());
  EXPECT_EQ(Closing()->CurrentIndex, 1);

  // The game is left in the middle of the closing story.
  RestartNarrative();
  ASSERT_TRUE(PreClosing()->IsPopupActive());
  PreClosing()->CloseButton->onClick.Invoke();
  StepSeconds(0.5);
  ASSERT_TRUE(Closing()->IsShown());
  // The page reached before the restart is not kept: the ending starts over from the pre-closing
  // popup and then page 0.
  EXPECT_EQ(Closing()->CurrentIndex, 0);
  // The first call goes to the second page and the second call closes the story; only then is the
  // ending recorded as shown and the interruption cleared.
  Next(Closing());
  Next(Closing());
  EXPECT_FALSE(Closing()->IsShown());
  auto stored = StoredTable<UserData>();
  EXPECT_TRUE(stored->EndingHasBeenShown);
  EXPECT_FALSE(stored->EndingWasInterrupted);

  RestartNarrative();
  StepSeconds(0.5);
  EXPECT_FALSE(PreClosing()->IsPopupActive());
  EXPECT_FALSE(Closing()->IsShown());
}

TEST_F(StoryTest, TheLastDollUnlocksTheEndingWithoutShowingIt) {
  // The dolls are owned but the ending is still locked, so start-up shows nothing and the check
  // below has something to unlock.
  OwnEveryDoll(false);
  BuildNarrativeScene();
  EXPECT_FALSE(PreClosing()->IsPopupActive());
  StoryManager()->CheckEndingUnlockStatus();
  EXPECT_TRUE(StoryManager()->GetEndingHasBeenUnlocked());
  EXPECT_TRUE(StoredTable<UserData>()->EndingHasBeenUnlocked);
  // Gives a popup that opened late the time to appear before its absence is checked.
  StepSeconds(0.5);
  EXPECT_FALSE(PreClosing()->IsPopupActive());
}

TEST_F(StoryTest, EveryStoryAndJumpscareNamesItsSoundInTheSceneCaption) {
  GameOptions::SetCaptions(true);
  BuildNarrativeScene();
  const auto captions = Root->GetComponentsInChildren<SoundCaption>(true);
  ASSERT_EQ(captions.size(), 1u);
  const SoundCaption* caption = captions[0];
  // A hidden strip gives its own marker, so text left over from an earlier sound cannot pass for a
  // visible caption.
  auto shown = [caption] {
    return caption->Strip->activeSelf() ? caption->Text->text() : std::string("(hidden)");
  };
  // The opening story is up from the first frame.
  EXPECT_EQ(shown(), Phrase::Get("Caption/Story"));

  JumpscareObject* stage = Jumpscares()->GetJumpscareObject();
  ASSERT_EQ(stage->JumpscareDolls.size(), 7u);
  struct Case {
    const char* what;
    std::function<void()> act;
    const char* phrase;
  };
  // Jumpscares and stories alternate, starting from the opening story's caption, so each step has
  // to change the text and a stale caption fails.
  const Case cases[] = {
      {"the first doll's jumpscare", [&] { stage->JumpscareDolls[0]->PlaySfx(0); },
       "Caption/Jumpscare"},
      {"the bridging story", [&] { StoryManager()->ShowBridgingStoryPopup(1); }, "Caption/Story"},
      {"the last doll's jumpscare", [&] { stage->JumpscareDolls[6]->PlaySfx(1); },
       "Caption/Jumpscare"},
      {"the closing story", [&] { StoryManager()->ShowClosingStory(); }, "Caption/Story"},
  };
  for (const Case& c : cases) {
    // No frame runs between the action and the check: the caption has to change within the call
    // itself.
    c.act();
    EXPECT_EQ(shown(), Phrase::Get(c.phrase)) << c.what;
  }
}

}  // namespace
}  // namespace Velmo
