/*
 * Builds and tears down one full-screen overlay, and supplies the static helpers with which a view
 * fills it. Open creates the root with its canvas, scaler, backdrop, event system and back key
 * handler. The view then adds rectangles, texts, pictures and buttons under root(), and sets the
 * selection and the back key action, both of which need an open screen. The helpers take pictures,
 * fonts and colours from one look shared by all screens, read at the moment they build. Close
 * drops the references at once, while the objects themselves go a little later.
 */
#include "engine/services/screen/ServiceScreen.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/io/Resources.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasScaler.h"
#include "engine/render/Font.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"

#include <algorithm>

namespace engine::services {
namespace {

// The caption on the plain light box drawn when the look has no button picture.
const Color PLAIN_CAPTION_COLOR{0.08f, 0.07f, 0.09f, 1.0f};

// Created on first use, so a screen opened before any SetLook gets the default colours and empty
// paths.
ServiceScreenLook& CurrentLook() {
  static ServiceScreenLook look;
  return look;
}

// The selected control must stand out from across the room: a warm highlight against dimmed
// neighbours, since on a television the selection is all the player has to go by.
ColorBlock PlainButtonColors(const ServiceScreenLook& look) {
  ColorBlock colors;
  colors.normalColor = {0.62f, 0.60f, 0.57f, 1.0f};
  colors.highlightedColor = {0.80f, 0.78f, 0.74f, 1.0f};
  colors.selectedColor = look.SelectedColor;
  // The selected colour darkened by a fifth: the default 0.94, 0.71, 0.35 becomes about 0.75,
  // 0.57, 0.28, with alpha unchanged.
  colors.pressedColor = look.SelectedColor * Color{0.8f, 0.8f, 0.8f, 1.0f};
  colors.disabledColor = {0.30f, 0.29f, 0.28f, 1.0f};
  return colors;
}

std::shared_ptr<Font> FontOf(bool bold) {
  const ServiceScreenLook& look = CurrentLook();
  // Bold text falls back to the regular font when the look names no bold one. With both paths
  // empty the result is null and AddText leaves the label's own font in place.
  const std::string& path = bold && !look.BoldFont.empty() ? look.BoldFont : look.Font;
  return path.empty() ? nullptr : Resources::Load<Font>(path);
}

}  // namespace

void ServiceScreen::SetLook(ServiceScreenLook look) {
  CurrentLook() = std::move(look);
}

const ServiceScreenLook& ServiceScreen::Look() {
  return CurrentLook();
}

std::shared_ptr<Sprite> ServiceScreen::Picture(const std::string& path) {
  if (path.empty()) return nullptr;
  auto sprite = Resources::Load<Sprite>(path);
  // A placeholder counts as not loaded, so callers draw their plain fallback instead of it.
  if (!sprite || sprite->isPlaceholder()) return nullptr;
  return sprite;
}

void BackKeyHandler::OnCancel(BaseEventData&) {
  TakeBackKey();
}

// Runs as well as OnCancel; whichever comes first uses up the key, so one press gives one call.
void BackKeyHandler::Update() {
  TakeBackKey();
}

void BackKeyHandler::TakeBackKey() {
  if (onBack && Input::backKeyDown()) {
    Input::UseBackKey();
    // The handler runs from a copy because it may close the screen, and Close clears onBack, which
    // would destroy the function while it is still executing.
    auto handler = onBack;
    handler();
  }
}

bool ServiceScreen::Open(const std::string& name, Color backdrop) {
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
  // Wider screens gain width and keep the text at its design size; narrower ones (a tablet's
  // 4:3) scale down to the width, so nothing near the sides falls off.
  scaler->SetScreenMatchMode(CanvasScaler::ScreenMatchMode::Expand);
  // The backdrop is a raycast target, so no press reaches the game underneath.
  GameObject* back = AddRect("Backdrop", root->transform(), {0, 0}, {1, 1});
  back->AddComponent<Image>()->SetColor(backdrop);
  root->AddComponent<EventSystem>();
  _backKey = root->AddComponent<BackKeyHandler>();
  _root = root;
  return true;
}

void ServiceScreen::Close() {
  // The component lives on until the root is destroyed, so its handler is cleared now; otherwise a
  // back key in between could still call into a closed view.
  if (BackKeyHandler* handler = _backKey.get()) handler->onBack = nullptr;
  // Destroyed at the end of the frame phase, not switched off here: Close runs from inside the
  // overlay's own button handlers, while its event system is still dispatching.
  if (GameObject* root = _root.get()) Destroy(root);
  // Clearing the references here makes IsOpen false immediately and lets Open build a new root in
  // the same frame.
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
  // With the anchors apart and a zero size delta, the rectangle is exactly the anchored part of
  // the parent and follows its size. Anchors {0.25, 0.28} to {0.75, 0.72} on 1920 by 1080 give 960
  // by 475.2 units.
  rect->SetAnchors(anchorMin, anchorMax);
  rect->SetPivot({0.5f, 0.5f});
  rect->SetAnchoredPosition({0, 0});
  rect->SetSizeDelta({0, 0});
  return go;
}

GameObject* ServiceScreen::Place(const std::string& name, Transform* parent, Vec2 anchor,
                                 Vec2 pivot, Vec2 position, Vec2 size) {
  GameObject* go = GameObject::CreateUI(name, parent);
  RectTransform* rect = go->rectTransform();
  // Both anchors on one point make the size delta the actual size. Anchor and pivot {1, 1} with
  // position {-96, -54} put the object's top right corner 5 % in from both edges of a 1920 by 1080
  // parent.
  rect->SetAnchors(anchor, anchor);
  rect->SetPivot(pivot);
  rect->SetAnchoredPosition(position);
  rect->SetSizeDelta(size);
  return go;
}

Text* ServiceScreen::AddText(const std::string& name, Transform* parent, Vec2 anchorMin,
                             Vec2 anchorMax, const std::string& text, int fontSize,
                             TextAnchor alignment, Color color, bool bold) {
  auto* label = AddRect(name, parent, anchorMin, anchorMax)->AddComponent<Text>();
  if (auto font = FontOf(bold)) label->SetFont(std::move(font));
  label->SetText(text);
  label->SetFontSize(fontSize);
  label->SetResizeTextForBestFit(true);
  // Keeps the minimum from exceeding the maximum: size 44 may shrink to 28, while a requested 20
  // stays at 20.
  label->SetResizeTextMinSize(std::min(fontSize, MIN_TEXT_SIZE));
  label->SetResizeTextMaxSize(fontSize);
  label->SetAlignment(alignment);
  label->SetColor(color);
  label->SetSupportRichText(false);
  // A caption lies over its button, so it must not catch the pointer itself.
  label->SetRaycastTarget(false);
  return label;
}

Image* ServiceScreen::AddPicture(GameObject* go, const std::string& path, Color fallback) {
  auto sprite = Picture(path);
  // No Image is added in this case, so a caller that passes no visible fallback has to expect
  // null.
  if (!sprite && fallback.a <= 0) return nullptr;
  auto* image = go->AddComponent<Image>();
  if (sprite) {
    image->SetSprite(std::move(sprite));
    image->SetPreserveAspect(true);
  } else {
    // The plain colour fills the whole rectangle; only a picture keeps its aspect ratio.
    image->SetColor(fallback);
  }
  image->SetRaycastTarget(false);
  return image;
}

Image* ServiceScreen::AddPanel(GameObject* go) {
  auto* image = go->AddComponent<Image>();
  if (auto sprite = Picture(Look().Panel)) {
    image->SetSprite(std::move(sprite));
    image->SetType(Image::Type::Sliced);
  } else {
    image->SetColor(Look().PanelColor);
  }
  image->SetRaycastTarget(false);
  return image;
}

Button* ServiceScreen::AddButton(const std::string& name, Transform* parent, Vec2 anchorMin,
                                 Vec2 anchorMax, const std::string& caption, int fontSize,
                                 std::function<void()> onClick) {
  const ServiceScreenLook& look = Look();
  GameObject* go = AddRect(name, parent, anchorMin, anchorMax);
  auto* image = go->AddComponent<Image>();
  auto* button = go->AddComponent<Button>();
  button->SetTargetGraphic(image);
  auto normal = Picture(look.Button);
  // Sprite swapping needs both the normal and the selected picture, since without the second the
  // selection would not show. If either is missing, the button becomes a plain box whose states
  // are told apart by tint, with the dark caption colour.
  auto selected = normal ? Picture(look.ButtonSelected) : nullptr;
  Color captionColor = PLAIN_CAPTION_COLOR;
  if (normal && selected) {
    image->SetSprite(std::move(normal));
    button->SetTransition(Transition::SpriteSwap);
    SpriteState states;
    states.highlightedSprite = selected;
    states.selectedSprite = selected;
    // May be null; the pressed picture does not decide whether sprites are used.
    states.pressedSprite = Picture(look.ButtonPressed);
    button->SetSpriteState(states);
    captionColor = look.CaptionColor;
  } else {
    button->SetColors(PlainButtonColors(look));
  }
  // Added as a persistent listener, so RemoveAllListeners on onClick leaves it in place.
  button->onClick.AddPersistentListener(std::move(onClick));
  AddText("Caption", go->transform(), {0.08f, 0.1f}, {0.92f, 0.9f}, caption, fontSize,
          TextAnchor::MiddleCenter, captionColor, true);
  return button;
}

// Finds the label AddButton placed under the button, for changing its text or colour later; null
// for a null button.
Text* ServiceScreen::CaptionOf(Button* button) {
  return button ? button->GetComponentInChildren<Text>() : nullptr;
}

void ServiceScreen::Select(Button* button) {
  GameObject* root = _root.get();
  if (!root || !button) return;
  // Uses the event system on this overlay's own root, so the selection is made here and not in one
  // belonging to the game.
  if (auto* events = root->GetComponent<EventSystem>())
    events->SetSelectedGameObject(button->gameObject());
}

void ServiceScreen::OnBackKey(std::function<void()> onBack) {
  // Replaces any earlier handler. Without an open screen the call does nothing, and Open creates a
  // fresh component with no handler, so set it after each Open.
  if (BackKeyHandler* handler = _backKey.get()) handler->onBack = std::move(onBack);
}

std::string ServiceScreen::Phrase(std::string_view key, std::string_view fallback) {
  if (Engine::HasCurrent()) {
    if (auto* table = FindObjectOfType<Localization>()) {
      const std::string& text = table->Get(key);
      // Get returns empty text for a missing phrase, so a phrase deliberately left empty in the
      // table also yields the fallback. The text is returned as a copy, independent of later table
      // loads.
      if (!text.empty()) return text;
    }
  }
  return std::string(fallback);
}

}  // namespace engine::services
