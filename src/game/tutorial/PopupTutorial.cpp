/*
 * Pages through the help popup. CurrentTutorial is the page index; the two click handlers move it
 * by one within range, and UpdateTutorialDisplay then refreshes text, picture, dots and buttons
 * from it. That refresh sets the buttons only for the first and last page, so the handlers
 * themselves restore the ones a middle page needs.
 */
#include "game/tutorial/PopupTutorial.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "game/core/Helper.h"
#include "game/gameplay/progress/GameDataManager.h"
#include "game/tutorial/TutorialDotManager.h"
#include "game/ui/popup/Phrase.h"

namespace Velmo {

void PopupTutorial::SetShown(engine::Button* button, bool shown) {
  if (button) button->gameObject()->SetActive(shown);
}

bool PopupTutorial::IsShown(const engine::Button* button) {
  return button && button->gameObject()->activeSelf();
}

void PopupTutorial::Show() {
  ShowIgnoreTitle();
  // While the tutorial has not been done yet, the popup offers no back button.
  SetShown(BackButton.get(), TutorialStatus != NotYet);
  CurrentTutorial = 0;
  UpdateTutorialDisplay();
}

void PopupTutorial::NextButtonClicked() {
  const int count = static_cast<int>(TutorialData.size());
  if (CurrentTutorial + 1 >= count) return;  // a stray press past the last page
  ++CurrentTutorial;
  // Leaving the first of three pages brings back the previous button hidden there; on reaching the
  // last page the refresh does it.
  if (CurrentTutorial + 1 != count && !IsShown(PreviousButton.get()))
    SetShown(PreviousButton.get(), true);
  UpdateTutorialDisplay();
}

void PopupTutorial::PreviousButtonClicked() {
  if (CurrentTutorial <= 0) return;
  --CurrentTutorial;
  // Stepping back from the last page restores the next button and removes the finish button.
  if (CurrentTutorial != 0 && !IsShown(NextButton.get())) SetShown(NextButton.get(), true);
  if (IsShown(FinishButton.get())) SetShown(FinishButton.get(), false);
  UpdateTutorialDisplay();
}

void PopupTutorial::UpdateTutorialDisplay() {
  const int count = static_cast<int>(TutorialData.size());
  if (CurrentTutorial == 0) {
    SetShown(PreviousButton.get(), false);
    SetShown(NextButton.get(), true);
    if (IsShown(FinishButton.get())) SetShown(FinishButton.get(), false);
    if (NextButton) Helper::SetSelectSelectable(NextButton.get());
  }
  // Must follow the first-page block: with a single page both run, and this one leaves next hidden
  // and finish shown.
  if (CurrentTutorial + 1 == count) {
    SetShown(PreviousButton.get(), true);
    SetShown(NextButton.get(), false);
    SetShown(FinishButton.get(), true);
    if (PreviousButton) Helper::SetSelectSelectable(PreviousButton.get());
  }
  // A single page has nothing to go back to.
  if (count == 1) SetShown(PreviousButton.get(), false);
  if (::Velmo::TutorialDotManager* dots = TutorialDotManager.get())
    dots->ActivateDotWithIndex(CurrentTutorial);
  // With no pages the index 0 fails this test, so text and picture stay as they were.
  if (CurrentTutorial >= 0 && CurrentTutorial < count) {
    const TutorialDataStruct& page = TutorialData[static_cast<size_t>(CurrentTutorial)];
    Phrase::Set(QuestionText.get(), page.TutDetail);
    SetTutorialImage(page.TutImg);
  }
}

void PopupTutorial::SetTutorialImage(std::shared_ptr<engine::Sprite> newImage) {
  engine::Image* image = CurrentTutorialImage.get();
  if (!image) return;
  // The pages are drawn at one size; the picture's frame keeps their shape
  // rather than their pixel size, so a page fits any screen.
  image->SetSprite(std::move(newImage));
  image->SetPreserveAspect(true);
}

void PopupTutorial::FinishTutorial() {
  // Updated here as well as in the stored data, so the next Show already offers the back button.
  TutorialStatus = Done;
  if (::Velmo::GameDataManager* data = GameDataManager.get()) data->UpdateTutorialStatus(1);
}

// Any status other than NotYet is only remembered; NotYet opens the popup at once.
void PopupTutorial::UpdateTutorialStatus(int status) {
  TutorialStatus = status;
  if (status == NotYet) Show();
}

}  // namespace Velmo
