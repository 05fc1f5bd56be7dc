#include "game/shell/SceneLoadingPrefabs.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/io/Resources.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Font.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "game/core/Const.h"
#include "game/shell/SceneLoading.h"
#include "game/shell/StartupArt.h"
#include "game/ui/kit/Kit.h"
#include "game/ui/motion/RotateInfinite.h"

#include <string>

namespace Velmo {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;

const Color CAPTION_COLOR = Theme::BONE;
const Color PERCENT_COLOR = Theme::STITCH;
const Color DIM_COLOR = Theme::NEAR_BLACK;

// Above every scene's canvases (its popups too: they wait under it until it
// lifts), below the hub's popups, so a question asked during the start-up
// shows over the loading screen. The busy overlays lie over it too.
constexpr int LOADING_SORTING_ORDER = Theme::Order::LOADING;
constexpr int FRONT_SORTING_ORDER = Theme::Order::LOADING_FRONT;
constexpr int BACK_SORTING_ORDER = Theme::Order::LOADING_BACK;

constexpr int CAPTION_SIZE = 44;
constexpr int PERCENT_SIZE = 36;
constexpr engine::Vec2 BAR_BOX{1200, 110};
constexpr engine::Vec2 MARK_BOX{560, 340};
constexpr float SPINNER_DEGREES_PER_SECOND = 220;

constexpr const char* CONTROLLER = "Anim/startup/SceneLoading";

engine::Text* AddText(GameObject* go, int size, bool bold, Color color) {
  return Kit::Text(go, size, color, bold);
}

engine::Image* AddArt(GameObject* go, std::string_view folder, std::string_view name) {
  auto* image = go->AddComponent<engine::Image>();
  image->SetSprite(StartupArt::Load(folder, name));
  image->SetRaycastTarget(false);
  return image;
}

void AddSpinner(GameObject* go) {
  AddArt(go, "startup", "LoadingSpinner");
  auto* spin = go->AddComponent<RotateInfinite>();
  spin->Type = RotateInfinite::Direction::Z;
  spin->Speed = SPINNER_DEGREES_PER_SECOND;
}

GameObject* BuildSceneLoading(Transform* parent) {
  GameObject* root = Kit::OverlayCanvas("SceneLoading", parent, LOADING_SORTING_ORDER);
  // The loading screen takes every tap while it is up.
  root->AddComponent<engine::CanvasGroup>();
  auto* loading = root->AddComponent<SceneLoading>();
  auto* animator = root->AddComponent<engine::Animator>(
      engine::Resources::Load<engine::AnimatorController>(CONTROLLER));
  loading->Animator = animator;

  GameObject* background = Kit::Stretched("Background", root->transform());
  AddArt(background, "screens", "LoadingBackground")->SetRaycastTarget(true);

  // The game's mark above the bar, breathing slowly while the screen is up.
  GameObject* mark = Kit::Rect("Mark", root->transform(), {0.5f, 0.5f}, {0, 120}, MARK_BOX);
  engine::Image* markImage = AddArt(mark, "splash", "GrimsewMark");
  mark->rectTransform()->SetSizeDelta(StartupArt::FitIn(markImage->sprite().get(), MARK_BOX));

  GameObject* caption =
      Kit::Rect("Caption", root->transform(), {0.5f, 0.5f}, {0, -140}, {1200, 70});
  loading->CaptionText = AddText(caption, CAPTION_SIZE, true, CAPTION_COLOR);
  loading->CaptionPhrase = "Loading/Caption";

  // The frame and its fill at their design sizes, the fill centred in the
  // frame's channel.
  GameObject* bar = Kit::Rect("Bar", root->transform(), {0.5f, 0.5f}, {0, -250}, BAR_BOX);
  engine::Image* frameImage = AddArt(bar, "screens", "LoadingBarFrame");
  bar->rectTransform()->SetSizeDelta(StartupArt::FitIn(frameImage->sprite().get(), BAR_BOX));
  GameObject* fill = Kit::Rect("Fill", bar->transform(), {0.5f, 0.5f}, {0, 0}, BAR_BOX);
  engine::Image* fillImage = AddArt(fill, "screens", "LoadingBarFill");
  fill->rectTransform()->SetSizeDelta(StartupArt::FitIn(fillImage->sprite().get(), BAR_BOX));
  fillImage->SetType(engine::Image::Type::Filled);
  fillImage->SetFillMethod(engine::Image::FillMethod::Horizontal);
  fillImage->SetFillOrigin(0);
  fillImage->SetFillAmount(0);
  loading->Slider = fillImage;

  GameObject* percent = Kit::Rect("Percent", root->transform(), {0.5f, 0.5f}, {0, -345}, {400, 56});
  loading->ProgressText = AddText(percent, PERCENT_SIZE, false, PERCENT_COLOR);
  loading->ProgressText->SetText(SceneLoading::FormatPercent(0));

  root->SetActive(false);
  return root;
}

GameObject* BuildFrontLoading(Transform* parent) {
  GameObject* root = Kit::OverlayCanvas("FrontLoading", parent, FRONT_SORTING_ORDER);
  GameObject* dim = Kit::Stretched("Dim", root->transform());
  // It stops taps while a request or an advertisement is on its way.
  dim->AddComponent<engine::Image>()->SetColor(DIM_COLOR.WithAlpha(0.55f));
  AddSpinner(Kit::Rect("Spinner", root->transform(), {0.5f, 0.5f}, {0, 0}, {140, 140}));
  root->SetActive(false);
  return root;
}

GameObject* BuildBackLoading(Transform* parent) {
  GameObject* root = Kit::OverlayCanvas("BackLoading", parent, BACK_SORTING_ORDER);
  // A small mark inside the television's safe area; it takes no taps.
  AddSpinner(Kit::Rect("Spinner", root->transform(), {1, 0}, {-170, 150}, {84, 84}));
  root->SetActive(false);
  return root;
}

}  // namespace

void RegisterLoadingPrefabs() {
  engine::Resources::RegisterPrefab(std::string(Const::RESLOC_LOADING_SCENE), BuildSceneLoading);
  engine::Resources::RegisterPrefab(std::string(Const::RESLOC_LOADING_FRONT), BuildFrontLoading);
  engine::Resources::RegisterPrefab(std::string(Const::RESLOC_LOADING_BACK), BuildBackLoading);
}

}  // namespace Velmo
