#include "game/ui/popup/PopupPrefabs.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Font.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Text.h"
#include "engine/ui/Button.h"
#include "game/core/Const.h"
#include "game/ui/kit/Kit.h"
#include "game/ui/navigation/ButtonBase.h"
#include "game/ui/navigation/EventSystemDefaultSelector.h"
#include "game/ui/navigation/SelectionPreserver.h"
#include "game/ui/popup/Phrase.h"
#include "game/ui/popup/PopupConsent.h"
#include "game/ui/popup/PopupInfo.h"
#include "game/ui/popup/PopupNotification.h"
#include "game/ui/popup/PopupSelection.h"
#include "game/ui/util/Overlay.h"

#include <memory>
#include <string>

namespace Velmo {
namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Transform;
using engine::Vec2;

// The look of every popup: dark stitched cloth, bone-coloured thread.
const Color TITLE_COLOR = Theme::BONE;
const Color MESSAGE_COLOR = Theme::PARCHMENT;
const Color CAPTION_COLOR = Theme::LINEN;
const Color REWARD_COLOR = Theme::BRASS;
// The overlay's alpha belongs to the animation (0 hidden, OVERLAY_ALPHA open).
const Color OVERLAY_COLOR = Theme::SHADE;

constexpr int TITLE_SIZE = Theme::POPUP_TITLE_SIZE;
constexpr int MESSAGE_SIZE = Theme::LABEL_SIZE;
constexpr int CAPTION_SIZE = Theme::BUTTON_SIZE;
constexpr int MIN_TEXT_SIZE = Theme::MIN_SIZE;
constexpr float BUTTON_WIDTH = 280;
constexpr float BUTTON_HEIGHT = 90;
constexpr float BUTTON_MARGIN = 34;
constexpr float SLOT_OFFSET = 170;

constexpr const char* CONTROLLER = "Anim/popup/Popup";

std::shared_ptr<engine::Sprite> Art(const std::string& name) {
  return engine::Resources::Load<engine::Sprite>("Sprite/ui/" + name);
}

engine::Text* AddText(GameObject* go, int maxSize, bool bold, Color color) {
  return Kit::FittedText(go, maxSize, MIN_TEXT_SIZE, color, bold);
}

engine::Image* AddImage(GameObject* go, const std::string& art, bool sliced = false) {
  auto* image = go->AddComponent<engine::Image>();
  image->SetSprite(Art(art));
  if (sliced) image->SetType(engine::Image::Type::Sliced);
  return image;
}

/// The shared frame of every popup: the root (popup component and animator
/// on it), the dimming overlay and the content holding the cloth panel. The
/// overlay and the content start hidden, as the animator's hidden state
/// shows them.
template <class P>
P* MakeFrame(const std::string& name, Transform* parent, Vec2 panelSize, engine::Image*& panel) {
  GameObject* root = Kit::Stretched(name, parent);
  auto* popup = root->AddComponent<P>();
  auto* animator = root->AddComponent<engine::Animator>(
      engine::Resources::Load<engine::AnimatorController>(CONTROLLER));
  // Popups answer while the game is paused, so they animate in real time.
  animator->SetUpdateMode(engine::Animator::UpdateMode::UnscaledTime);
  popup->Animator = animator;

  GameObject* overlay = Kit::Stretched("Overlay", root->transform());
  overlay->AddComponent<engine::Image>()->SetColor(OVERLAY_COLOR.WithAlpha(0));
  // Stacked popups dim the screen once, not once each.
  overlay->AddComponent<Velmo::Overlay>();
  overlay->SetActive(false);
  popup->Overlay = overlay;

  GameObject* content = Kit::Rect("Content", root->transform(), {0.5f, 0.5f}, {0, 0}, panelSize);
  content->AddComponent<engine::CanvasGroup>();
  // The panel comes and goes: on a television the selection returns to a
  // visible control when it goes.
  content->AddComponent<EventSystemPreserver>();
  content->SetActive(false);
  popup->Content = content;

  GameObject* background =
      Kit::Rect("Background", content->transform(), {0.5f, 0.5f}, {0, 0}, panelSize);
  panel = AddImage(background, "PopupPanel", true);
  return popup;
}

engine::Text* MakeTitle(Transform* panel, int size = TITLE_SIZE) {
  GameObject* title = Kit::Rect("Title", panel, {0.5f, 1}, {0, -30}, {660, 70}, {0.5f, 1});
  engine::Text* text = AddText(title, size, true, TITLE_COLOR);
  GameObject* seam = Kit::Rect("Seam", panel, {0.5f, 1}, {0, -108}, {560, 18});
  AddImage(seam, "PopupSeam")->SetRaycastTarget(false);
  return text;
}

struct ButtonParts {
  engine::Button* button;
  engine::Text* caption;
  ButtonBase* base;
};

/// A cloth button: red for the answer that acts, grey for the one that
/// dismisses. The selected look (a bright seam and a glow) is what a remote
/// shows where the selection is.
ButtonParts MakeButton(const std::string& name, Transform* panel, bool red, Vec2 anchor,
                       Vec2 position) {
  GameObject* go =
      Kit::Rect(name, panel, anchor, position, {BUTTON_WIDTH, BUTTON_HEIGHT}, {0.5f, anchor.y});
  const std::string art = red ? "PopupButtonRed" : "PopupButtonGrey";
  engine::Image* image = AddImage(go, art);
  auto* button = go->AddComponent<engine::Button>();
  button->SetTargetGraphic(image);
  button->SetTransition(engine::Transition::SpriteSwap);
  engine::SpriteState states;
  states.highlightedSprite = Art(art + "Selected");
  states.selectedSprite = states.highlightedSprite;
  states.pressedSprite = Art(art + "Pressed");
  button->SetSpriteState(states);
  button->SetNavigation(engine::Navigation{engine::Navigation::Mode::None});
  auto* base = go->AddComponent<ButtonBase>();

  GameObject* label = Kit::Stretched("Caption", go->transform());
  engine::Text* caption = AddText(label, CAPTION_SIZE, true, CAPTION_COLOR);
  return {button, caption, base};
}

/// The close button of a one-button popup: it closes the popup, and a remote
/// starts on it.
template <class P>
ButtonParts MakeCloseButton(P* popup, Transform* panel) {
  ButtonParts close = MakeButton("CloseButton", panel, false, {0.5f, 0}, {0, BUTTON_MARGIN});
  engine::Ref<P> self(popup);
  engine::Ref<ButtonBase> base(close.base);
  close.button->onClick.AddPersistentListener([base] {
    if (base) base->PlayButtonClose();
  });
  close.button->onClick.AddPersistentListener([self] {
    if (self) self->Close();
  });
  close.button->gameObject()->template AddComponent<EventSystemDefaultSelector>();
  popup->CloseButton = close.button;
  popup->ButtonList = {close.button};
  return close;
}

GameObject* BuildCanvas(Transform* parent) {
  return Kit::OverlayCanvas("PopupCanvas", parent, Theme::Order::POPUPS);
}

GameObject* BuildInfo(Transform* parent) {
  engine::Image* panel = nullptr;
  auto* popup = MakeFrame<PopupInfo>("PopupInfo", parent, {780, 450}, panel);
  Transform* p = panel->transform();
  popup->TitleText = MakeTitle(p);
  GameObject* message = Kit::Rect("Message", p, {0.5f, 0.5f}, {0, 10}, {680, 170});
  popup->InfoText = AddText(message, MESSAGE_SIZE, false, MESSAGE_COLOR);
  popup->CloseButtonText = MakeCloseButton(popup, p).caption;
  popup->SetDefault();
  return popup->gameObject();
}

GameObject* BuildSelection(Transform* parent) {
  engine::Image* panel = nullptr;
  auto* popup = MakeFrame<PopupSelection>("PopupSelection", parent, {780, 450}, panel);
  Transform* p = panel->transform();
  popup->Background = panel->rectTransform();
  popup->TitleText = MakeTitle(p, PopupSelection::DEFAULT_TITLE_SIZE);
  GameObject* question = Kit::Rect("Question", p, {0.5f, 0.5f}, {0, 0}, {680, 170});
  popup->QuestionText =
      AddText(question, PopupSelection::DEFAULT_QUESTION_SIZE, false, MESSAGE_COLOR);

  for (int slot = 0; slot < 2; ++slot) {
    const float x = slot == 0 ? -SLOT_OFFSET : SLOT_OFFSET;
    popup->Positions[static_cast<size_t>(slot)] =
        Kit::Rect("Slot" + std::to_string(slot), p, {0.5f, 0}, {x, BUTTON_MARGIN},
                  {BUTTON_WIDTH, BUTTON_HEIGHT}, {0.5f, 0})
            ->rectTransform();
  }

  engine::Ref<PopupSelection> self(popup);
  ButtonParts reject =
      MakeButton("RejectButton", p, false, {0.5f, 0}, {-SLOT_OFFSET, BUTTON_MARGIN});
  ButtonParts confirm =
      MakeButton("ConfirmButton", p, true, {0.5f, 0}, {SLOT_OFFSET, BUTTON_MARGIN});
  engine::Ref<ButtonBase> rejectBase(reject.base), confirmBase(confirm.base);
  reject.button->onClick.AddPersistentListener([rejectBase] {
    if (rejectBase) rejectBase->PlayButtonClose();
  });
  confirm.button->onClick.AddPersistentListener([confirmBase] {
    if (confirmBase) confirmBase->PlayButtonClick();
  });
  for (engine::Button* button : {reject.button, confirm.button})
    button->onClick.AddPersistentListener([self] {
      if (self) self->Close();
    });
  popup->RejectButton = reject.button;
  popup->ConfirmButton = confirm.button;
  popup->RejectText = reject.caption;
  popup->ConfirmText = confirm.caption;
  popup->ButtonList = {confirm.button, reject.button};
  // Back answers a question the way "No" does: it steps back without acting.
  popup->CloseButton = reject.button;
  // The normal layout starts on the answer that acts; the reversed one, used
  // for questions whose confirmation loses something (leaving the game),
  // starts on the one that keeps it. Both wait for the opening to end.
  auto* normal = confirm.button->gameObject()->AddComponent<EventSystemDefaultSelector>();
  auto* reversed = reject.button->gameObject()->AddComponent<EventSystemDefaultSelector>();
  normal->IsCustom = true;
  reversed->IsCustom = true;
  popup->DefaultSelector = {normal, reversed};
  // Whatever the device, the keys never leave the two answers.
  confirm.button->SetNavigation(
      engine::Navigation::ExplicitNavigation(nullptr, nullptr, reject.button, nullptr));
  reject.button->SetNavigation(
      engine::Navigation::ExplicitNavigation(nullptr, nullptr, nullptr, confirm.button));
  popup->SetDefault();
  return popup->gameObject();
}

GameObject* BuildNotification(Transform* parent) {
  engine::Image* panel = nullptr;
  auto* popup = MakeFrame<PopupNotification>("PopupNotification", parent, {780, 540}, panel);
  Transform* p = panel->transform();
  popup->TitleText = MakeTitle(p);
  GameObject* icon = Kit::Rect("Icon", p, {0.5f, 0.5f}, {0, 46}, {150, 150});
  popup->Icon = AddImage(icon, "PopupIconPlaceholder");
  popup->Icon->SetPreserveAspect(true);
  popup->Icon->SetRaycastTarget(false);
  GameObject* reward = Kit::Rect("Reward", p, {0.5f, 0.5f}, {0, -76}, {680, 64});
  popup->RewardText = AddText(reward, 44, true, REWARD_COLOR);
  popup->CloseButtonText = MakeCloseButton(popup, p).caption;
  popup->SetDefault();
  return popup->gameObject();
}

GameObject* BuildConsent(Transform* parent) {
  engine::Image* panel = nullptr;
  auto* popup = MakeFrame<PopupConsent>("PopupConsent", parent, {860, 560}, panel);
  Transform* p = panel->transform();
  engine::Text* title = MakeTitle(p);
  title->SetText(Phrase::Get("PopupTitle/Consent"));
  GameObject* question = Kit::Rect("Question", p, {0.5f, 0.5f}, {0, 24}, {760, 250});
  popup->QuestionText = AddText(question, MESSAGE_SIZE, false, MESSAGE_COLOR);

  // The two answers weigh the same: one patch for both, so neither reads as
  // the one expected; the selection's own look shows where a remote is.
  ButtonParts no = MakeButton("NoButton", p, false, {0.5f, 0}, {-SLOT_OFFSET - 20, BUTTON_MARGIN});
  ButtonParts yes = MakeButton("YesButton", p, false, {0.5f, 0}, {SLOT_OFFSET + 20, BUTTON_MARGIN});
  Phrase::Set(no.caption, "Popup/No");
  Phrase::Set(yes.caption, "Popup/Yes");
  engine::Ref<PopupConsent> self(popup);
  engine::Ref<ButtonBase> noBase(no.base), yesBase(yes.base);
  // The popup closes before the answer goes out, so whatever the answer opens
  // next stacks above nothing stale.
  no.button->onClick.AddPersistentListener([self, noBase] {
    if (noBase) noBase->PlayButtonClose();
    if (!self) return;
    self->Close();
    self->SetConsent(false);
  });
  yes.button->onClick.AddPersistentListener([self, yesBase] {
    if (yesBase) yesBase->PlayButtonClick();
    if (!self) return;
    self->Close();
    self->SetConsent(true);
  });
  yes.button->SetNavigation(
      engine::Navigation::ExplicitNavigation(nullptr, nullptr, no.button, nullptr));
  no.button->SetNavigation(
      engine::Navigation::ExplicitNavigation(nullptr, nullptr, nullptr, yes.button));
  // A remote starts on "No", the answer that shares nothing, so a stray OK
  // never opts the player in.
  no.button->gameObject()->AddComponent<EventSystemDefaultSelector>();
  popup->ButtonList = {yes.button, no.button};
  popup->SetDefault();
  return popup->gameObject();
}

}  // namespace

void RegisterPopupPrefabs() {
  engine::Resources::RegisterPrefab(std::string(Const::RESLOC_POPUP_CANVAS), BuildCanvas);
  engine::Resources::RegisterPrefab(std::string(Const::RESLOC_POPUP_INFO), BuildInfo);
  engine::Resources::RegisterPrefab(std::string(Const::RESLOC_POPUP_SELECTION), BuildSelection);
  engine::Resources::RegisterPrefab(std::string(Const::RESLOC_POPUP_NOTIFICATION),
                                    BuildNotification);
  engine::Resources::RegisterPrefab(std::string(Const::RESLOC_POPUP_CONSENT), BuildConsent);
}

}  // namespace Velmo
