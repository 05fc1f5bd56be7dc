/*
 * Runs the tutorial's script on a step counter. StartTutorial prepares the scene at step 0, and
 * AdvanceTutorial moves the hub's kit on, whose registered calls come back into ExecuteStep;
 * without a kit the class counts for itself. ExecuteStep clears what earlier steps left on screen
 * before it shows its own texts, arrows and frames, so the steps rely on running in order. Update
 * plays the sew point's arrow when the needle is on target, and LateUpdate keeps the arrows on
 * their frames. ResetTutorial ends the run and hands over to the first real doll.
 */
#include "game/tutorial/GameTutorialManager.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Selectable.h"
#include "game/core/Helper.h"
#include "game/core/Manager.h"
#include "game/data/DataStatic.h"
#include "game/gameplay/flow/GameStatusManager.h"
#include "game/gameplay/flow/PauseButton.h"
#include "game/gameplay/progress/GameDataManager.h"
#include "game/gameplay/roster/ArrowClue.h"
#include "game/gameplay/roster/ClueButton.h"
#include "game/gameplay/roster/DollManager.h"
#include "game/gameplay/sewing/BodyPartsManager.h"
#include "game/gameplay/sewing/DollPartButton.h"
#include "game/gameplay/sewing/DollPartGameplay.h"
#include "game/gameplay/sewing/SewingNeedle.h"
#include "game/tutorial/TutorialArrow.h"
#include "game/tutorial/TutorialBox.h"
#include "game/tutorial/TutorialFrame.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/kit/Kit.h"
#include "game/ui/motion/FadeOutIn.h"
#include "game/ui/popup/Phrase.h"

#include <fmt/format.h>

#include <cmath>

