#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "game/gameplay/sewing/DollPart.h"
#include "game/gameplay/sewing/DollPartButton.h"
#include "game/gameplay/sewing/DollPartGameplay.h"
#include "game/gameplay/sewing/SewPointPooler.h"
#include "game/gameplay/sewing/SewStringLinePooler.h"
#include "game/gameplay/sewing/SewingNeedle.h"
#include "game/net/ConnectivityCheck.h"

#include <vector>

namespace engine {
class Camera;
}

namespace Velmo {

class AngryBar;
class DollManager;
class DollPart;
class DollPartButtonPooler;
class DollPartGameplay;
class GameDataManager;
class GameDifficultyManager;
class GameStatusManager;
class SewButton;
class SewPointPooler;
class SewStringLinePooler;
class SewingNeedle;

/// A part button's data: its part and its remote-control neighbours, entry
/// `k` holding them while `k + 1` parts of the doll are attached.
struct DollPartButtonStruct {
  engine::Ref<Velmo::DollPart> DollPart;
  std::vector<DirectionsStruct> Directions;
  float OutlineSize = 0;
};

/// Runs one doll's table: offers the torn-off parts as buttons, checks a
/// pick against the clue, moves a right pick to its sewing place with the
/// camera zoomed in, hands it to the part's sewing, and after a sewn part
/// plays the success effect, moves it back attached and counts it; when
/// every part is on, checks the connection, shows an advertisement and
/// reports the doll complete. Every mistake becomes the doll's angry sound
/// and anger.
class BodyPartsManager : public engine::Behaviour {
 public:
  engine::Ref<Velmo::DollManager> DollManager;
  /// Three arrays aligned by index; partners included (their buttons are
  /// never shown).
  std::vector<engine::Ref<DollPart>> DollParts;
  std::vector<DollPartButtonStruct> DollPartButtonsData;
  std::vector<engine::Ref<DollPartButton>> DollPartButtonsRef;
  engine::Ref<DollPart> CurrentDollPart;
  engine::Ref<DollPartGameplay> CurrentDollPartGameplay;
  engine::Ref<Velmo::SewPointPooler> SewPointPooler;
  engine::Ref<Velmo::SewStringLinePooler> SewStringLinePooler;
  engine::Ref<Velmo::DollPartButtonPooler> DollPartButtonPooler;
  engine::Ref<Velmo::SewingNeedle> SewingNeedle;
  /// The sew button's object.
  engine::Ref<engine::GameObject> SewButton;
  /// False while the needle plays its success animation.
  bool SewButtonIsInteractable = true;
  engine::Ref<engine::Camera> Camera;
  engine::Ref<GameDifficultyManager> gameDifficulty;
  engine::Ref<Velmo::GameDataManager> GameDataManager;
  engine::Ref<AngryBar> angryBar;

  // The doll.
  void SetDollPartButtons();
  void ActivateDollPartButtons();
  /// Down from the clue button to the leftmost part offered (none when
  /// every part is on).
  void LeadClueIntoPartRow();
  void SewButtonClicked();
  void ResetToInitial();
  void ResetToInitial(Velmo::DollManager* newDoll, int code);
  void TutorialSetAttachedStatus();
  void IncrementDollPartOrder(int amount);

  // The parts.
  void CheckDollPart(DollPart* clickedDollPart);
  void HideUninvolvedDollParts(int id, int partnerId);
  void ShowAllDollParts();
  void SetCurrentDollPart(DollPart* dollPart);
  void CheckDollCompletion();
  DollPartButton* GetDollPartButton(const DollPart* dollPart) const;

  // Sewing.
  void PlayCorrectAudio();
  void MistakeWrongPoint();
  void MistakeMissedAllPoints();
  void MistakeWrongDollPart();
  /// What a wrong pick looks like: the doll flinches, the part is thrown
  /// back, the camera jolts (the doll's growl is the mistake's sound).
  void AnswerWrongPick(DollPart* wrongPart);
  void FinishPart();
  void SetActiveSewButton(bool status);
  Velmo::SewPointPooler* GetSewPointPooler() const { return SewPointPooler.get(); }
  Velmo::SewStringLinePooler* GetSewStringLinePooler() const { return SewStringLinePooler.get(); }
  Velmo::SewingNeedle* GetSewingNeedle() const { return SewingNeedle.get(); }
  engine::GameObject* GetSewButton() const { return SewButton.get(); }
  DollPartGameplay* GetDollPartGameplay() const { return CurrentDollPartGameplay.get(); }
  GameDifficultyManager* GetGameDifficulty();
  GameStatusManager* GetGameStatus() const;
  engine::Camera* GetCamera();

  // Effects and the flow controller.
  void SuccessEffectIsFinished();
  void InterstitialAdIsDone();
  DollPart* GetCurrentDollPart() const { return CurrentDollPart.get(); }
  void ReEnableOutline() {}

  int CalculateSumOfAttachedDollParts() const;
  void HideDollPartsButtons();
  void ResetDollParts();
  void ResetCurrentDollPart();
  void ResetSewneedle();
  void ResetDollPartAndDollPartGameplay();
  void ResetDollPartButtons();
  void ResetDollPartButtons(Velmo::DollManager* newDoll, int code);
  void AddPartCount();
  void PlayCorrectBodyPartAudio();
  void PlayMistakeAudio();
  void PlayMistakeWrongHoleAudio() { PlayMistakeAudio(); }
  void PlayMistakeMissedAllHolesAudio() { PlayMistakeAudio(); }
  void PlayMistakeWrongDollPartAudio() { PlayMistakeAudio(); }

  /// The part gameplay being sewn, or null (the flow controller's name).
  DollPartGameplay* GetCurrentDollPartGameplay() const { return CurrentDollPartGameplay.get(); }

  /// Whether the first-run tutorial drives this table now.
  bool TutorialIsActive() const;
  /// The tutorial's step, or -1 without a running tutorial.
  int TutorialStep() const;
  /// Lets the tutorial advance when it waits for the moment just reached.
  void ConditionalAdvanceTutorial();
  void StopTutorialSewPointArrow();

 protected:
  void OnEnable() override;

 private:
  void AddAnger(int amount, int code);
  void StartConnectionCheck();
  /// The doll is complete and the check has decided: an interstitial when
  /// online (over no pause or clue popup), the no-advertisement notice when not.
  void ConnectionDecided(bool online);
  void ClosePopupsForAd();

  ConnectivityCheck _connectivityCheck;
};

}  // namespace Velmo
