/*
 * Builds the policy popup and the privacy panel in code and registers each builder under a
 * resource path. RegisterPrivacyPrefabs must run before AddPrivacyControls or PolicyPopup, since
 * both instantiate by those paths. The builders create the object tree, wire the fields that
 * PopupPolicy and ConsentSetting use at run time, and bind the buttons to their methods. Small
 * helpers give both screens the same panel, title and button look. The policy popup is built on
 * first use and then shared, while each call of AddPrivacyControls makes a new panel.
 */
#include "game/net/PrivacyPrefabs.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/io/Resources.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Font.h"
#include "engine/render/Image.h"
#include "engine/render/RectMask2D.h"
#include "engine/render/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/Const.h"
#include "game/core/Manager.h"
#include "game/net/ConsentSetting.h"
#include "game/net/PopupPolicy.h"
#include "game/ui/PopupManager.h"
#include "game/ui/kit/Kit.h"
#include "game/ui/navigation/ButtonBase.h"
#include "game/ui/navigation/EventSystemDefaultSelector.h"
#include "game/ui/popup/Phrase.h"
#include "game/ui/util/DynamicTextSize.h"
#include "game/ui/util/ImageSwitchObject.h"
#include "game/ui/util/OpenHyperlinks.h"
#include "game/ui/widgets/ToggleObject.h"

#include <memory>
#include <string>

