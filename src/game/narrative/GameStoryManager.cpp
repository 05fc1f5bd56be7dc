/*
 * Decides when a bridging story or the ending is shown, and hands control back to the game
 * afterwards. A bridging popup switches the pause button off; closing it runs CheckDollCollection,
 * which may unlock the ending and then resumes the run. The ending starts in ShowEndingStory,
 * passes an optional notice and the closing story, and is wrapped up by EndingStoryFinished. Where
 * a popup is not set, the flow moves straight on instead of waiting for it.
 */
#include "game/narrative/GameStoryManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Selectable.h"
#include "game/audio/AudioManager.h"
#include "game/core/Enum.h"
#include "game/core/Helper.h"
#include "game/core/Manager.h"
#include "game/gameplay/flow/GameStatusManager.h"
#include "game/gameplay/flow/PauseButton.h"
#include "game/gameplay/progress/GameDataManager.h"
#include "game/gameplay/roster/DollManager.h"
#include "game/gameplay/roster/GameDollsManager.h"
#include "game/narrative/PopupBridgingStory.h"
#include "game/narrative/PopupStory.h"
#include "game/narrative/SoundCaption.h"
#include "game/ui/popup/PopupInfo.h"

namespace Velmo {

std::string GameStoryManager::JoinParagraphs(const std::vector<std::string>& paragraphs) {
  std::string text;
  for (size_t i = 0; i < paragraphs.size(); ++i) {
    if (i > 0) text += "\n\n";
    text += paragraphs[i];
  }
  return text;
}

// Sets the members only and writes nothing to GameData. All three parameters are bool, so a
// swapped pair would still compile: the order is unlocked, interrupted, shown.
void GameStoryManager::SetEndingFlags(bool endingHasBeenUnlocked, bool endingWasInterrupted,
                                      bool endingHasBeenShown) {
  EndingHasBeenUnlocked = endingHasBeenUnlocked;
  EndingWasInterrupted = endingWasInterrupted;
  EndingHasBeenShown = endingHasBeenShown;
}

int GameStoryManager::ObtainedCount() const {
  return GameDolls ? static_cast<int>(GameDolls->GetObtainedDolls().size()) : 0;
}

// An empty roster does not count as complete; without that test, 0 owned of 0 dolls would match
// and unlock the ending.
bool GameStoryManager::OwnsEveryDoll() const {
  return GameDolls && !GameDolls->GetDolls().empty() &&
         ObtainedCount() == static_cast<int>(GameDolls->GetDolls().size());
}

void GameStoryManager::ShowBridgingStoryPopup(int numOfObtainedDolls) {
  if (PauseButton) PauseButton->IsOn = false;
  // With 3 dolls entry 2 is told; 0 dolls gives -1 and takes the branch that skips the popup.
  const int index = numOfObtainedDolls - 1;
  if (index < 0 || index >= static_cast<int>(BridgingStories.size()) || !PopupBridgingStory) {
    // Nothing to tell: the run goes on as if the story had been read, or it
    // would wait on the finished doll for good.
    engine::Log::Warning("No bridging story for {} doll(s)", numOfObtainedDolls);
    CheckDollCollection();
    return;
  }
  const std::string text = JoinParagraphs(BridgingStories[index].BridgingStoryTexts);
  if (Manager* hub = Manager::GetInstance(); hub && hub->Audio)
    hub->Audio->PlayClip(Enum::Sound::BridgingStorySFX);
  if (SoundCaption* caption = Caption.get()) caption->Say("Caption/Story");
  // The picture goes by the new doll's id, not by the count that chose the text: a third doll with
  // id 5 gets text entry 2 and picture 5. It stays null without a new doll or with an id outside
  // the list.
  std::shared_ptr<engine::Sprite> picture;
  if (GameDolls && GameDolls->newDoll) {
    const int id = GameDolls->newDoll->DollId;
    if (id >= 0 && id < static_cast<int>(BridgingPictures.size()))
      picture = engine::Resources::Load<engine::Sprite>(BridgingPictures[id]);
  }
  PopupBridgingStory->SetPicture(picture);
  // The callback looks the manager up again on closing and does nothing if it is gone. It is set
  // before Show, so no close can come too early for it.
  engine::Ref<GameStoryManager> self(this);
  PopupBridgingStory->OnClosed = [self] {
    if (GameStoryManager* story = self.get()) story->CheckDollCollection();
  };
  PopupBridgingStory->Show(text);
}

// Also the way back into play after a bridging story, so the steps below the unlock run whether or
// not the collection is complete. The flag is saved only if it was still false.
void GameStoryManager::CheckDollCollection() {
  if (OwnsEveryDoll() && !EndingHasBeenUnlocked) {
    EndingHasBeenUnlocked = true;
    if (GameData) GameData->UpdateEndingHasBeenUnlocked(true);
  }
  if (GameDolls) GameDolls->ActivateNextDollAfterPopup();
  if (PauseButton) PauseButton->IsOn = true;
  if (GameStatus) GameStatus->UnPause();
  if (PauseButton)
    Helper::SetSelectSelectable(PauseButton->gameObject()->GetComponent<engine::Selectable>());
}

void GameStoryManager::CheckEndingUnlockStatus() {
  engine::Log::Warning("Number of obtained dolls: {}", ObtainedCount());
  if (OwnsEveryDoll()) {
    EndingHasBeenUnlocked = true;
    if (GameData) GameData->UpdateEndingHasBeenUnlocked(true);
  }
}

void GameStoryManager::ShowEndingStory() {
  engine::Log::Warning("pre ending story pop-up here");
  // Raised and saved before anything is on screen: if the game is left during the ending, the flag
  // stays true, and ShowInterruptedEndingStory can bring the ending back. EndingStoryFinished
  // clears it.
  EndingWasInterrupted = true;
  if (GameData) GameData->UpdateEndingWasInterrupted(true);
  if (PopupInfo* popup = PopupPreClosingStory.get()) {
    popup->Show();
    if (popup->CloseButton) Helper::SetSelectSelectable(popup->CloseButton.get());
  } else {
    ShowClosingStory();
  }
}

bool GameStoryManager::IsEndingOnScreen() const {
  const PopupInfo* notice = PopupPreClosingStory.get();
  if (notice && notice->IsPopupActive()) return true;
  const ::Velmo::PopupStory* story = PopupClosingStory.get();
  return story && story->IsShown();
}

void GameStoryManager::ShowClosingStory() {
  if (::Velmo::PopupStory* story = PopupClosingStory.get())
    story->Show();
  else
    EndingStoryFinished();
}

void GameStoryManager::ShowUnlockedEndingStory() {
  if (EndingHasBeenUnlocked && !EndingHasBeenShown) ShowEndingStory();
}

void GameStoryManager::ShowInterruptedEndingStory() {
  if (EndingHasBeenUnlocked && !EndingHasBeenShown && EndingWasInterrupted) ShowEndingStory();
}

void GameStoryManager::EndingStoryFinished() {
  // The flags are settled before the status is looked up, so the ending counts as seen even
  // without a GameStatus to go on with.
  EndingWasInterrupted = false;
  if (GameData) GameData->UpdateEndingWasInterrupted(false);
  EndingHasBeenShown = true;
  if (GameData) GameData->UpdateEndingHasBeenShown(true);
  ::Velmo::GameStatusManager* status = GameStatus.get();
  if (!status) return;
  // In a lost run the game-over popup is still owed here, because
  // JumpscareObject::JumpscareAnimFinished showed the ending in its place.
  if (status->GetCurrentScreen() == Screens::MainMenu)
    status->SetPlayButtonSelected();
  else if (status->GetCurrentScreen() == Screens::MainGame && status->GetGameOverStatus())
    status->ShowGameOverPopup();
  else if (status->GetCurrentScreen() == Screens::MainGame)
    // Only a jumpscare's ending stands in for the game-over popup; a run
    // that is still on goes on.
    engine::Log::Warning("The ending closed over a run in play; the run goes on");
}

engine::Selectable* GameStoryManager::ShownNextButton() const {
  const ::Velmo::PopupStory* closing = PopupClosingStory.get();
  return closing ? closing->ShownNextButton() : nullptr;
}

}  // namespace Velmo
