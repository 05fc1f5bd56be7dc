#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Text.h"
#include "engine/ui/Button.h"
#include "game/core/Seams.h"

#include <array>
#include <string>

namespace Velmo {

class BodyPartsManager;
class ClueButton;
class DollPartButton;
class DollPartGameplay;
class FadeOutIn;
class GameDataManager;
class GameStatusManager;
class PauseButton;
class SewingNeedle;
class TutorialBox;
class TutorialFrame;
class TutorialManager;

/// The first-run tutorial on the tutorial doll with its torn-off head: a
/// fixed script of 13 steps that shows its texts in the tutorial kit's box,
/// points the arrows at the clue popup, the head's button, the sew point,
/// the anger bar and the merit points, frames each of them, and waits at
/// every step for a tap on the box or a gameplay event. A fade ends it and
/// hands the table to the first real doll.
///
/// The step counter is the hub's kit counter (step N is kit step 1000 + N):
/// a tap on the box advances it unless the step waits for play (the kit's
/// excluded steps), and the kit's dispatch "Step_<kit step>" runs the step.
/// Main thread only.
class GameTutorialManager : public engine::Behaviour, public IGameTutorial {
 public:
  static constexpr int STEP_COUNT = 13;
  static constexpr int TEXT_COUNT = 7;

  int CurrentTutorialStep = 0;
  int MaxTutorialStep = STEP_COUNT;

  engine::Ref<engine::GameObject> AMDTutorial;
  engine::Ref<::Velmo::BodyPartsManager> AMDTutorialBodyPartsManager;
  engine::Ref<DollPartGameplay> AMDTutorialHeadDollPartGameplay;
  engine::Ref<SewingNeedle> AMDTutorialSewingNeedle;
  /// Arrows (each a kit arrow with an `ArrowClue` for its pointing).
  engine::Ref<engine::GameObject> ArrowAMDHead, ArrowSewPoint, ArrowCluePopup, ArrowAngryBar,
      ArrowMeritPoint;
  /// Frames around one element each (`TutorialFrame`).
  engine::Ref<engine::GameObject> OVTPopupClue, OVTAMDHeadButton, OVTAngryBar, OVTMeritPoint,
      OVTSewPoint;
  /// World positions of the sew-point frame at steps 7, 8 and 10; taken
  /// from the head's laid-out sew points when its sewing starts.
  std::array<engine::Vec3, 3> OVTSewPointPositions{};
  engine::Ref<::Velmo::ClueButton> ClueButton;
  engine::Ref<engine::Button> CluePopupButton;
  engine::Ref<::Velmo::PauseButton> PauseButton;
  engine::Ref<engine::GameObject> SewButton;
  engine::Ref<DollPartButton> AMDHeadButton;
  /// The first real doll (carries a `DollManager`).
  engine::Ref<engine::GameObject> NonTutorialAMD;
  /// The text popup: the kit's box.
  engine::Ref<TutorialBox> PopupTutorialText;
  /// Phrase keys of the texts of steps 1, 2, 5, 6, 9, 11 and 12.
  std::array<std::string, TEXT_COUNT> TutorialTexts{
      "Tutorial/1001", "Tutorial/1002", "Tutorial/1005", "Tutorial/1006",
      "Tutorial/1009", "Tutorial/1011", "Tutorial/1012"};
  engine::Ref<::Velmo::FadeOutIn> FadeOutIn;
  engine::Ref<engine::Text> ContinueText;
  std::string TVContinueText = "Tutorial/ContinueTV";
  std::string PhoneContinueText = "Tutorial/ContinuePhone";
  engine::Ref<::Velmo::GameStatusManager> GameStatusManager;
  engine::Ref<::Velmo::GameDataManager> GameDataManager;
  /// How near (world units) the needle must be to the gap at step 10 for
  /// the arrow to point.
  float GapTolerance = 0.045f;

  void StartTutorial() override;
  void AdvanceTutorial() override;
  void ConditionalAdvanceTutorial() override;
  /// The fade's event: the run reset, the first real doll on the table and
  /// the tutorial stored as done.
  void ResetTutorial();
  void CheckPlayArrowSewPointAnim() override;
  void CheckStopArrowSewPointAnim() override;
  void TutorialOverrideSelectedButton();
  void SetTutorialStatus(bool newStatus) { _active = newStatus; }
  bool GetTutorialStatus() const { return _active; }
  int GetCurrentTutorialStep() const override { return CurrentTutorialStep; }
  void SetAMDHeadButton(DollPartButton* theButton);

  bool TutorialIsActive() const override { return _active; }
  engine::Selectable* CluePopupSelectable() const override;

  /// What the step waits for: "tap", "clue", "head", "sew0", "sew1", "miss",
  /// "fade", or "" outside the tutorial (read by the scripted player).
  std::string WaitingFor() const;
  /// Executes step `step` (1 to 13); the kit's dispatch calls it.
  void ExecuteStep(int step);

 protected:
  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  TutorialManager* Kit() const;
  void ShowText(int textIndex);
  void HideText();
  void AttachContinueText(TutorialBox* box);
  void ShowArrow(engine::GameObject* arrow, bool play);
  void HideArrow(engine::GameObject* arrow);
  void ShowFrame(engine::GameObject* frame);
  void HideFrame(engine::GameObject* frame);
  void ArmSewPointArrow();
  void PlaceSewPointFrame(size_t index);
  void TakeSewPointPositions();
  void Select(engine::GameObject* control);
  void SelectBox();
  void RegisterStepCalls(TutorialManager* kit);

  bool _active = false;
  bool _registered = false;
  /// The kit step the script was last told about.
  int _seenKitStep = 0;
};

}  // namespace Velmo
