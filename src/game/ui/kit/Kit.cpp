/*
 * Builds the game's interface pieces in code, from bare rectangles up to whole buttons and one
 * complete screen. The larger builders are stacked on the smaller ones: a button is a rectangle, a
 * picture, a click sound and a caption, and a caption is a fitted text filled from a phrase. Art
 * passes through one lookup that reports unusable sprites as null, so builders can switch to a
 * flat colour. Nothing is kept here between calls; callers get the new object or component and
 * adjust it further.
 */
#include "game/ui/kit/Kit.h"

#include "engine/io/Resources.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasScaler.h"
#include "engine/render/Font.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/ui/Button.h"
#include "game/ui/kit/Theme.h"
#include "game/ui/navigation/ButtonBase.h"
#include "game/ui/popup/Phrase.h"

namespace {

// The title in the game's first language, for when the phrases did not load.
constexpr const char* CONTENT_ERROR_TITLE = "THE GAME DATA COULD NOT BE READ";

}  // namespace

namespace Velmo::Kit {

using namespace Theme;

// Null covers an empty path, a failed load and the engine's placeholder sprite alike. Callers test
// for null to pick their fallback, so letting a placeholder through would show it in place of the
// flat colour.
std::shared_ptr<engine::Sprite> Art(const std::string& path) {
  if (path.empty()) return nullptr;
  auto sprite = engine::Resources::Load<engine::Sprite>("Sprite/" + path);
  if (!sprite || sprite->isPlaceholder()) return nullptr;
  return sprite;
}

engine::GameObject* OverlayCanvas(const std::string& name, engine::Transform* parent,
                                  int sortingOrder) {
  engine::GameObject* go = engine::GameObject::CreateUI(name, parent);
  auto* canvas = go->AddComponent<engine::Canvas>();
  canvas->SetRenderMode(engine::RenderMode::ScreenSpaceOverlay);
  canvas->SetSortingOrder(sortingOrder);
  auto* scaler = go->AddComponent<engine::CanvasScaler>();
  scaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({1920, 1080});
  // Landscape screens differ in width. On the wide ones (16:9 and beyond)
  // this matches the height, so text keeps its design size; on a tablet's
  // narrower 4:3 or 16:10 it matches the width instead, so nothing placed
  // near the sides falls off the screen.
  scaler->SetScreenMatchMode(engine::CanvasScaler::ScreenMatchMode::Expand);
  return go;
}

// Both anchors are the same point, which makes the size delta the actual size and the position an
// offset from that point to the pivot. With different anchors the size would also depend on the
// parent.
engine::GameObject* Rect(const std::string& name, engine::Transform* parent, engine::Vec2 anchor,
                         engine::Vec2 position, engine::Vec2 size, engine::Vec2 pivot) {
  engine::GameObject* go = engine::GameObject::CreateUI(name, parent);
  engine::RectTransform* rect = go->rectTransform();
  rect->SetAnchors(anchor, anchor);
  rect->SetPivot(pivot);
  rect->SetAnchoredPosition(position);
  rect->SetSizeDelta(size);
  return go;
}

engine::GameObject* Stretched(const std::string& name, engine::Transform* parent) {
  engine::GameObject* go = engine::GameObject::CreateUI(name, parent);
  go->rectTransform()->StretchToParent();
  return go;
}

// The fallback colour is applied only without art; a loaded sprite keeps the image's own colour
// and is not tinted. An empty art name is a plain way to ask for a flat panel.
engine::Image* Picture(engine::GameObject* go, const std::string& art, engine::Color fallback,
                       bool sliced) {
  auto* image = go->AddComponent<engine::Image>();
  if (auto sprite = Art(art)) {
    image->SetSprite(std::move(sprite));
    if (sliced) image->SetType(engine::Image::Type::Sliced);
  } else {
    image->SetColor(fallback);
  }
  // Pictures let taps through to what lies behind them; a caller that wants taps turns this back
  // on, as ClothButton does.
  image->SetRaycastTarget(false);
  return image;
}

engine::Text* Text(engine::GameObject* go, int size, engine::Color color, bool bold,
                   engine::TextAnchor alignment) {
  auto* text = go->AddComponent<engine::Text>();
  if (auto font =
          engine::Resources::Load<engine::Font>(bold ? "Font/Carlito-Bold" : "Font/Calibri"))
    text->SetFont(std::move(font));
  text->SetFontSize(size);
  text->SetAlignment(alignment);
  text->SetColor(color);
  text->SetRaycastTarget(false);
  return text;
}

// Best fit picks a size between the two limits, so a long translation shrinks down to minSize and
// a short one never grows past size.
engine::Text* FittedText(engine::GameObject* go, int size, int minSize, engine::Color color,
                         bool bold) {
  engine::Text* text = Text(go, size, color, bold);
  text->SetResizeTextForBestFit(true);
  text->SetResizeTextMinSize(minSize);
  text->SetResizeTextMaxSize(size);
  return text;
}

engine::Text* VerbatimLabel(engine::GameObject* go, std::string text, int size, engine::Color color,
                            bool bold) {
  // The lower limit is capped at the requested size; otherwise a very small label would have a
  // minimum above its maximum.
  engine::Text* label = FittedText(go, size, std::min(size, SMALL_SIZE - 2), color, bold);
  label->SetText(std::move(text));
  return label;
}

// The phrase is looked up once, here, and the label keeps that text until someone sets another.
engine::Text* Label(engine::GameObject* go, std::string_view phrase, int size, engine::Color color,
                    bool bold) {
  return VerbatimLabel(go, Phrase::Get(phrase), size, color, bold);
}

engine::Button* ClothButton(const std::string& name, engine::Transform* parent, engine::Vec2 anchor,
                            engine::Vec2 position, engine::Vec2 size, const std::string& art,
                            std::string_view phrase, float captionInset, bool red,
                            std::function<void()> onClick) {
  engine::GameObject* go = Rect(name, parent, anchor, position, size);
  // When the requested art is unusable the button takes the shared red or grey look, and the state
  // sprites below follow the same name.
  const std::string look = Art(art) ? art : (red ? "ui/PopupButtonRed" : "ui/PopupButtonGrey");
  engine::Image* image = Picture(go, look, red ? BLOOD : CLOTH);
  image->SetRaycastTarget(true);
  auto* button = go->AddComponent<engine::Button>();
  button->SetTargetGraphic(image);
  // If the shared look is missing too, the button is a flat colour and has no sprites to swap.
  if (Art(look)) {
    button->SetTransition(engine::Transition::SpriteSwap);
    engine::SpriteState states;
    states.highlightedSprite = Art(look + "Selected");
    states.selectedSprite = states.highlightedSprite;
    states.pressedSprite = Art(look + "Pressed");
    button->SetSpriteState(states);
  }
  auto* base = go->AddComponent<ButtonBase>();
  engine::Ref<ButtonBase> sound(base);
  button->onClick.AddPersistentListener([sound] {
    if (sound) sound->PlayButtonClick();
  });
  if (onClick) button->onClick.AddPersistentListener(std::move(onClick));
  if (!phrase.empty()) {
    // The inset belongs to the requested art, so it is dropped with the shared look. An inset of
    // 80 makes the caption 80 narrower and moves its centre 40 right: the left edge moves in by 80
    // and the right edge stays.
    const float inset = look == art ? captionInset : 0;
    engine::GameObject* caption = Stretched("Caption", go->transform());
    caption->rectTransform()->SetSizeDelta({-inset, 0});
    caption->rectTransform()->SetAnchoredPosition({inset / 2, 0});
    Label(caption, phrase, BODY_SIZE + 6, BONE);
  }
  return button;
}

// Replaces the inset set at creation, and does nothing for a null button or one built without a
// phrase. With left 100 and right 20 the caption is 120 narrower and its centre moves 40 right,
// leaving exactly those margins.
void CaptionBetween(engine::Button* button, float left, float right) {
  engine::Transform* caption = button ? button->transform()->Find("Caption") : nullptr;
  if (!caption) return;
  auto* rect = static_cast<engine::RectTransform*>(caption);
  rect->SetSizeDelta({-(left + right), 0});
  rect->SetAnchoredPosition({(left - right) / 2, 0});
}

engine::GameObject* WorldPicture(const std::string& name, engine::Transform* parent,
                                 const std::string& art, engine::Vec2 size, engine::Color fallback,
                                 int sortingOrder) {
  engine::GameObject* go = engine::GameObject::Create(name, parent);
  auto* renderer = go->AddComponent<engine::SpriteRenderer>();
  auto sprite = Art(art);
  if (sprite) {
    // Scales each axis on its own, so the art's proportions are not kept: a sprite 2 by 1 units
    // asked to be 3 by 3 gets scale 1.5 by 3. The check below avoids dividing by zero.
    const engine::Vec2 native = sprite->nativeSize() / sprite->pixelsPerUnit();
    if (native.x > 0 && native.y > 0)
      go->transform()->SetLocalScale({size.x / native.x, size.y / native.y, 1});
  } else {
    // The scale is left alone here, so the solid sprite carries the size itself: 3 by 2 becomes
    // 300 by 200.
    sprite = engine::Sprite::CreateSolid(name, size * 100.0f);
    renderer->SetColor(fallback);
  }
  renderer->SetSprite(std::move(sprite));
  renderer->SetSortingOrder(sortingOrder);
  return go;
}

// Must work when game data failed to load, so the title has a built-in text for an empty phrase
// and the background needs no art. The canvas has no parent, and the error is shown word for word.
engine::GameObject* BuildContentErrorScreen(const std::string& error, int sortingOrder) {
  engine::GameObject* canvas = OverlayCanvas("ContentErrorCanvas", nullptr, sortingOrder);
  engine::Transform* t = canvas->transform();
  Picture(Stretched("Background", t), "", SOOT);
  engine::GameObject* title = Rect("Title", t, {0.5f, 0.5f}, {0, 120}, {1500, 100});
  const std::string& phrase = Phrase::Get("Error/ContentTitle");
  VerbatimLabel(title, phrase.empty() ? std::string(CONTENT_ERROR_TITLE) : phrase, HEADING_SIZE,
                BONE);
  engine::GameObject* message = Rect("Message", t, {0.5f, 0.5f}, {0, -40}, {1600, 220});
  VerbatimLabel(message, error, BODY_SIZE, DIM_BONE, false);
  return canvas;
}

}  // namespace Velmo::Kit
