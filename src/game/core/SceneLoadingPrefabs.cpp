/*
 * Builds the three loading overlays in code: the full loading screen with its bar, the dimmed busy
 * overlay and the small corner spinner. RegisterLoadingPrefabs ties each builder to a resource
 * key. The builders share the small helpers above them for rectangles, text, art and the spinner,
 * and each returns its root inactive, so whoever instantiates one has to activate it to show it.
 */
#include "game/core/SceneLoadingPrefabs.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/io/Resources.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Font.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "game/core/Const.h"
#include "game/core/SceneLoading.h"
#include "game/core/StartupArt.h"
#include "game/ui/motion/RotateInfinite.h"
#include "game/ui/util/PrefabKit.h"

#include <string>

namespace Velmo {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;

const Color CAPTION_COLOR = Color::FromRGBA8(0xE6, 0xD8, 0xBA);
const Color PERCENT_COLOR = Color::FromRGBA8(0xD9, 0xCD, 0xB4);
// Opaque here; the front overlay lowers the alpha where it uses this colour.
const Color DIM_COLOR = Color::FromRGBA8(0x07, 0x05, 0x04);

// Above every scene's canvases, below the popups (100), so a question asked
// during the start-up shows over the loading screen. The busy overlays lie
// over the loading screen too.
constexpr int LOADING_SORTING_ORDER = 90;
// The order is 90, 95, 96, then 100 for popups, so the corner spinner draws over the front
// overlay's dimming and a popup still covers all three.
constexpr int FRONT_SORTING_ORDER = 95;
constexpr int BACK_SORTING_ORDER = 96;

constexpr int CAPTION_SIZE = 44;
constexpr int PERCENT_SIZE = 36;
constexpr float BAR_WIDTH = 1040;
constexpr float BAR_HEIGHT = 76;
// The fill lies inside the frame's hem.
constexpr float FILL_INSET_X = 14;
constexpr float FILL_INSET_Y = 14;
// At 220 degrees per second a full turn takes about 1.6 seconds.
constexpr float SPINNER_DEGREES_PER_SECOND = 220;

constexpr const char* CONTROLLER = "Anim/startup/SceneLoading";

// Both anchors are the same point, so the size delta is the rectangle's actual size and the
// position is an offset from that point of the parent. With separate anchors the size would
// instead be added to the parent's span.
GameObject* MakeRect(const std::string& name, Transform* parent, Vec2 anchor, Vec2 position,
                     Vec2 size) {
  GameObject* go = GameObject::CreateUI(name, parent);
  go->rectTransform()->SetAnchors(anchor, anchor);
  go->rectTransform()->SetAnchoredPosition(position);
  go->rectTransform()->SetSizeDelta(size);
  return go;
}

engine::Text* AddText(GameObject* go, int size, bool bold, Color color) {
  auto* text = go->AddComponent<engine::Text>();
  // When the font cannot be loaded the text keeps the font it was created with instead of being
  // given null.
  if (auto font =
          engine::Resources::Load<engine::Font>(bold ? "Font/Carlito-Bold" : "Font/Calibri"))
    text->SetFont(std::move(font));
  text->SetFontSize(size);
  text->SetAlignment(engine::TextAnchor::MiddleCenter);
  text->SetColor(color);
  text->SetRaycastTarget(false);
  return text;
}

// Art ignores taps unless the caller turns them on through the returned image, as the loading
// screen's background does.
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
  GameObject* root = PrefabKit::MakeOverlayCanvas("SceneLoading", parent, LOADING_SORTING_ORDER);
  // The loading screen takes every tap while it is up.
  root->AddComponent<engine::CanvasGroup>();
  auto* loading = root->AddComponent<SceneLoading>();
  auto* animator = root->AddComponent<engine::Animator>(
      engine::Resources::Load<engine::AnimatorController>(CONTROLLER));
  loading->Animator = animator;

  // Created before the other children, so it draws behind them; its raycast target is what catches
  // the taps, since the art and texts above it let them through.
  GameObject* background = PrefabKit::MakeStretched("Background", root->transform());
  AddArt(background, "screens", "LoadingBackground")->SetRaycastTarget(true);

