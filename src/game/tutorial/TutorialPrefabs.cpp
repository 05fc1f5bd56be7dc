#include "game/tutorial/TutorialPrefabs.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/io/Resources.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Font.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Text.h"
#include "engine/ui/Button.h"
#include "game/core/Const.h"
#include "game/tutorial/TutorialArrow.h"
#include "game/tutorial/TutorialBox.h"
#include "game/tutorial/TutorialOverlay.h"
#include "game/ui/kit/Kit.h"

#include <string>

namespace Velmo {
namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Transform;
using engine::Vec2;

// The kit sits above every other canvas, popups included: a step may point
// at anything on screen, and the elements it lifts come onto this canvas.
constexpr int TUTORIAL_SORTING_ORDER = Theme::Order::TUTORIAL;
// The text a player reads: never under 28 at the 1080-pixel design height.
constexpr int TEXT_SIZE = Theme::LABEL_SIZE;
constexpr int MIN_TEXT_SIZE = Theme::MIN_SIZE;
constexpr Vec2 BOX_SIZE{1100, 260};
// The layout places keep the box clear of the outer 5 % of a television.
constexpr float PLACE_MARGIN = 200;
// Lifts the needle a little off the edge it points at.
constexpr Vec2 ARROW_OFFSET{0, 40};
constexpr Vec2 NEEDLE_SIZE{90, 120};

const Color TEXT_COLOR = Theme::BONE;
// Near-black with a little old blood in it, as behind every popup.
const Color DIM_COLOR = Theme::SHADE;

constexpr const char* CONTROLLER = "Anim/popup/Popup";

std::shared_ptr<engine::Sprite> Art(const std::string& name) {
  return engine::Resources::Load<engine::Sprite>("Sprite/tutorial/" + name);
}

RectTransform* MakeRect(const std::string& name, Transform* parent, Vec2 anchor, Vec2 position,
                        Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
  return Kit::Rect(name, parent, anchor, position, size, pivot)->rectTransform();
}

/// A tap catcher: a button that shows no states and that the remote never
/// navigates to.
engine::Button* MakeTapTarget(GameObject* go, engine::Image* image) {
  auto* button = go->AddComponent<engine::Button>();
  button->SetTargetGraphic(image);
  button->SetTransition(engine::Transition::None);
  button->SetNavigation(engine::Navigation{engine::Navigation::Mode::None});
  return button;
}

GameObject* BuildCanvas(Transform* parent) {
  return Kit::OverlayCanvas("TutorialCanvas", parent, TUTORIAL_SORTING_ORDER);
}

GameObject* BuildBox(Transform* parent) {
  GameObject* root = Kit::Stretched("TutorialBox", parent);
  auto* box = root->AddComponent<TutorialBox>();
  auto* animator = root->AddComponent<engine::Animator>(
      engine::Resources::Load<engine::AnimatorController>(CONTROLLER));
  // A step may come while the game is paused.
  animator->SetUpdateMode(engine::Animator::UpdateMode::UnscaledTime);
  box->Animator = animator;

  GameObject* overlay = Kit::Stretched("Overlay", root->transform());
  auto* dim = overlay->AddComponent<engine::Image>();
  dim->SetColor(DIM_COLOR.WithAlpha(0));
  dim->SetRaycastTarget(false);
  overlay->SetActive(false);
  box->Overlay = overlay;

  GameObject* content = Kit::Stretched("Content", root->transform());
  content->AddComponent<engine::CanvasGroup>();
  content->SetActive(false);
  box->Content = content;
  Transform* c = content->transform();

  box->Location[static_cast<size_t>(TutorialBox::Position::Bottom)] =
      MakeRect("LocationBottom", c, {0.5f, 0}, {0, PLACE_MARGIN}, BOX_SIZE);
  box->Location[static_cast<size_t>(TutorialBox::Position::Center)] =
      MakeRect("LocationCenter", c, {0.5f, 0.5f}, {0, 0}, BOX_SIZE);
  box->Location[static_cast<size_t>(TutorialBox::Position::Top)] =
      MakeRect("LocationTop", c, {0.5f, 1}, {0, -PLACE_MARGIN}, BOX_SIZE);

  RectTransform* boxRect = MakeRect("Box", c, {0.5f, 0}, {0, PLACE_MARGIN}, BOX_SIZE);
  auto* panel = boxRect->gameObject()->AddComponent<engine::Image>();
  panel->SetSprite(Art("TutorialBox"));
  panel->SetType(engine::Image::Type::Sliced);
  engine::Ref<TutorialBox> self(box);
  engine::Button* tap = MakeTapTarget(boxRect->gameObject(), panel);
  tap->onClick.AddPersistentListener([self] {
    if (self) self->OnClickBox();
  });
  // On a television the box holds the selection while it waits for OK, and
  // shows it as every selected control does: warmer cloth, a brass rim.
  // Only the selected look: a finger on a phone never lights it.
  if (auto selected = Art("TutorialBoxSelected")) {
    tap->SetTransition(engine::Transition::SpriteSwap);
    engine::SpriteState states;
    states.selectedSprite = selected;
    tap->SetSpriteState(states);
  }
  box->BoxRect = boxRect;

  RectTransform* label =
      MakeRect("Text", boxRect, {0.5f, 0.5f}, {0, 0}, {BOX_SIZE.x - 120, BOX_SIZE.y - 80});
  engine::Text* text =
      Kit::FittedText(label->gameObject(), TEXT_SIZE, MIN_TEXT_SIZE, TEXT_COLOR, false);
  box->Text = text;
  return root;
}

GameObject* BuildArrow(Transform* parent) {
  RectTransform* rect = MakeRect("TutorialArrow", parent, {0.5f, 0.5f}, {0, 0}, NEEDLE_SIZE);
  GameObject* root = rect->gameObject();
  auto* arrow = root->AddComponent<TutorialArrow>();
  arrow->Rect = rect;
  arrow->Offset = ARROW_OFFSET;
  // The needle stands on the arrow's pivot and points down at it; an arrow
  // that points up turns it over.
  RectTransform* needle = MakeRect("Needle", rect, {0.5f, 0.5f}, {0, 0}, NEEDLE_SIZE, {0.5f, 0});
  auto* image = needle->gameObject()->AddComponent<engine::Image>();
  image->SetSprite(Art("TutorialArrow"));
  image->SetPreserveAspect(true);
  image->SetRaycastTarget(false);
  root->SetActive(false);
  return root;
}

GameObject* BuildOverlay(Transform* parent) {
  GameObject* root = Kit::Stretched("TutorialOverlay", parent);
  auto* overlay = root->AddComponent<TutorialOverlay>();
  auto* image = root->AddComponent<engine::Image>();
  image->SetColor(DIM_COLOR.WithAlpha(TutorialOverlay::OPAQUE_ALPHA));
  overlay->Image = image;
  engine::Ref<TutorialOverlay> self(overlay);
  MakeTapTarget(root, image)->onClick.AddPersistentListener([self] {
    if (self) self->OnClickOverlay();
  });
  root->SetActive(false);
  return root;
}

}  // namespace

void RegisterTutorialPrefabs() {
  engine::Resources::RegisterPrefab(std::string(Const::RESLOC_TUTORIAL_CANVAS), BuildCanvas);
  engine::Resources::RegisterPrefab(std::string(Const::RESLOC_TUTORIAL_BOX), BuildBox);
  engine::Resources::RegisterPrefab(std::string(Const::RESLOC_TUTORIAL_ARROW), BuildArrow);
  engine::Resources::RegisterPrefab(std::string(Const::RESLOC_TUTORIAL_OVERLAY), BuildOverlay);
}

}  // namespace Velmo
