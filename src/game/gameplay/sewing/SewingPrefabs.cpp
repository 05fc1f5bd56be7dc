#include "game/gameplay/sewing/SewingPrefabs.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/io/Prefab.h"
#include "engine/io/Resources.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Canvas.h"
#include "engine/render/Font.h"
#include "engine/render/Image.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/ui/Button.h"
#include "game/gameplay/sewing/DollOutline.h"
#include "game/gameplay/sewing/DollPartButton.h"
#include "game/gameplay/sewing/DollPartSewPoint.h"
#include "game/gameplay/sewing/DollPartSewStringLine.h"
#include "game/gameplay/sewing/SewNeedle.h"
#include "game/gameplay/sewing/SewingNeedle.h"
#include "game/ui/kit/Kit.h"
#include "game/ui/motion/LerpTransform.h"
#include "game/ui/navigation/ButtonBridge.h"

#include <algorithm>
#include <string>

namespace Velmo {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;

// Bone-white numbers read on dark cloth from across a room.
const Color NUMBER_COLOR = Color::FromRGBA8(0xF2, 0xE6, 0xC8);
// Old red thread, darker than the wounds' stitching so new work stands out.
const Color THREAD_COLOR = Theme::THREAD;
constexpr int NUMBER_FONT_SIZE = 34;
constexpr float OUTLINE_SCALE = 1.3f;
constexpr Vec2 NUMBER_BOX{80, 48};
// A world-space canvas unit is one design pixel.
constexpr float PIXELS_TO_WORLD = 0.01f;
// The number's canvas inside a hole of scale 1: 32 px text about 0.85 hole
// diameters tall.
constexpr float NUMBER_CANVAS_SCALE = 0.0264f;

// Takes a name relative to the sewing folder, so "Needle" loads "Sprite/sewing/Needle". Callers
// should allow for a null result, as Picture does.
std::shared_ptr<engine::Sprite> Art(const std::string& name) {
  return engine::Resources::Load<engine::Sprite>("Sprite/sewing/" + name);
}

// Scales a picture child so its larger side is `size` world units, whatever
// the art's own size.
GameObject* Picture(const std::string& name, Transform* parent, const std::string& art, float size,
                    int order) {
  GameObject* go = GameObject::Create(name, parent);
  auto* renderer = go->AddComponent<engine::SpriteRenderer>();
  auto sprite = Art(art);
  // A missing sprite counts as 100 by 100 px, which is one world unit, so the child still gets a
  // usable scale.
  const Vec2 native = sprite ? sprite->nativeSize() : Vec2(100, 100);
  // The floor of 1 px keeps the division below away from zero. For 20 by 20 px art and a size of
  // 1.54, the side is 0.2 world units and the scale 7.7.
  const float side = std::max(std::max(native.x, native.y), 1.0f) * PIXELS_TO_WORLD;
  renderer->SetSprite(std::move(sprite));
  renderer->SetSortingOrder(order);
  // The same factor on both axes keeps the art's proportions; the shorter side ends up below
  // `size`.
  go->transform()->SetLocalScale(Vec3(size / side, size / side, 1));
  return go;
}

GameObject* BuildSewPoint(Transform* parent) {
  GameObject* root = GameObject::Create("SewPoint", parent);
  auto* point = root->AddComponent<DollPartSewPoint>();
  auto* collider =
      root->AddComponent<engine::physics::CircleCollider2D>(SewingPrefabs::SEW_POINT_RADIUS);
  collider->SetIsTrigger(true);
  Picture("Open", root->transform(), "SewPoint", SewingPrefabs::SEW_POINT_SIZE,
          SewingPrefabs::SEW_POINT_ORDER);
  Picture("Sewn", root->transform(), "SewPointDone", SewingPrefabs::SEW_POINT_SIZE,
          SewingPrefabs::SEW_POINT_ORDER)
      ->SetActive(false);

  GameObject* number = GameObject::CreateUI("Number", root->transform());
  number->transform()->SetLocalScale(Vec3(NUMBER_CANVAS_SCALE, NUMBER_CANVAS_SCALE, 1));
  number->rectTransform()->SetSizeDelta(NUMBER_BOX);
  auto* canvas = number->AddComponent<engine::Canvas>();
  canvas->SetRenderMode(engine::RenderMode::WorldSpace);
  canvas->SetSortingOrder(SewingPrefabs::NUMBER_ORDER);
  GameObject* label = GameObject::CreateUI("Text", number->transform());
  label->rectTransform()->StretchToParent();
  engine::Text* text = Kit::Text(label, NUMBER_FONT_SIZE, NUMBER_COLOR);
  point->SewPointNumber = number;
  point->SewPointNumberText = text;
  return root;
}

GameObject* BuildSewStringLine(Transform* parent) {
  GameObject* root = GameObject::Create("SewStringLine", parent);
  auto* line = root->AddComponent<engine::LineRenderer>();
  // Order 22 draws the thread over the holes (20) but under the numbers (24) and the needle (30).
  line->SetSortingOrder(SewingPrefabs::THREAD_ORDER);
  line->SetColor(THREAD_COLOR);
  root->AddComponent<DollPartSewStringLine>();
  return root;
}

GameObject* BuildDollPartButton(Transform* parent) {
  GameObject* root = GameObject::CreateUI("DollPartButton", parent);
  // The remote's selection: a warm stitched halo centred on the part (sized
  // to the button when it is set up), shown only while selected.
  auto* halo = GameObject::CreateUI("Halo", root->transform());
  auto* haloImage = halo->AddComponent<engine::Image>();
  haloImage->SetSprite(Art("PartHalo"));
  haloImage->SetRaycastTarget(false);
  haloImage->SetColor(Color(1, 1, 1, 0));
  auto* outline = GameObject::CreateUI("Outline", root->transform());
  auto* outlineImage = outline->AddComponent<engine::Image>();
  outlineImage->SetRaycastTarget(false);
  // The outline is the part's own silhouette, a little larger, behind it.
  outline->transform()->SetLocalScale(Vec3(OUTLINE_SCALE, OUTLINE_SCALE, 1));
  auto* image = root->AddComponent<engine::Image>();
  // The picture is see-through where the part is not; a tap on its box
  // still counts, as a finger is wider than a doll's finger.
  image->SetColor(Color(1, 1, 1, 0.01f));
  GameObject* picture = GameObject::CreateUI("Picture", root->transform());
  auto* partImage = picture->AddComponent<engine::Image>();
  partImage->SetRaycastTarget(false);
  auto* button = root->AddComponent<engine::Button>();
  button->SetTargetGraphic(partImage);
  auto* bridge = root->AddComponent<ButtonBridge>();
  bridge->Selectable = button;
  auto* colour = root->AddComponent<DollOutline>();
  colour->OutlineImage = outlineImage;
  colour->HaloImage = haloImage;
  colour->Lifted = picture->transform();
  // The silhouette grown behind the part read as a second, shifted part at
  // a distance; the halo does its work.
  colour->SelectedColor = Color(1, 1, 1, 0);
  auto* partButton = root->AddComponent<DollPartButton>();
  partButton->Button = button;
  partButton->ButtonBridge = bridge;
  partButton->DollPartImage = partImage;
  partButton->DollPartOutlineImage = outlineImage;
  engine::Ref<DollPartButton> self(partButton);
  button->onClick.AddPersistentListener([self] {
    if (self) self->DollPartButtonClicked();
  });
  return root;
}

// The needle's picture and animator, shared by both needles.
GameObject* BuildNeedleBody(const std::string& name, Transform* parent) {
  // LerpTransform and the animator sit on the root, and the picture is a child with its own scale.
  // Scaling the root therefore keeps the child's sizing intact.
  GameObject* root = GameObject::Create(name, parent);
  root->AddComponent<LerpTransform>();
  // The art's point is its centre, so the picture sits on the needle's place.
  Picture("Sprite", root->transform(), "Needle", SewingPrefabs::NEEDLE_SIZE,
          SewingPrefabs::NEEDLE_ORDER);
  root->AddComponent<engine::Animator>(
      engine::Resources::Load<engine::AnimatorController>("Anim/sewing/Needle"));
  return root;
}

GameObject* BuildNeedle(Transform* parent) {
  GameObject* root = BuildNeedleBody("SewingNeedle", parent);
  auto* needle = root->AddComponent<SewingNeedle>();
  // The query's whole radius comes from the needle's scale.
  needle->CircleColliderRadiusOffset = 0;
  // BuildNeedleBody has already put the animator on this root, so it must run before this lookup.
  needle->Animator = root->GetComponent<engine::Animator>();
  // The child's name must match the one given in BuildNeedleBody, because the result of Find is
  // used without a null check.
  needle->SewingNeedleSprite =
      root->transform()->Find("Sprite")->gameObject()->GetComponent<engine::SpriteRenderer>();
  needle->DeselectedSprite = Art("Needle");
  // Picture worked out the child's scale from the "Needle" art alone. Art swapped in on that
  // renderer keeps the scale, so both sprites need the same native size to look equally large.
  needle->SelectedSprite = Art("NeedleSelected");
  root->SetActive(false);
  return root;
}

GameObject* BuildSweepNeedle(Transform* parent) {
  GameObject* root = BuildNeedleBody("SewNeedle", parent);
  auto* needle = root->AddComponent<SewNeedle>();
  needle->Animator = root->GetComponent<engine::Animator>();
  return root;
}

}  // namespace

// The template gets a name and a builder function; the objects come from the builder, not from a
// stored asset.
std::shared_ptr<const engine::Prefab> SewingPrefabs::SewPoint() {
  return std::make_shared<engine::Prefab>("Sewing/SewPoint", BuildSewPoint);
}

std::shared_ptr<const engine::Prefab> SewingPrefabs::SewStringLine() {
  return std::make_shared<engine::Prefab>("Sewing/SewStringLine", BuildSewStringLine);
}

std::shared_ptr<const engine::Prefab> SewingPrefabs::DollPartButton() {
  return std::make_shared<engine::Prefab>("Sewing/DollPartButton", BuildDollPartButton);
}

std::shared_ptr<const engine::Prefab> SewingPrefabs::Needle() {
  return std::make_shared<engine::Prefab>("Sewing/Needle", BuildNeedle);
}

std::shared_ptr<const engine::Prefab> SewingPrefabs::SweepNeedle() {
  return std::make_shared<engine::Prefab>("Sewing/SweepNeedle", BuildSweepNeedle);
}

}  // namespace Velmo