  // The game's mark above the bar, breathing slowly while the screen is up.
  AddArt(MakeRect("Mark", root->transform(), {0.5f, 0.5f}, {0, 110}, {320, 320}), "splash",
         "GrimsewMark");

  // Offsets count from the screen's centre, upwards positive. With centred pivots the caption
  // spans -115 to -185, the bar -212 to -288 and the percentage -307 to -363, so a taller row
  // needs its neighbours moved.
  GameObject* caption = MakeRect("Caption", root->transform(), {0.5f, 0.5f}, {0, -150}, {1200, 70});
  loading->CaptionText = AddText(caption, CAPTION_SIZE, true, CAPTION_COLOR);
  loading->CaptionPhrase = "Loading/Caption";

  GameObject* bar =
      MakeRect("Bar", root->transform(), {0.5f, 0.5f}, {0, -250}, {BAR_WIDTH, BAR_HEIGHT});
  AddArt(bar, "screens", "LoadingBarFrame");
  GameObject* fill = GameObject::CreateUI("Fill", bar->transform());
  fill->rectTransform()->StretchToParent();
  // Must follow the stretch: with stretched anchors the size delta is added to the parent's size,
  // so -28 each way leaves 1012 by 48 inside the 1040 by 76 frame.
  fill->rectTransform()->SetSizeDelta({-2 * FILL_INSET_X, -2 * FILL_INSET_Y});
  engine::Image* fillImage = AddArt(fill, "screens", "LoadingBarFill");
  // The fill amount shows only on an image of the Filled type. It uncovers the sprite sideways, so
  // the rectangle keeps its size as progress grows.
  fillImage->SetType(engine::Image::Type::Filled);
  fillImage->SetFillMethod(engine::Image::FillMethod::Horizontal);
  fillImage->SetFillOrigin(0);
  fillImage->SetFillAmount(0);
  loading->Slider = fillImage;

  GameObject* percent = MakeRect("Percent", root->transform(), {0.5f, 0.5f}, {0, -335}, {400, 56});
  loading->ProgressText = AddText(percent, PERCENT_SIZE, false, PERCENT_COLOR);
  // Starts the text at zero to agree with the empty bar until progress is first reported.
  loading->ProgressText->SetText(SceneLoading::FormatPercent(0));

  root->SetActive(false);
  return root;
}

GameObject* BuildFrontLoading(Transform* parent) {
  GameObject* root = PrefabKit::MakeOverlayCanvas("FrontLoading", parent, FRONT_SORTING_ORDER);
  GameObject* dim = PrefabKit::MakeStretched("Dim", root->transform());
  // It stops taps while a request or an advertisement is on its way.
  dim->AddComponent<engine::Image>()->SetColor(DIM_COLOR.WithAlpha(0.55f));
  // Added after the dimming so that it draws on top of it.
  AddSpinner(MakeRect("Spinner", root->transform(), {0.5f, 0.5f}, {0, 0}, {140, 140}));
  root->SetActive(false);
  return root;
}

GameObject* BuildBackLoading(Transform* parent) {
  GameObject* root = PrefabKit::MakeOverlayCanvas("BackLoading", parent, BACK_SORTING_ORDER);
  // A small mark inside the television's safe area; it takes no taps.
  AddSpinner(MakeRect("Spinner", root->transform(), {1, 0}, {-170, 150}, {84, 84}));
  root->SetActive(false);
  return root;
}

}  // namespace

void RegisterLoadingPrefabs() {
  // Passes the builder functions themselves, not finished objects. This has to run before one of
  // these keys is asked for, and the keys must stay the same constants the asking side uses.
  engine::Resources::RegisterPrefab(std::string(Const::RESLOC_LOADING_SCENE), BuildSceneLoading);
  engine::Resources::RegisterPrefab(std::string(Const::RESLOC_LOADING_FRONT), BuildFrontLoading);
  engine::Resources::RegisterPrefab(std::string(Const::RESLOC_LOADING_BACK), BuildBackLoading);
}

}  // namespace Velmo