namespace Velmo {
namespace {

// The head is the one part the tutorial doll wants.
constexpr size_t HEAD_INDEX = 4;
constexpr engine::Vec2 CONTINUE_BOX_SIZE{1200, 320};
// The texts each text step shows (index into TutorialTexts).
constexpr int TEXT_OF_STEP[GameTutorialManager::STEP_COUNT + 1] = {-1, 0,  1, -1, -1, 2, 3,
                                                                   -1, -1, 4, -1, 5,  6, -1};

ArrowClue* ArrowOf(engine::GameObject* arrow) {
  return arrow ? arrow->GetComponent<ArrowClue>() : nullptr;
}

TutorialFrame* FrameOf(engine::GameObject* frame) {
  return frame ? frame->GetComponent<TutorialFrame>() : nullptr;
}

}  // namespace

engine::Selectable* GameTutorialManager::CluePopupSelectable() const {
  return CluePopupButton.get();
}

void GameTutorialManager::Awake() {
  if (TutorialManager* kit = Kit()) kit->Running = this;
}

// Lets go of the kit only while this is still the running tutorial, so another one that has
// claimed the kit since then keeps it.
void GameTutorialManager::OnDestroy() {
  if (TutorialManager* kit = Kit(); kit && kit->Running.get() == this) kit->Running = nullptr;
}

TutorialManager* GameTutorialManager::Kit() const {
  Manager* hub = Manager::GetInstance();
  return hub ? hub->Tutorial.get() : nullptr;
}

// Adds the calls "Step_1001" to "Step_1013" and the step listener. Testing for the first name is
// enough, since the loop adds them all together.
void GameTutorialManager::RegisterStepCalls(TutorialManager* kit) {
  // The kit outlives the scene: its step calls reach whichever tutorial runs
  // in the loaded scene, and are registered once per kit.
  if (!kit || kit->gameObject()->HasCall(fmt::format("Step_{0}", TutorialManager::MULTIPLIER + 1)))
    return;
  // The lambdas look Running up when they are called instead of holding on to this object, because
  // the tutorial that registered them goes away with its scene.
  engine::Ref<TutorialManager> kitRef(kit);
  for (int step = 1; step <= STEP_COUNT; ++step) {
    kit->RegisterCall(fmt::format("Step_{0}", TutorialManager::MULTIPLIER + step), [kitRef, step] {
      TutorialManager* k = kitRef.get();
      GameTutorialManager* tutorial = k ? k->Running.get() : nullptr;
      if (tutorial && tutorial->TutorialIsActive()) tutorial->ExecuteStep(step);
    });
  }
  kit->OnChangeStep.AddPersistentListener([kitRef] {
    TutorialManager* k = kitRef.get();
    GameTutorialManager* tutorial = k ? k->Running.get() : nullptr;
    if (!tutorial || !k || !tutorial->TutorialIsActive()) return;
    // The step counts as taken at once; what it shows follows at the kit's
    // dispatch.
    tutorial->CurrentTutorialStep = k->CurrentStep - TutorialManager::MULTIPLIER;
  });
}

// Prepares the run but shows no step: the counter stays at 0, which WaitingFor calls "doll", until
// the first AdvanceTutorial. The doll is activated last, so its arrival finds the active flag, the
// step calls and the needle's IsTutorial already set.
void GameTutorialManager::StartTutorial() {
  engine::Log::Info("Tutorial started");
  if (TutorialManager* kit = Kit()) kit->Running = this;
  _active = true;
  CurrentTutorialStep = 0;
  // Pause and clue stay off during the run; ResetTutorial turns both on again.
  if (::Velmo::PauseButton* pause = PauseButton.get()) pause->IsOn = false;
  if (::Velmo::ClueButton* clue = ClueButton.get()) clue->IsOn = false;
  if (::Velmo::GameStatusManager* status = GameStatusManager.get()) status->TutorialChangeScreen();
  const DataStatic* statics = DataStatic::GetInstance();
  const bool tv = statics && statics->IsAndroidTv();
  Phrase::Set(ContinueText.get(), tv ? TVContinueText : PhoneContinueText);
  RegisterStepCalls(Kit());
  if (SewingNeedle* needle = AMDTutorialSewingNeedle.get()) needle->IsTutorial = true;
  if (engine::GameObject* doll = AMDTutorial.get()) {
    if (auto* manager = doll->GetComponent<DollManager>())
      manager->ActivateDoll();
    else
      doll->SetActive(true);
  }
}

// A counter of 0 means that this run has not started the kit yet, so the first advance initializes
// it and later ones ask for the next step. The kit's step change then sets the counter, 1001
// giving 1, and its dispatch runs ExecuteStep.
void GameTutorialManager::AdvanceTutorial() {
  TutorialManager* kit = Kit();
  if (!kit) {
    // Without the hub's kit the script still runs, on its own counter.
    ++CurrentTutorialStep;
    ExecuteStep(CurrentTutorialStep);
    return;
  }
  RegisterStepCalls(kit);
  if (CurrentTutorialStep == 0)
    kit->Initialize();
  else
    kit->NextStep();
}

// Does nothing outside the tutorial, where a plain AdvanceTutorial would still move the kit.
void GameTutorialManager::ConditionalAdvanceTutorial() {
  if (_active) AdvanceTutorial();
}

// Opens the box with one of the tutorial's own texts. The phrase is set after Show because Show
// puts in a phrase for the current step itself; an index outside 0 to 6 leaves that one standing.
void GameTutorialManager::ShowText(int textIndex) {
  TutorialBox* box = PopupTutorialText.get();
  if (!box) {
    if (TutorialManager* kit = Kit()) box = kit->Box.get();
    PopupTutorialText = box;
  }
  if (!box) return;
  AttachContinueText(box);
  // Without its animation the box stays in place from one text to the next
  // instead of closing and opening again.
  if (engine::Animator* animator = box->GetAnimator()) animator->SetEnabled(false);
  box->Show(TutorialBox::Position::Bottom);
  if (textIndex >= 0 && textIndex < TEXT_COUNT)
    Phrase::Set(box->Text.get(), TutorialTexts[static_cast<size_t>(textIndex)]);
  SelectBox();
}

// Adds the hint under the words, and returns at once when ContinueText is already set. The box
// becomes 1200 by 320, the words get 1080 by 180 and move to 28, and the hint takes a strip 44
// high, from 26 to 70 above the bottom edge.
void GameTutorialManager::AttachContinueText(TutorialBox* box) {
  if (ContinueText || !box || !box->BoxRect) return;
  engine::RectTransform* boxRect = box->BoxRect.get();
  // Room under the words for the hint: the box grows by the hint's line.
  boxRect->SetSizeDelta({CONTINUE_BOX_SIZE.x, CONTINUE_BOX_SIZE.y});
  if (engine::Text* words = box->Text.get()) {
    words->rectTransform()->SetAnchoredPosition({0, 28});
    words->rectTransform()->SetSizeDelta({CONTINUE_BOX_SIZE.x - 120, CONTINUE_BOX_SIZE.y - 140});
  }
  engine::GameObject* hint = engine::GameObject::CreateUI("ContinueText", boxRect);
  engine::RectTransform* rect = hint->rectTransform();
  rect->SetAnchors({0.5f, 0}, {0.5f, 0});
  rect->SetPivot({0.5f, 0});
  rect->SetAnchoredPosition({0, 26});
  rect->SetSizeDelta({CONTINUE_BOX_SIZE.x - 120, 44});
  engine::Text* text = Kit::Label(hint, "", Theme::SMALL_SIZE, Theme::BRASS, false);
  // Taps on the hint pass through to the box behind it.
  text->SetRaycastTarget(false);
  ContinueText = text;
  // The back key clicks the box as it clicks any popup's button.
  box->CloseButton = boxRect->gameObject()->GetComponent<engine::Button>();
  const DataStatic* statics = DataStatic::GetInstance();
  const bool tv = statics && statics->IsAndroidTv();
  // StartTutorial may run before the hint exists, so its phrase is chosen here as well.
  Phrase::Set(text, tv ? TVContinueText : PhoneContinueText);
}

void GameTutorialManager::HideText() {
  if (TutorialBox* box = PopupTutorialText.get()) box->Hide();
}

void GameTutorialManager::SelectBox() {
  TutorialBox* box = PopupTutorialText.get();
  if (box && box->BoxRect) Select(box->BoxRect->gameObject());
}

void GameTutorialManager::Select(engine::GameObject* control) {
  if (!control) return;
  if (auto* selectable = control->GetComponent<engine::Selectable>())
    Helper::SetSelectSelectable(selectable);
}

// With `play` false the arrow is only made visible. The sew point's arrow is shown that way, and
// Update starts its animation once the needle is on target.
void GameTutorialManager::ShowArrow(engine::GameObject* arrow, bool play) {
  if (!arrow) return;
  arrow->SetActive(true);
  if (ArrowClue* clue = ArrowOf(arrow); clue && play) clue->PlayAnim();
}

void GameTutorialManager::HideArrow(engine::GameObject* arrow) {
  if (!arrow) return;
  if (ArrowClue* clue = ArrowOf(arrow)) clue->StopAnim();
  arrow->SetActive(false);
}

void GameTutorialManager::ShowFrame(engine::GameObject* frame) {
  if (!frame) return;
  frame->SetActive(true);
  // Placed here as well as in LateUpdate, so the frame follows its target from the moment it is
  // activated.
  if (TutorialFrame* f = FrameOf(frame)) f->Follow();
}

void GameTutorialManager::HideFrame(engine::GameObject* frame) {
  if (frame) frame->SetActive(false);
}

// Readies the arrow's two flags at steps 7, 8 and 10, before the frame goes to its next place.
void GameTutorialManager::ArmSewPointArrow() {
  if (ArrowClue* clue = ArrowOf(ArrowSewPoint.get())) {
    clue->AnimIsOver = true;
    clue->AnimCannotBePlayed = false;
  }
}

// Fills the three places of the sew point frame: points 0 and 1, and the gap midway between points
// 0 and 2. Without a point 2 the gap lies 0.1 to the right of point 0. If point 0 or 1 has no
// position, the old values stay. Step 5 calls this, ahead of step 7, which is the first to use a
// place.
void GameTutorialManager::TakeSewPointPositions() {
  BodyPartsManager* table = AMDTutorialBodyPartsManager.get();
  DollPartGameplay* gameplay = table ? table->GetDollPartGameplay() : nullptr;
  // The table's current part comes first; the linked head part serves when the table gives none.
  if (!gameplay) gameplay = AMDTutorialHeadDollPartGameplay.get();
  if (!gameplay) return;
  AMDTutorialHeadDollPartGameplay = gameplay;
  engine::Vec2 first, second, third;
  if (!gameplay->GetLaidOutPointPosition(0, first) || !gameplay->GetLaidOutPointPosition(1, second))
    return;
  // The gap: half-way along the first row, where no hole lies.
  if (!gameplay->GetLaidOutPointPosition(2, third)) third = first + engine::Vec2{0.2f, 0};
  OVTSewPointPositions[0] = {first.x, first.y, 0};
  OVTSewPointPositions[1] = {second.x, second.y, 0};
  OVTSewPointPositions[2] = {(first.x + third.x) / 2, (first.y + third.y) / 2, 0};
}

// Index 0 belongs to step 7, 1 to step 8 and 2 to step 10; a larger index or a missing frame
// changes nothing.
void GameTutorialManager::PlaceSewPointFrame(size_t index) {
  TutorialFrame* frame = FrameOf(OVTSewPoint.get());
  if (!frame || index >= OVTSewPointPositions.size()) return;
  frame->FrameWorld(frame->Camera.get(), OVTSewPointPositions[index], frame->WorldSize);
}

void GameTutorialManager::SetAMDHeadButton(DollPartButton* theButton) {
  AMDHeadButton = theButton;
}

void GameTutorialManager::ExecuteStep(int step) {
  // Set before anything is shown, because step 3 calls TutorialOverrideSelectedButton, which acts
  // only when the counter is 3.
  CurrentTutorialStep = step;
  engine::Log::Info("Tutorial step {}", step);
  SewingNeedle* needle = AMDTutorialSewingNeedle.get();
  switch (step) {
    case 1:
    case 2:
    case 6:
      // TEXT_OF_STEP gives the index into TutorialTexts: step 6 gives 3, which is "Tutorial/1006".
      ShowText(TEXT_OF_STEP[step]);
      break;
    case 3:
      HideText();
      if (::Velmo::ClueButton* clue = ClueButton.get()) {
        // IsOn is raised for this one call and lowered again, so the clue button is left as
        // StartTutorial set it.
        clue->IsOn = true;
        clue->ShowCluePopup();
        clue->IsOn = false;
      }
      ShowArrow(ArrowCluePopup.get(), true);
      ShowFrame(OVTPopupClue.get());
      TutorialOverrideSelectedButton();
      break;
    case 4: {
      HideArrow(ArrowCluePopup.get());
      HideFrame(OVTPopupClue.get());
      BodyPartsManager* table = AMDTutorialBodyPartsManager.get();
      // A button set earlier through SetAMDHeadButton is kept; otherwise the table must hold at
      // least five buttons before index 4 is read.
      if (!AMDHeadButton && table && table->DollPartButtonsRef.size() > HEAD_INDEX)
        AMDHeadButton = table->DollPartButtonsRef[HEAD_INDEX];
      // The target is set before ShowFrame below, which makes the frame follow it at once.
      if (TutorialFrame* frame = FrameOf(OVTAMDHeadButton.get()); frame && AMDHeadButton)
        frame->Target = AMDHeadButton->gameObject()->rectTransform();
      Select(AMDHeadButton ? AMDHeadButton->gameObject() : nullptr);
      ShowArrow(ArrowAMDHead.get(), true);
      ShowFrame(OVTAMDHeadButton.get());
      break;
    }
    case 5:
      HideArrow(ArrowAMDHead.get());
      HideFrame(OVTAMDHeadButton.get());
      // The needle stays away during the texts of steps 5 and 6 and comes back at step 7.
      if (needle) needle->HideSewingNeedle();
      TakeSewPointPositions();
      ShowText(TEXT_OF_STEP[step]);
      break;
    case 7:
      HideText();
      if (needle) needle->ShowSewingNeedle();
      Select(SewButton.get());
      ArmSewPointArrow();
      PlaceSewPointFrame(0);
      ShowArrow(ArrowSewPoint.get(), false);
      ShowFrame(OVTSewPoint.get());
      break;
    case 8:
      // Arrow and frame are still on from step 7, so only their place changes.
      ArmSewPointArrow();
      PlaceSewPointFrame(1);
      break;
    case 9:
      HideArrow(ArrowSewPoint.get());
      HideFrame(OVTSewPoint.get());
      ShowText(TEXT_OF_STEP[step]);
      break;
    case 10:
      HideText();
      Select(SewButton.get());
      ArmSewPointArrow();
      PlaceSewPointFrame(2);
      ShowArrow(ArrowSewPoint.get(), false);
      ShowFrame(OVTSewPoint.get());
      break;
    case 11:
      // Stopped through StopAnimV4 and switched off directly, since HideArrow would use StopAnim
      // instead.
      if (ArrowClue* clue = ArrowOf(ArrowSewPoint.get())) clue->StopAnimV4();
      if (ArrowSewPoint) ArrowSewPoint->SetActive(false);
      HideFrame(OVTSewPoint.get());
      ShowArrow(ArrowAngryBar.get(), true);
      ShowFrame(OVTAngryBar.get());
      ShowText(TEXT_OF_STEP[step]);
      break;
    case 12:
      HideArrow(ArrowAngryBar.get());
      HideFrame(OVTAngryBar.get());
      ShowArrow(ArrowMeritPoint.get(), true);
      ShowFrame(OVTMeritPoint.get());
      ShowText(TEXT_OF_STEP[step]);
      break;
    case 13:
      HideArrow(ArrowMeritPoint.get());
      HideFrame(OVTMeritPoint.get());
      HideText();
      if (::Velmo::FadeOutIn* fade = FadeOutIn.get())
        fade->StartAnim();
      else
        ResetTutorial();  // nothing to fade behind: end at once
      break;
    default:
      engine::Log::Warning("Default case tutorial, should not happen");
      break;
  }
}

void GameTutorialManager::ResetTutorial() {
  // The end can come from the fade's event or straight from step 13; a call after the first finds
  // the flag down and does nothing.
  if (!_active) return;
  if (::Velmo::GameStatusManager* status = GameStatusManager.get()) status->FinishTutorial();
  if (::Velmo::PauseButton* pause = PauseButton.get()) pause->IsOn = true;
  if (::Velmo::ClueButton* clue = ClueButton.get()) clue->IsOn = true;
  if (engine::GameObject* sew = SewButton.get()) sew->SetActive(false);
  DollManager* first = NonTutorialAMD ? NonTutorialAMD->GetComponent<DollManager>() : nullptr;
  // The tutorial is over before the table changes hands, so the first real
  // doll arrives to normal play.
  _active = false;
  CurrentTutorialStep = 0;
  if (BodyPartsManager* table = AMDTutorialBodyPartsManager.get()) {
    // The table takes the first real doll, or null when none is linked; without a table the two
    // dolls are switched by hand below.
    table->ResetToInitial(first, 1);
  } else if (first) {
    if (AMDTutorial) AMDTutorial->SetActive(false);
    first->ActivateDoll();
  }
  if (TutorialManager* kit = Kit()) kit->Hide();
  if (::Velmo::GameDataManager* data = GameDataManager.get()) data->UpdateTutorialStatus(1);
  engine::Log::Info("Tutorial finished");
}

void GameTutorialManager::CheckPlayArrowSewPointAnim() {
  if (ArrowClue* clue = ArrowOf(ArrowSewPoint.get())) clue->PlayAnim();
}

void GameTutorialManager::CheckStopArrowSewPointAnim() {
  if (ArrowClue* clue = ArrowOf(ArrowSewPoint.get())) clue->AbsoluteStopAnim();
}

void GameTutorialManager::TutorialOverrideSelectedButton() {
  if (CurrentTutorialStep != 3) return;
  Select(CluePopupButton ? CluePopupButton->gameObject() : nullptr);
}

std::string GameTutorialManager::WaitingFor() const {
  if (!_active) return "";
  switch (CurrentTutorialStep) {
    case 0:
      return "doll";
    case 3:
      return "clue";
    case 4:
      return "head";
    case 7:
      return "sew0";
    case 8:
      return "sew1";
    case 10:
      return "miss";
    case 13:
      return "fade";
    // These are the text steps 1, 2, 5, 6, 9, 11 and 12, which go on with a tap on the box.
    default:
      return "tap";
  }
}

void GameTutorialManager::LateUpdate() {
  // The arrows stay on their frames while the framed things move (the clue
  // popup grows in, the camera zooms onto the head).
  const auto follow = [](engine::GameObject* arrow, engine::GameObject* frame,
                         TutorialArrow::Direction direction) {
    if (!arrow || !frame || !arrow->activeSelf() || !frame->activeSelf()) return;
    TutorialFrame* f = FrameOf(frame);
    auto* kitArrow = arrow->GetComponent<TutorialArrow>();
    if (!f || !kitArrow || !f->Hole) return;
    // The frame moves first, because the arrow is then placed against its hole.
    f->Follow();
    kitArrow->Show(f->Hole.get(), direction);
  };
  follow(ArrowCluePopup.get(), OVTPopupClue.get(), TutorialArrow::Direction::Bottom);
  follow(ArrowAMDHead.get(), OVTAMDHeadButton.get(), TutorialArrow::Direction::Bottom);
  // The first point lies under the second and the gap in the lower row:
  // those are pointed at from below, clear of the other holes.
  follow(
      ArrowSewPoint.get(), OVTSewPoint.get(),
      CurrentTutorialStep == 8 ? TutorialArrow::Direction::Bottom : TutorialArrow::Direction::Top);
  // The bar and the points sit at the top edge: pointed at from below.
  follow(ArrowAngryBar.get(), OVTAngryBar.get(), TutorialArrow::Direction::Top);
  follow(ArrowMeritPoint.get(), OVTMeritPoint.get(), TutorialArrow::Direction::Top);
}

void GameTutorialManager::Update() {
  if (!_active) return;
  const SewingNeedle* needle = AMDTutorialSewingNeedle.get();
  if (needle && needle->gameObject()->activeInHierarchy()) {
    // The result is compared with a sew point's index, 0 at step 7 and 1 at step 8. Step 10 wants
    // -1 and the needle's x within GapTolerance of the gap: with the gap at 1.0 and a tolerance of
    // 0.045, a needle at 1.04 counts and one at 1.05 does not. Its height is not compared.
    const int under = needle->PeekOverlap();
    const bool onTarget =
        (CurrentTutorialStep == 7 && under == 0) || (CurrentTutorialStep == 8 && under == 1) ||
        (CurrentTutorialStep == 10 && under == -1 &&
         std::fabs(needle->transform()->position().x - OVTSewPointPositions[2].x) <= GapTolerance);
    if (onTarget) CheckPlayArrowSewPointAnim();
  }
}

}  // namespace Velmo
