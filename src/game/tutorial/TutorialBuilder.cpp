/*
 * Builds the tutorial's objects in code and wires them to the scene parts it is given.
 * BuildTutorial makes one canvas with five frames, five arrows and the closing fade, links them to
 * a GameTutorialManager, then adds the help popup and the button that opens it from the options.
 * Frames and arrows start inactive and the fade's animator starts disabled, so nothing shows until
 * the script asks for it. The click handlers hold a Ref and test it, so they do nothing once their
 * object is gone.
 */
#include "game/tutorial/TutorialBuilder.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/io/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/CanvasScaler.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/core/Const.h"
#include "game/core/Helper.h"
#include "game/gameplay/difficulty/AngryBar.h"
#include "game/gameplay/difficulty/GamePointManager.h"
#include "game/gameplay/flow/GameManager.h"
#include "game/gameplay/flow/GameStatusManager.h"
#include "game/gameplay/flow/PauseButton.h"
#include "game/gameplay/progress/GameDataManager.h"
#include "game/gameplay/roster/ArrowClue.h"
#include "game/gameplay/roster/ClueButton.h"
#include "game/gameplay/roster/DollManager.h"
#include "game/gameplay/sewing/BodyPartsManager.h"
#include "game/gameplay/sewing/SewingNeedle.h"
#include "game/tutorial/GameTutorialManager.h"
#include "game/tutorial/PopupTutorial.h"
#include "game/tutorial/TutorialArrow.h"
#include "game/tutorial/TutorialDot.h"
#include "game/tutorial/TutorialDotManager.h"
#include "game/tutorial/TutorialFrame.h"
#include "game/ui/kit/Kit.h"
#include "game/ui/motion/FadeOutIn.h"
#include "game/ui/navigation/EventSystemDefaultSelector.h"
#include "game/ui/widgets/VolSlider.h"

#include <string>