namespace Velmo {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;

// This string is built during static initialisation, so registration must not be started from
// another file's static initialiser, where it may not exist yet.
const std::string POLICY_PATH(Const::RESLOC_POPUP_POLICY);
constexpr const char* PRIVACY_PATH = "Option/PrivacySettings";
constexpr const char* POPUP_CONTROLLER = "Anim/popup/Popup";

// The popups' look: bone-coloured thread on dark cloth.
const Color TITLE_COLOR = Theme::BONE;
const Color BODY_COLOR = Theme::PARCHMENT;
const Color CAPTION_COLOR = Theme::LINEN;
const Color NOTE_COLOR = Theme::DIM_BONE;
const Color OVERLAY_COLOR = Theme::SHADE;

constexpr int TITLE_SIZE = Theme::POPUP_TITLE_SIZE;
constexpr int LABEL_SIZE = Theme::LABEL_SIZE;
constexpr int BODY_SIZE = Theme::BODY_SIZE;
constexpr int CAPTION_SIZE = Theme::BUTTON_SIZE;
constexpr int NOTE_SIZE = Theme::MIN_SIZE;
// Panel and button sizes are in canvas units; positions further down are worked out from some of
// them, so a change here moves those parts as well.
constexpr Vec2 POLICY_PANEL{1240, 880};
constexpr Vec2 PRIVACY_PANEL{1120, 600};
constexpr Vec2 BUTTON{330, 96};
constexpr Vec2 TOGGLE{220, 96};

std::shared_ptr<engine::Sprite> Art(const std::string& name) {
  return engine::Resources::Load<engine::Sprite>("Sprite/ui/" + name);
}

// Kit::Text takes the colour before the weight; this puts size and weight side by side for the
// calls below.
engine::Text* AddText(GameObject* go, int size, bool bold, Color color,
                      engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
  return Kit::Text(go, size, color, bold, alignment);
}

engine::Text* AddPhrase(GameObject* go, std::string_view phrase, int size, bool bold, Color color,
                        engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
  engine::Text* text = AddText(go, size, bold, color, alignment);
  // The text is given by its phrase key, not by finished wording, so each key used in this file
  // needs an entry among the phrases.
  Phrase::Set(text, phrase);
  return text;
}

engine::Image* AddPanel(GameObject* go) {
  auto* image = go->AddComponent<engine::Image>();
  image->SetSprite(Art("PopupPanel"));
  image->SetType(engine::Image::Type::Sliced);
  return image;
}

// Hangs the title and the seam from the panel's top edge, so they keep their place whatever the
// panel's height. The title takes the 70 units from 32 to 102 below the edge, and the seam is set
// at 112, just under it.
void AddTitle(Transform* panel, std::string_view phrase) {
  GameObject* title = Kit::Rect("Title", panel, {0.5f, 1}, {0, -32}, {900, 70}, {0.5f, 1});
  AddPhrase(title, phrase, TITLE_SIZE, true, TITLE_COLOR);
  GameObject* seam = Kit::Rect("Seam", panel, {0.5f, 1}, {0, -112}, {560, 18});
  auto* image = seam->AddComponent<engine::Image>();
  image->SetSprite(Art("PopupSeam"));
  // The seam is decoration and must not take taps.
  image->SetRaycastTarget(false);
}

/// A cloth button with its caption; the selected look is what a remote
/// shows where the selection is.
engine::Button* MakeButton(const std::string& name, Transform* parent, bool red, Vec2 anchor,
                           Vec2 position, Vec2 size, std::string_view phrase) {
  GameObject* go = Kit::Rect(name, parent, anchor, position, size);
  // The other looks are found by suffix: "PopupButtonRed" leads to "PopupButtonRedSelected" and
  // "PopupButtonRedPressed". New art has to follow the same naming.
  const std::string art = red ? "PopupButtonRed" : "PopupButtonGrey";
  auto* image = go->AddComponent<engine::Image>();
  image->SetSprite(Art(art));
  auto* button = go->AddComponent<engine::Button>();
  button->SetTargetGraphic(image);
  // The swap acts on the target graphic set just above, so the image has to exist before the
  // button is set up.
  button->SetTransition(engine::Transition::SpriteSwap);
  engine::SpriteState states;
  states.highlightedSprite = Art(art + "Selected");
  // Pointer and remote share one look: hovering shows the same sprite as being selected.
  states.selectedSprite = states.highlightedSprite;
  states.pressedSprite = Art(art + "Pressed");
  button->SetSpriteState(states);
  // BuildPolicy fetches this component again from the finished button to call PlayButtonClose, so
  // it has to stay on the same object.
  go->AddComponent<ButtonBase>();
  AddPhrase(Kit::Stretched("Caption", go->transform()), phrase, CAPTION_SIZE, true, CAPTION_COLOR);
  return button;
}

/// One face of the consent switch: its patch (with a selected look) and caption.
GameObject* MakeToggleFace(const std::string& name, Transform* parent, bool red,
                           std::string_view phrase) {
  GameObject* face = Kit::Stretched(name, parent);
  const std::string art = red ? "PopupButtonRed" : "PopupButtonGrey";
  auto* image = face->AddComponent<engine::Image>();
  image->SetSprite(Art(art));
  image->SetRaycastTarget(false);
  // A face has no Button of its own and so no sprite states; both looks are handed to this
  // component instead.
  auto* look = face->AddComponent<ImageSwitchObject>();
  look->Image = image;
  look->DeselectedSprite = Art(art);
  look->SelectedSprite = Art(art + "Selected");
  AddPhrase(Kit::Stretched("Caption", face->transform()), phrase, CAPTION_SIZE, true,
            CAPTION_COLOR);
  return face;
}

// Builds the popup closed: the overlay starts clear and inactive and the content inactive, until
// ActivatePopup is called. The fields set on popup along the way are its only links to the objects
// made here, so a renamed or moved child is harmless, but an unset field is not.
GameObject* BuildPolicy(Transform* parent) {
  GameObject* root = Kit::Stretched("PopupPolicy", parent);
  auto* popup = root->AddComponent<PopupPolicy>();
  auto* animator = root->AddComponent<engine::Animator>(
      engine::Resources::Load<engine::AnimatorController>(POPUP_CONTROLLER));
  // Unscaled time lets the popup's animation play while the game's time stands still.
  animator->SetUpdateMode(engine::Animator::UpdateMode::UnscaledTime);
  popup->Animator = animator;

  GameObject* overlay = Kit::Stretched("Overlay", root->transform());
  overlay->AddComponent<engine::Image>()->SetColor(OVERLAY_COLOR.WithAlpha(0));
  overlay->SetActive(false);
  popup->Overlay = overlay;

  GameObject* content = Kit::Rect("Content", root->transform(), {0.5f, 0.5f}, {0, 0}, POLICY_PANEL);
  content->AddComponent<engine::CanvasGroup>();
  content->SetActive(false);
  popup->Content = content;
  GameObject* panel =
      Kit::Rect("Background", content->transform(), {0.5f, 0.5f}, {0, 0}, POLICY_PANEL);
  AddPanel(panel);
  AddTitle(panel->transform(), "PopupTitle/Policy");

  // The text scrolls inside a masked view between the seam and the button.
  GameObject* view =
      Kit::Rect("ScrollView", panel->transform(), {0.5f, 0.5f}, {0, -30}, {1000, 500});
  view->AddComponent<engine::RectMask2D>();
  view->AddComponent<engine::Image>()->SetColor(Theme::CLEAR);
  auto* scroll = view->AddComponent<engine::ScrollRect>();
  scroll->SetHorizontal(false);
  scroll->SetVertical(true);
  // Clamped stops the text at its ends, in keeping with the Clamp01 that ScrollWithAxis applies
  // for the remote.
  scroll->SetMovementType(engine::ScrollRect::MovementType::Clamped);
  scroll->SetScrollSensitivity(60);
  GameObject* textBox =
      Kit::Rect("Text", view->transform(), {0.5f, 1}, {0, 0}, {980, 500}, {0.5f, 1});
  // Spreads the box over the view's width and pins it to the top, so a longer text grows
  // downwards.
  textBox->rectTransform()->SetAnchors({0, 1}, {1, 1});
  // With spread anchors the width counts from the parent: 1000 - 20 = 980. The height is a plain
  // 500, since both anchors lie on the top edge, and it is only a start value until SyncSize runs.
  textBox->rectTransform()->SetSizeDelta({-20, 500});
  engine::Text* text =
      AddText(textBox, BODY_SIZE, false, BODY_COLOR, engine::TextAnchor::UpperLeft);
  // Without overflow, lines beyond the starting height would be cut off.
  text->SetVerticalOverflow(engine::VerticalWrapMode::Overflow);
  text->SetRaycastTarget(true);
  auto* links = textBox->AddComponent<OpenHyperlinks>();
  links->Text = text;
  auto* size = textBox->AddComponent<DynamicTextSize>();
  size->Text = text;
  // The sized rectangle and the scroll content below must be the same one: SyncSize sets its
  // height, and ScrollWithAxis reads that height to learn how far the text can move.
  size->Rect = textBox->rectTransform();
  scroll->SetContent(textBox->rectTransform());
  popup->ScrollView = scroll;
  popup->PolicyText = size;

  // The view above ends 440 - 30 - 250 = 160 units over the panel's bottom edge. A button 90 high,
  // centred at 84, reaches up to 129, so the two do not touch.
  engine::Button* close = MakeButton("CloseButton", panel->transform(), false, {0.5f, 0}, {0, 84},
                                     {280, 90}, "Popup/Ok");
  const engine::Ref<PopupPolicy> self(popup);
  // Both listeners hold Refs and test them, so a click that arrives after the popup is gone does
  // nothing.
  const engine::Ref<ButtonBase> base(close->GetComponent<ButtonBase>());
  close->onClick.AddPersistentListener([base] {
    if (base) base->PlayButtonClose();
  });
  close->onClick.AddPersistentListener([self] {
    if (self) self->Close();
  });
  // With no neighbours the selection cannot leave the button, and the remote's up and down keys
  // are free to scroll the text.
  close->SetNavigation(engine::Navigation{engine::Navigation::Mode::None});
  close->gameObject()->AddComponent<EventSystemDefaultSelector>();
  // The base popup is told of the button twice, as its close button and as the only entry of its
  // button list.
  popup->CloseButton = close;
  popup->ButtonList = {close};
  return root;
}

// Builds the privacy panel and wires it to a ConsentSetting on its root. The switch and the two
// buttons call ChangeConsent, ShowPolicy and DeleteData through one shared Ref. PolicyPanel is
// left unset, so ShowPolicy uses the policy popup unless a screen fills that field in.
GameObject* BuildPrivacy(Transform* parent) {
  GameObject* root = Kit::Rect("PrivacySettings", parent, {0.5f, 0.5f}, {0, 0}, PRIVACY_PANEL);
  // Built inactive, so the panel first shows the answer once it is wired.
  root->SetActive(false);
  auto* setting = root->AddComponent<ConsentSetting>();
  AddPanel(Kit::Stretched("Background", root->transform()));
  AddTitle(root->transform(), "Privacy/Title");
  Transform* panel = root->transform();

  // Label and note hang from the top left corner with their pivot at mid-left, so both texts start
  // 90 units in from the edge.
  GameObject* label = Kit::Rect("ConsentLabel", panel, {0, 1}, {90, -200}, {700, 96}, {0, 0.5f});
  AddPhrase(label, "Privacy/ShareData", LABEL_SIZE, true, TITLE_COLOR,
            engine::TextAnchor::MiddleLeft);
  GameObject* note = Kit::Rect("ConsentNote", panel, {0, 1}, {90, -270}, {700, 50}, {0, 0.5f});
  AddPhrase(note, "Privacy/ShareDataNote", NOTE_SIZE, false, NOTE_COLOR,
            engine::TextAnchor::MiddleLeft);

  GameObject* toggleGo =
      Kit::Rect("ConsentToggle", panel, {1, 1}, {-90 - TOGGLE.x / 2, -220}, TOGGLE);
  // The faces draw the switch; this transparent image takes the taps.
  auto* hit = toggleGo->AddComponent<engine::Image>();
  // The switch sits at -90 - 220 / 2 = -200 from the right edge; with a centred pivot that leaves
  // the same 90 units there as the label has on the left.
  hit->SetColor(Theme::CLEAR);
  auto* toggleButton = toggleGo->AddComponent<engine::Button>();
  toggleButton->SetTargetGraphic(hit);
  // The target graphic is transparent, so a colour or sprite change on it would only cover the
  // faces.
  toggleButton->SetTransition(engine::Transition::None);
  toggleGo->AddComponent<ButtonBase>();
  auto* toggle = toggleGo->AddComponent<ToggleObject>();
  toggle->ActiveObject = MakeToggleFace("On", toggleGo->transform(), true, "Privacy/On");
  toggle->DisabledObject = MakeToggleFace("Off", toggleGo->transform(), false, "Privacy/Off");
  // Comes after both faces are assigned, so that there is something to switch. Off is also what
  // StoredConsent() gives for a player never asked.
  toggle->SetActive(false);
  setting->ConsentToggle = toggle;
  const engine::Ref<ConsentSetting> self(setting);
  toggleButton->onClick.AddPersistentListener([self] {
    if (self) self->ChangeConsent();
  });
  toggleGo->AddComponent<EventSystemDefaultSelector>();

  // What the two buttons below it are for, in a line.
  GameObject* policyNote =
      Kit::Rect("PolicyNote", panel, {0.5f, 0}, {0, 240}, {PRIVACY_PANEL.x - 180, 60});
  // The line is 1120 - 180 = 940 wide, which keeps the 90 unit margin on each side.
  AddPhrase(policyNote, "Privacy/PolicyNote", NOTE_SIZE + 2, false, BODY_COLOR);

  // The pair is placed evenly about the middle: centres at -195 and 195, each 330 wide, which
  // leaves a gap of 60 between them.
  engine::Button* policy = MakeButton("PolicyButton", panel, false, {0.5f, 0},
                                      {-BUTTON.x / 2 - 30, 110}, BUTTON, "Privacy/Policy");
  policy->onClick.AddPersistentListener([self] {
    if (self) self->ShowPolicy();
  });
  engine::Button* data = MakeButton("PersonalDataButton", panel, false, {0.5f, 0},
                                    {BUTTON.x / 2 + 30, 110}, BUTTON, "Privacy/PersonalData");
  data->onClick.AddPersistentListener([self] {
    if (self) self->DeleteData();
  });

  using engine::Navigation;
  // The arguments are the neighbours above, below, left and right. Down from the switch leads to
  // the policy button, the two buttons lead to each other sideways, and up from either returns to
  // the switch. A control added to the panel has to be linked in here, or the remote cannot reach
  // it.
  toggleButton->SetNavigation(Navigation::ExplicitNavigation(nullptr, policy, nullptr, nullptr));
  policy->SetNavigation(Navigation::ExplicitNavigation(toggleButton, nullptr, nullptr, data));
  data->SetNavigation(Navigation::ExplicitNavigation(toggleButton, nullptr, policy, nullptr));
  return root;
}

}  // namespace

