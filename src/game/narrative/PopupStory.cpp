/*
 * Runs a picture story page by page. Show resets text, strip and sequences and locks paging;
 * StoryContentHasAppeared unlocks it. Next and Previous lock it again, move CurrentIndex and start
 * the text and strip transitions, and StoryContentHasFinishedTransitioning unlocks it and starts
 * the page's picture sequence. Two gates guard paging: ButtonsAreActive for movement and
 * PageHasSettled for a short wait counted in frames. Close puts the story back to its first page
 * and passes control to the tutorial or the ending.
 */
#include "game/narrative/PopupStory.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/audio/AudioManager.h"
#include "game/core/Enum.h"
#include "game/core/Helper.h"
#include "game/core/Manager.h"
#include "game/gameplay/flow/GameStatusManager.h"
#include "game/gameplay/flow/PauseButton.h"
#include "game/narrative/GameStoryManager.h"
#include "game/narrative/SoundCaption.h"
#include "game/narrative/StoryContent.h"
#include "game/narrative/StoryImageBatch.h"
#include "game/narrative/StoryImageSlide.h"
#include "game/narrative/StoryText.h"

namespace Velmo {

namespace {

void SetShown(const engine::Ref<engine::Button>& button, bool shown) {
  if (button) button->gameObject()->SetActive(shown);
}

}  // namespace

engine::Selectable* PopupStory::ShownNextButton() const {
  return IsShown() ? NextButton.get() : nullptr;
}

bool PopupStory::IsShown() const {
  return Content && Content->activeSelf();
}

::Velmo::StoryImageBatch* PopupStory::PageImageBatch() const {
  // An empty story, an ImageBatch of -1 or an index past the list all give null, so callers test
  // just the result.
  if (CurrentIndex < 0 || CurrentIndex >= static_cast<int>(StoryData.size())) return nullptr;
  const int batch = StoryData[static_cast<size_t>(CurrentIndex)].ImageBatch;
  if (batch < 0 || batch >= static_cast<int>(StoryImageBatches.size())) return nullptr;
  return StoryImageBatches[static_cast<size_t>(batch)].get();
}

void PopupStory::StoryContentHasAppeared() {
  // Unlocks before the sequence starts, which may hide Next until its last picture. No settle
  // stamp here: the first page gets its own once uncovered.
  ButtonsAreActive = true;
  StartPageImageBatch();
}

void PopupStory::StoryContentHasFinishedTransitioning() {
  ButtonsAreActive = true;
  PageCameIntoView();
  StartPageImageBatch();
}

size_t PopupStory::TypedCharacters() const {
  return StoryText ? StoryText->TypedCharacters() : 0;
}

void PopupStory::PageCameIntoView() {
  _inViewFrame = engine::Time::frameCount();
}

bool PopupStory::PageHasSettled() const {
  // A page that came into view at frame 500 takes presses from frame 520. Until the first page is
  // uncovered, no frame count is enough.
  return _firstPageInView && engine::Time::frameCount() >= _inViewFrame + SETTLE_FRAMES;
}

bool PopupStory::LoadingScreenIsUp() {
  // Asked each frame while a story waits; finding the hub never creates one.
  const Manager* hub = engine::FindObjectOfType<Manager>(true);
  const IScreenNotices* screen = hub ? hub->Seams.ScreenNotices.get() : nullptr;
  return screen && screen->LoadingScreenIsUp();
}

engine::Task PopupStory::TypeFirstPageWhenUncovered() {
  // On a first start the story opens under the loading screen; typed there,
  // half the page would be gone before anyone could read it.
  while (LoadingScreenIsUp()) co_await engine::NextFrame{};
  _firstPageInView = true;
  PageCameIntoView();
  if (StoryText && !StoryData.empty()) StoryText->TypeText(StoryData[0].StoryText);
  _firstPage = {};
}

void PopupStory::StartPageImageBatch() {
  ::Velmo::StoryImageBatch* batch = PageImageBatch();
  if (!batch) return;
  const int index = StoryData[static_cast<size_t>(CurrentIndex)].ImageBatch;
  // Coming back to the page shows its own picture: the sequence was seen.
  if (index < CurrentStoryImageBatchIndex) return;
  // The counter moves past the played sequence: playing 0 sets it to 1, so a return to that page
  // finds 0 below 1 and stops above. Playing 2 first would also rule out 0 and 1, so indices must
  // rise with the pages.
  CurrentStoryImageBatchIndex = index + 1;
  batch->StartImageBatch();
}

void PopupStory::HidePageImageBatch() {
  // A revisited page shows no sequence, so ShownImage is -1 and no fade-out is started for it.
  if (::Velmo::StoryImageBatch* batch = PageImageBatch(); batch && batch->ShownImage() >= 0)
    batch->Hide();
}

void PopupStory::ShowBackground() {
  if (Background) Background->SetActive(true);
}

void PopupStory::Show() {
  if (Background) Background->SetActive(true);
  if (Content) Content->SetActive(true);
  ButtonsAreActive = false;
  CurrentIndex = 0;
  CurrentStoryImageBatchIndex = 0;
  for (const auto& batch : StoryImageBatches)
    if (batch) batch->ResetImageBatch();
  if (Manager* hub = Manager::GetInstance(); hub && hub->Audio)
    hub->Audio->PlayClip(Enum::Sound::OpeningClosingStorySFX);
  if (SoundCaption* caption = Caption.get()) caption->Say("Caption/Story");
  SetShown(PrevButton, false);
  if (NextButton) {
    Helper::SetSelectSelectable(NextButton.get());
    // A screen shown in the same frame (the main menu at the first start)
    // selects its own default button at that frame's end, under the story.
    if (Helper::IsAndroidTv() && gameObject()->activeInHierarchy())
      StartTask(SelectNextAtEndOfFrame());
  }
  if (StoryImageSlide && !StoryData.empty())
    StoryImageSlide->ResetStoryImageSlide(StoryData[0].Position);
  // Text and flag are cleared before the task starts: with no loading screen it may type the page
  // and set the flag within StartTask.
  if (StoryText) StoryText->ResetStoryText(std::string());
  _firstPageInView = false;
  if (_firstPage.IsRunning()) StopTask(_firstPage);
  _firstPage = {};
  auto firstPage = StartTask(TypeFirstPageWhenUncovered());
  if (firstPage.IsRunning()) _firstPage = firstPage;
  if (StoryContent)
    StoryContent->ShowStoryContent();
  else
    StoryContentHasAppeared();
}

engine::Task PopupStory::SelectNextAtEndOfFrame() {
  co_await engine::WaitForEndOfFrame{};
  if (NextButton && IsShown()) Helper::SetSelectSelectable(NextButton.get());
}

void PopupStory::NextButtonClicked() {
  if (!ButtonsAreActive || !PageHasSettled()) return;
  // The first press shows the rest of a page still being typed.
  if (StoryText && StoryText->IsTyping()) {
    StoryText->FinishTyping();
    return;
  }
  ButtonsAreActive = false;
  if (PrevButton && !PrevButton->gameObject()->activeSelf()) SetShown(PrevButton, true);
  // With 3 pages, index 2 closes the story. The size is cast before the subtraction, so an empty
  // story gives -1 and closes too.
  if (CurrentIndex >= static_cast<int>(StoryData.size()) - 1) {
    Close();
    return;
  }
  // Must come before the index moves, since the sequence is looked up by CurrentIndex.
  HidePageImageBatch();
  ++CurrentIndex;
  StartTransition();
}

void PopupStory::PrevButtonClicked() {
  if (!ButtonsAreActive || !PageHasSettled() || CurrentIndex <= 0) return;
  HidePageImageBatch();
  --CurrentIndex;
  if (CurrentIndex == 0) {
    // Previous may hold the selection as it goes, so Next takes it.
    SetShown(PrevButton, false);
    if (NextButton) Helper::SetSelectSelectable(NextButton.get());
  }
  ButtonsAreActive = false;
  StartTransition();
}

// Needs CurrentIndex to be a valid page, which both callers check. Without a strip there is no
// movement to wait for, so the page finishes at once.
void PopupStory::StartTransition() {
  PageCameIntoView();
  const StoryDatum& page = StoryData[CurrentIndex];
  if (StoryText) StoryText->TransitionText(page.StoryText);
  if (StoryImageSlide)
    StoryImageSlide->TransitionImageSlide(page.Position);
  else
    StoryContentHasFinishedTransitioning();
}

void PopupStory::Close() {
  // A task still waiting for the loading screen would otherwise type into the closed story.
  if (_firstPage.IsRunning()) StopTask(_firstPage);
  _firstPage = {};
  _firstPageInView = false;
  CurrentStoryImageBatchIndex = 0;
  for (const auto& batch : StoryImageBatches)
    if (batch) batch->ResetImageBatch();
  CurrentIndex = 0;
  if (!StoryData.empty()) {
    if (StoryText) StoryText->ResetStoryText(StoryData[0].StoryText);
    if (StoryImageSlide) StoryImageSlide->ResetStoryImageSlide(StoryData[0].Position);
  }
  ButtonsAreActive = false;
  if (Background) Background->SetActive(false);
  if (Content) Content->SetActive(false);
  ::Velmo::GameStatusManager* status = GameStatus.get();
  // After a jumpscare the run is still over: the game-over popup follows,
  // and the gate stays off for it as for any game over.
  if (status && !status->GetGameOverStatus())
    if (PauseButton* pause = status->GetPauseButton()) pause->IsOn = true;
  // Content is already inactive here, so IsShown is false for whatever the next step asks.
  if (MyStoryType == StoryType::Opening) {
    if (status) status->ShowTutorial();
  } else if (::Velmo::GameStoryManager* story = GameStoryManager.get()) {
    story->EndingStoryFinished();
  }
}

}  // namespace Velmo