namespace Velmo {
namespace {

using engine::AnimatedProperty;
using engine::AnimationKey;
using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::Vec2;
using namespace Kit;
using namespace Theme;

// Above the game's popups (the clue popup is framed), under the kit's box.
constexpr int FRAME_ORDER = Order::TUTORIAL_FRAME;
// Half of the 1.2 second fade: the time to full black, and the same again back to clear.
constexpr float FADE_HALF = 0.6f;
constexpr float POINT_BOB = 0.8f;
constexpr int PAGE_COUNT = 4;
// The frame's thread, canvas units: seen across a room.
constexpr float SEAM = 6;
constexpr float ARROW_SCALE = 1.4f;
// The dimming around a framed thing: the game stays readable behind it.
const Color DIM = SHADE.WithAlpha(0xA8 / 255.0f);

/// The kit's arrow on the frames' canvas, with a pointing bob for its
/// `ArrowClue`.
GameObject* BuildArrow(const std::string& name, Transform* parent) {
  GameObject* go =
      engine::Resources::Instantiate(std::string(Const::RESLOC_TUTORIAL_ARROW), parent);
  // Without the prefab a bare object takes its place. It still gets the animator and the
  // ArrowClue, so the script can treat both alike, but it has no "Needle" to scale.
  if (!go) go = GameObject::CreateUI(name, parent);
  go->SetName(name);
  // Larger than the kit's own, to be seen from the sofa on the busy table.
  if (engine::Transform* needle = go->transform()->Find("Needle"))
    needle->SetLocalScale({ARROW_SCALE, ARROW_SCALE, 1});
  // The bob moves the needle up 34 units by 0.4 seconds and back by 0.8, where an event marks the
  // end.
  auto point = std::make_shared<engine::AnimationClip>("Point", POINT_BOB);
  point->AddCurve(
      "Needle", AnimatedProperty::AnchoredPosition, 2,
      {AnimationKey::Vector(0, {0, 0, 0}), AnimationKey::Vector(POINT_BOB / 2, {0, 34, 0}),
       AnimationKey::Vector(POINT_BOB, {0, 0, 0})});
  point->AddEvent(POINT_BOB, "AnimHasEnded");
  // A single key at zero puts the needle back at rest, wherever the bob left it.
  auto idle = std::make_shared<engine::AnimationClip>("Idle", 0.05f);
  idle->AddCurve("Needle", AnimatedProperty::AnchoredPosition, 2,
                 {AnimationKey::Vector(0, {0, 0, 0})});
  auto* animator = go->AddComponent<engine::Animator>(
      engine::AnimatorController::FromClips("Arrow", {point, idle}));
  // The arrows point while the clue popup has paused the game.
  animator->SetUpdateMode(engine::Animator::UpdateMode::UnscaledTime);
  animator->SetEnabled(false);
  auto* clue = go->AddComponent<ArrowClue>();
  clue->Animator = animator;
  go->SetActive(false);
  return go;
}

// Makes a hidden frame of four dimming panels and a thread border, plus a Hole rectangle for the
// arrows to point at. Panels and threads take no raycasts, so taps reach the game beneath them.
// What the frame surrounds is decided later, through its Target or through FrameWorld.
GameObject* BuildFrame(const std::string& name, Transform* parent) {
  GameObject* go = GameObject::CreateUI(name, parent);
  go->rectTransform()->StretchToParent();
  auto* frame = go->AddComponent<TutorialFrame>();
  const char* sides[4] = {"Above", "Below", "Left", "Right"};
  for (size_t i = 0; i < 4; ++i) {
    GameObject* dim = GameObject::CreateUI(sides[i], go->transform());
    auto* image = dim->AddComponent<engine::Image>();
    image->SetColor(DIM);
    image->SetRaycastTarget(false);
    frame->Dims[i] = dim->rectTransform();
  }
  // A thin brass thread round the hole, outside it so nothing framed is
  // covered.
  GameObject* seam = GameObject::CreateUI("Seam", go->transform());
  struct Side {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot;
    Vec2 size;
  };
  // Each thread is pinned to one edge of the seam with its pivot on the inner side, so it grows
  // outwards. Top and bottom are 12 longer than the seam, 6 at each end, which closes the corners:
  // a seam of 200 by 100 gets threads of 212 by 6 there and 6 by 100 at the sides.
  const Side threads[4] = {
      {"Top", {0, 1}, {1, 1}, {0.5f, 0}, {SEAM * 2, SEAM}},
      {"Bottom", {0, 0}, {1, 0}, {0.5f, 1}, {SEAM * 2, SEAM}},
      {"Left", {0, 0}, {0, 1}, {1, 0.5f}, {SEAM, 0}},
      {"Right", {1, 0}, {1, 1}, {0, 0.5f}, {SEAM, 0}},
  };
  for (const Side& side : threads) {
    GameObject* thread = GameObject::CreateUI(side.name, seam->transform());
    engine::RectTransform* rect = thread->rectTransform();
    rect->SetAnchors(side.anchorMin, side.anchorMax);
    rect->SetPivot(side.pivot);
    rect->SetAnchoredPosition({0, 0});
    rect->SetSizeDelta(side.size);
    auto* image = thread->AddComponent<engine::Image>();
    image->SetColor(BRASS);
    image->SetRaycastTarget(false);
  }
  frame->Seam = seam->rectTransform();
  // The hole is a sibling of the frame and the arrows, not a child of the frame. An arrow takes
  // over the anchors of its target, and the same anchors mean the same place only under the same
  // parent.
  frame->Hole = GameObject::CreateUI("Hole", parent)->rectTransform();
  frame->Hole->gameObject()->SetName(name + "Hole");
  go->SetActive(false);
  return go;
}

FadeOutIn* BuildFade(Transform* parent) {
  GameObject* go = Kit::Stretched("TutorialFade", parent);
  GameObject* black = Kit::Stretched("Black", go->transform());
  black->AddComponent<engine::Image>()->SetColor(SOOT.WithAlpha(0));
  black->SetActive(false);
  auto clip = std::make_shared<engine::AnimationClip>("FadeOutIn", FADE_HALF * 2);
  // The black picture is active only while the clip runs; at the last key it is switched off and
  // covers nothing.
  clip->AddCurve("Black", AnimatedProperty::Active, 1,
                 {AnimationKey::Scalar(0, 1), AnimationKey::Scalar(FADE_HALF * 2, 0)});
  clip->AddCurve("Black", AnimatedProperty::Alpha, 1,
                 {AnimationKey::Scalar(0, 0), AnimationKey::Scalar(FADE_HALF, 1),
                  AnimationKey::Scalar(FADE_HALF * 2, 0)});
  // Falls on the moment of full black, so the change from the tutorial doll to the first real one
  // happens out of sight.
  clip->AddEvent(FADE_HALF, "ResetTutorial");
  clip->AddEvent(FADE_HALF * 2, "StopAnim");
  auto* animator =
      go->AddComponent<engine::Animator>(engine::AnimatorController::FromClips("Fade", {clip}));
  // Unscaled time lets the fade run to its end even while the game's time is stopped.
  animator->SetUpdateMode(engine::Animator::UpdateMode::UnscaledTime);
  animator->SetEnabled(false);
  auto* fade = go->AddComponent<FadeOutIn>();
  fade->Animator = animator;
  fade->AnimationClip = clip;
  return fade;
}

engine::RectTransform* RectOf(engine::Component* c) {
  return c ? c->gameObject()->rectTransform() : nullptr;
}

// Gives the help's buttons one size and look; red marks the ones that lead on. Positions count
// from the middle of the panel's bottom edge.
engine::Button* PageButton(const std::string& name, Transform* panel, Vec2 position,
                           std::string_view phrase, bool red, std::function<void()> onClick) {
  return ClothButton(name, panel, {0.5f, 0}, position, {300, 96},
                     red ? "ui/PopupButtonRed" : "ui/PopupButtonGrey", phrase, 0, red,
                     std::move(onClick));
}

// Builds the help popup closed, with overlay and content inactive. Dots and pages are both counted
// by PAGE_COUNT, so a change there needs a matching set of page pictures and phrases.
PopupTutorial* BuildHelp(const TutorialScene& s) {
  Transform* parent = s.PopupCanvas ? s.PopupCanvas->transform() : s.Root->transform();
  GameObject* root = Kit::Stretched("PopupTutorial", parent);
  auto* popup = root->AddComponent<PopupTutorial>();
  auto* animator = root->AddComponent<engine::Animator>(
      engine::Resources::Load<engine::AnimatorController>("Anim/popup/Popup"));
  animator->SetUpdateMode(engine::Animator::UpdateMode::UnscaledTime);
  popup->Animator = animator;
  popup->GameDataManager = s.Data;
  GameObject* overlay = Kit::Stretched("Overlay", root->transform());
  overlay->AddComponent<engine::Image>()->SetColor(SHADE.WithAlpha(0));
  overlay->SetActive(false);
  popup->Overlay = overlay;
  GameObject* content = Rect("Content", root->transform(), {0.5f, 0.5f}, {0, 0}, {1480, 1000});
  content->AddComponent<engine::CanvasGroup>();
  content->SetActive(false);
  popup->Content = content;
  GameObject* panel = Rect("Panel", content->transform(), {0.5f, 0.5f}, {0, 0}, {1480, 1000});
  Picture(panel, "screens/OptionsPanel", CLOTH, true);
  Transform* p = panel->transform();

  GameObject* picture = Rect("Picture", p, {0.5f, 1}, {0, -50}, {960, 540}, {0.5f, 1});
  popup->CurrentTutorialImage = Picture(picture, "", CLOTH);
  popup->CurrentTutorialImage->SetRaycastTarget(false);
  // The pages carry their own colours.
  popup->CurrentTutorialImage->SetColor(Color::FromRGBA8(0xFF, 0xFF, 0xFF));
  GameObject* words = Rect("Words", p, {0.5f, 1}, {0, -610}, {1300, 150}, {0.5f, 1});
  popup->QuestionText = Label(words, "", BODY_SIZE, BONE, false);

  auto* dots = panel->AddComponent<TutorialDotManager>();
  for (int i = 0; i < PAGE_COUNT; ++i) {
    // Centres the row about the panel's middle: four dots stand at x -90, -30, 30 and 90.
    GameObject* dot = Rect("Dot" + std::to_string(i), p, {0.5f, 0},
                           {(static_cast<float>(i) - (PAGE_COUNT - 1) / 2.0f) * 60, 200}, {32, 32});
    auto* td = dot->AddComponent<TutorialDot>();
    td->DotImage = Picture(dot, "sewing/SewPointDone", BRASS);
    td->ActiveColor = BRASS;
    td->DeactiveColor = DIM_BONE.WithAlpha(0.6f);
    td->DotImage->SetColor(td->DeactiveColor);
    dots->TutorialDots.emplace_back(td);
  }
  popup->TutorialDotManager = dots;
  for (int i = 0; i < PAGE_COUNT; ++i) {
    // Names count from 1 while the list counts from 0: entry 0 is "Sprite/help/Page1" with the
    // phrase "Help/Page1".
    const std::string n = std::to_string(i + 1);
    popup->TutorialData.push_back(
        {engine::Resources::Load<engine::Sprite>("Sprite/help/Page" + n), "Help/Page" + n});
  }

  Ref<PopupTutorial> self(popup);
  popup->PreviousButton =
      PageButton("PreviousButton", p, {-420, 70}, "Help/Previous", false, [self] {
        if (self) self->PreviousButtonClicked();
      });
  popup->NextButton = PageButton("NextButton", p, {420, 70}, "Help/Next", true, [self] {
    if (self) self->NextButtonClicked();
  });
  // Takes the same place as Next. It stores the tutorial as done before closing, whereas Back
  // closes without storing anything.
  popup->FinishButton = PageButton("FinishButton", p, {420, 70}, "Help/Finish", true, [self] {
    if (!self) return;
    self->FinishTutorial();
    self->Close();
  });
  popup->BackButton = PageButton("BackButton", p, {0, 70}, "Help/Back", false, [self] {
    if (self) self->Close();
  });
  // The back key clicks a popup's close button, so here it does the same as Back.
  popup->CloseButton = popup->BackButton;
  popup->ButtonList = {popup->PreviousButton, popup->NextButton, popup->FinishButton,
                       popup->BackButton};
  engine::Button* prev = popup->PreviousButton.get();
  engine::Button* next = popup->NextButton.get();
  engine::Button* finish = popup->FinishButton.get();
  engine::Button* back = popup->BackButton.get();
  // The arguments run up, down, left, right. The remote goes from Previous through Back to Next
  // and returns the same way; Finish, standing where Next does, also leads left to Back.
  prev->SetNavigation(engine::Navigation::ExplicitNavigation(nullptr, nullptr, nullptr, back));
  back->SetNavigation(engine::Navigation::ExplicitNavigation(nullptr, nullptr, prev, next));
  next->SetNavigation(engine::Navigation::ExplicitNavigation(nullptr, nullptr, back, nullptr));
  finish->SetNavigation(engine::Navigation::ExplicitNavigation(nullptr, nullptr, back, nullptr));
  return popup;
}

// Puts a button into the options panel that opens the help, and ties it into the remote's path
// below the sliders. Without a panel or a popup nothing is added.
void AddHelpButton(const TutorialScene& s, PopupTutorial* help) {
  GameObject* panel = s.OptionsPanel;
  if (!panel || !help) return;
  Ref<PopupTutorial> popup(help);
  engine::Button* button =
      ClothButton("HelpButton", panel->transform(), {0.5f, 0.5f}, {0, -262}, {400, 84},
                  "ui/PopupButtonGrey", "Help/Open", 0, false, [popup] {
                    if (popup) popup->Show();
                  });
  // Closed, the pages give the remote back to the button that opened them
  // (they take it for their own buttons as they open, before the options'
  // selection could be remembered).
  Ref<engine::Button> opener(button);
  for (engine::Button* done : {help->BackButton.get(), help->FinishButton.get()})
    if (done)
      done->onClick.AddPersistentListener([opener] {
        // An opener that is not on screen, as when the pages were opened from somewhere else, must
        // not take the selection.
        if (opener && opener->gameObject()->activeInHierarchy())
          Helper::SetSelectSelectable(opener.get());
      });
  // The remote reaches it below the last slider.
  std::vector<VolSlider*> sliders = panel->GetComponentsInChildren<VolSlider>(true);
  // The loop keeps overwriting this, so the last slider found wins. Inactive ones are searched
  // too, since the options may be closed while this is built.
  engine::Slider* last = nullptr;
  for (VolSlider* slider : sliders)
    if (slider->Slider) last = slider->Slider.get();
  if (last) {
    // A copy is changed in its downward link alone, so the slider's other directions stay as they
    // were.
    engine::Navigation nav = last->navigation();
    nav.selectOnDown = button;
    last->SetNavigation(nav);
    button->SetNavigation(engine::Navigation::ExplicitNavigation(last, nullptr, nullptr, nullptr));
  }
}

}  // namespace

// Returns the tutorial manager and the help popup, or untouched parts when the root or the
// managers object is missing. The game and status managers receive the tutorial at the end, once
// its own links are in place.
TutorialParts BuildTutorial(const TutorialScene& s) {
  TutorialParts parts;
  if (!s.Root || !s.Managers) return parts;
  GameObject* canvas = Kit::OverlayCanvas("TutorialFrameCanvas", s.Root->transform(), FRAME_ORDER);
  Transform* t = canvas->transform();
  // Fitted to the screen with the part buttons' canvas, so the frames and
  // arrows keep to the buttons they point at.
  if (s.Game) s.Game->TutorialOverlayCanvas = canvas->GetComponent<engine::CanvasScaler>();

  auto* tutorial = s.Managers->AddComponent<GameTutorialManager>();
  parts.Tutorial = tutorial;
  tutorial->GameStatusManager = s.Status;
  tutorial->GameDataManager = s.Data;
  GameStatusManager* status = s.Status;
  // Without a status manager these links stay null, and the tutorial's null tests pass over the
  // buttons.
  if (status) {
    tutorial->ClueButton = status->GetClueButton();
    tutorial->PauseButton = status->GetPauseButton();
    tutorial->SewButton = status->SewButton;
    if (status->CluePopupCloseButton)
      tutorial->CluePopupButton = status->CluePopupCloseButton->GetComponent<engine::Button>();
  }

  // Makes a frame and gives it target and camera. A null target is made good later: step 4 sets
  // the head button's, and the sew point's frame is placed by world position at steps 7, 8 and 10.
  const auto frame = [&](const std::string& name, engine::RectTransform* target) {
    GameObject* go = BuildFrame(name, t);
    auto* f = go->GetComponent<TutorialFrame>();
    f->Target = target;
    f->Camera = s.Camera;
    // A sew point and a little of the wound round it.
    f->WorldSize = {0.09f, 0.09f};
    // The head's picture is wider than its button.
    if (name == "OVTAMDHeadButton") f->Padding = {44, 18};
    return go;
  };
  engine::RectTransform* clueRect = nullptr;
  if (status && status->PopupClueContent) clueRect = status->PopupClueContent->rectTransform();
  tutorial->OVTPopupClue = frame("OVTPopupClue", clueRect);
  tutorial->OVTAMDHeadButton = frame("OVTAMDHeadButton", nullptr);
  tutorial->OVTAngryBar = frame("OVTAngryBar", status ? RectOf(status->AngryBar.get()) : nullptr);
  tutorial->OVTMeritPoint =
      frame("OVTMeritPoint", status ? RectOf(status->GamePointManager.get()) : nullptr);
  tutorial->OVTSewPoint = frame("OVTSewPoint", nullptr);
  tutorial->ArrowCluePopup = BuildArrow("ArrowCluePopup", t);
  tutorial->ArrowAMDHead = BuildArrow("ArrowAMDHead", t);
  tutorial->ArrowSewPoint = BuildArrow("ArrowSewPoint", t);
  tutorial->ArrowAngryBar = BuildArrow("ArrowAngryBar", t);
  tutorial->ArrowMeritPoint = BuildArrow("ArrowMeritPoint", t);
  FadeOutIn* fade = BuildFade(t);
  tutorial->FadeOutIn = fade;
  Ref<GameTutorialManager> self(tutorial);
  fade->OnResetTutorial.AddPersistentListener([self] {
    if (self) self->ResetTutorial();
  });

  // The link runs both ways: the doll gets the tutorial, and the tutorial takes the doll's table
  // and needle, which its sewing steps work on.
  if (DollManager* doll = s.TutorialDoll) {
    tutorial->AMDTutorial = doll->gameObject();
    doll->GameTutorial = tutorial;
    if (BodyPartsManager* table = doll->BodyPartsManager.get()) {
      tutorial->AMDTutorialBodyPartsManager = table;
      tutorial->AMDTutorialSewingNeedle = table->GetSewingNeedle();
    }
  }
  if (s.FirstDoll) tutorial->NonTutorialAMD = s.FirstDoll->gameObject();
  // Closing the clue popup during its step moves the script on.
  if (engine::Button* close = tutorial->CluePopupButton.get()) {
    // The same button closes the popup in normal play, so the active flag is tested along with the
    // step; at other steps a close moves nothing.
    close->onClick.AddPersistentListener([self] {
      if (GameTutorialManager* g = self.get();
          g && g->TutorialIsActive() && g->CurrentTutorialStep == 3)
        g->AdvanceTutorial();
    });
  }

  parts.Help = BuildHelp(s);
  AddHelpButton(s, parts.Help);
  if (s.Game) s.Game->GameTutorialManager = tutorial;
  if (status) {
    status->GameTutorialManager = tutorial;
    status->PopupTutorial = parts.Help;
  }
  return parts;
}

}  // namespace Velmo
