/*
 * Builds the overlay that the advertisement, list and rating screens share, and supplies the
 * helpers that fill it. Open creates one root object carrying the canvas, the event system and the
 * back-key handler; callers then add children under root(), select a control and set the back
 * action. Close detaches the back action at once and lets the objects be destroyed later. The
 * screen holds only references to the root and the handler, and both are null while it is closed.
 */
#include "engine/services/screen/ServiceScreen.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasScaler.h"
#include "engine/render/Image.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"

namespace engine::services {
namespace {

const Color CAPTION_COLOR{0.08f, 0.07f, 0.09f, 1.0f};

// The selected control must stand out from across the room: a warm highlight against dimmed
// neighbours, since on a television the selection is all the player has to go by.
ColorBlock ButtonColors() {
  ColorBlock colors;
  colors.normalColor = {0.62f, 0.60f, 0.57f, 1.0f};
  colors.highlightedColor = {0.80f, 0.78f, 0.74f, 1.0f};
  colors.selectedColor = {1.0f, 0.84f, 0.52f, 1.0f};
  colors.pressedColor = {0.86f, 0.66f, 0.36f, 1.0f};
  colors.disabledColor = {0.30f, 0.29f, 0.28f, 1.0f};
  return colors;
}

}  // namespace

void BackKeyHandler::OnCancel(BaseEventData&) {
  TakeBackKey();
}

void BackKeyHandler::Update() {
  TakeBackKey();
}

// Reached from both OnCancel and Update. The key is marked used before the handler runs, so the
// same press is not left for others to act on.
void BackKeyHandler::TakeBackKey() {
  if (onBack && Input::backKeyDown()) {
    Input::UseBackKey();
    // A copy, because the handler usually closes the screen, and Close clears onBack while the
    // call is still running.
    auto handler = onBack;
    handler();
  }
}

bool ServiceScreen::Open(const std::string& name, Color backdrop) {
  // The previous overlay goes even if the check below then fails.
  Close();
  if (!Engine::HasCurrent()) {
    Log::Warning("{} cannot be shown: there is no engine running", name);
    return false;
  }
  GameObject* root = GameObject::CreateUI(name);
  DontDestroyOnLoad(root);
  auto* canvas = root->AddComponent<Canvas>();
  canvas->SetRenderMode(RenderMode::ScreenSpaceOverlay);
  canvas->SetSortingOrder(SORTING_ORDER);
  auto* scaler = root->AddComponent<CanvasScaler>();
  scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({1920, 1080});
  // Halfway between fitting the width and fitting the height, so screens that aren't 16:9 scale by
  // a compromise of the two.
  scaler->SetMatchWidthOrHeight(0.5f);
  // The backdrop is a raycast target, so no press reaches the game underneath.
  GameObject* back = AddRect("Backdrop", root->transform(), {0, 0}, {1, 1});
  back->AddComponent<Image>()->SetColor(backdrop);
  root->AddComponent<EventSystem>();
  _backKey = root->AddComponent<BackKeyHandler>();
  _root = root;
  return true;
}

void ServiceScreen::Close() {
  // The handler object lives until the deferred destruction, so its callback is cleared now to
  // keep a late back press from reaching a closed screen.
  if (BackKeyHandler* handler = _backKey.get()) handler->onBack = nullptr;
  // Destroyed at the end of the frame phase, not switched off here: Close runs from inside the
  // overlay's own button handlers, while its event system is still dispatching.
  if (GameObject* root = _root.get()) Destroy(root);
  // Cleared now, so IsOpen turns false and root() null before the objects are actually destroyed.
  _root = nullptr;
  _backKey = nullptr;
}

bool ServiceScreen::IsOpen() const {
  return _root.get() != nullptr;
}

Transform* ServiceScreen::root() const {
  GameObject* root = _root.get();
  return root ? root->transform() : nullptr;
}

GameObject* ServiceScreen::AddRect(const std::string& name, Transform* parent, Vec2 anchorMin,
                                   Vec2 anchorMax) {
  GameObject* go = GameObject::CreateUI(name, parent);
  RectTransform* rect = go->rectTransform();
  rect->SetAnchors(anchorMin, anchorMax);
  rect->SetPivot({0.5f, 0.5f});
  // Zero offset and zero size delta make the rectangle match its anchors exactly. Anchors from
  // 0.25 to 0.75 across a 1920-unit parent give 480 to 1440.
  rect->SetAnchoredPosition({0, 0});
  rect->SetSizeDelta({0, 0});
  return go;
}

Text* ServiceScreen::AddText(const std::string& name, Transform* parent, Vec2 anchorMin,
                             Vec2 anchorMax, const std::string& text, int fontSize,
                             TextAnchor alignment, Color color) {
  auto* label = AddRect(name, parent, anchorMin, anchorMax)->AddComponent<Text>();
  label->SetText(text);
  label->SetFontSize(fontSize);
  label->SetAlignment(alignment);
  label->SetColor(color);
  // Names and titles are shown as written, so tags in them appear as plain characters.
  label->SetSupportRichText(false);
  // Labels let pointer presses through, so a caption does not cover its own button.
  label->SetRaycastTarget(false);
  return label;
}

Button* ServiceScreen::AddButton(const std::string& name, Transform* parent, Vec2 anchorMin,
                                 Vec2 anchorMax, const std::string& caption, int fontSize,
                                 std::function<void()> onClick) {
  GameObject* go = AddRect(name, parent, anchorMin, anchorMax);
  go->AddComponent<Image>();
  auto* button = go->AddComponent<Button>();
  button->SetColors(ButtonColors());
  button->onClick.AddPersistentListener(std::move(onClick));
  // The caption is a child filling the whole button, and CaptionOf relies on finding it there.
  AddText("Caption", go->transform(), {0, 0}, {1, 1}, caption, fontSize, TextAnchor::MiddleCenter,
          CAPTION_COLOR);
  return button;
}

Text* ServiceScreen::CaptionOf(Button* button) {
  return button ? button->GetComponentInChildren<Text>() : nullptr;
}

void ServiceScreen::Select(Button* button) {
  GameObject* root = _root.get();
  // Does nothing when the overlay is closed or the button is null.
  if (!root || !button) return;
  // Uses the event system on this overlay's root, not one belonging to the game.
  if (auto* events = root->GetComponent<EventSystem>())
    events->SetSelectedGameObject(button->gameObject());
}

void ServiceScreen::OnBackKey(std::function<void()> onBack) {
  // The handler exists only between Open and Close, so call this after Open; at other times the
  // callback is dropped.
  if (BackKeyHandler* handler = _backKey.get()) handler->onBack = std::move(onBack);
}

std::string ServiceScreen::Phrase(std::string_view key, std::string_view fallback) {
  if (Engine::HasCurrent()) {
    if (auto* table = FindObjectOfType<Localization>()) {
      const std::string& text = table->Get(key);
      // An empty entry counts as missing, so a blank translation shows the fallback, not an empty
      // label.
      if (!text.empty()) return text;
    }
  }
  return std::string(fallback);
}

}  // namespace engine::services