// Registering only stores the builders under their paths; nothing is built until a path is
// instantiated.
void RegisterPrivacyPrefabs() {
  engine::Resources::RegisterPrefab(POLICY_PATH, BuildPolicy);
  engine::Resources::RegisterPrefab(PRIVACY_PATH, BuildPrivacy);
}

GameObject* AddPrivacyControls(Transform* parent) {
  GameObject* panel = engine::Resources::Instantiate(PRIVACY_PATH, parent);
  if (!panel) return nullptr;
  // The builder leaves the panel inactive, so this call both draws the stored answer and makes the
  // panel visible.
  if (auto* setting = panel->GetComponent<ConsentSetting>()) setting->Show();
  return panel;
}

// Returns the shared popup, building it under the popup canvas on first use. If the old one was
// destroyed, its Ref reads as null and a new one is built. Without a canvas the result is null and
// nothing is remembered, so a later call tries again; callers must test for null, as ShowPolicy
// does.
PopupPolicy* PolicyPopup() {
  static engine::Ref<PopupPolicy> built;
  if (PopupPolicy* existing = built.get()) return existing;
  Manager* hub = Manager::GetInstance();
  GameObject* canvas = hub && hub->Popup ? hub->Popup->canvas() : nullptr;
  if (!canvas) return nullptr;
  GameObject* go = engine::Resources::Instantiate(POLICY_PATH, canvas->transform());
  built = go ? go->GetComponent<PopupPolicy>() : nullptr;
  return built.get();
}

}  // namespace Velmo
