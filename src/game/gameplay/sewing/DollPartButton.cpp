#include "game/gameplay/sewing/DollPartButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/ui/Button.h"
#include "engine/ui/Navigation.h"
#include "game/gameplay/flow/GameStatusManager.h"
#include "game/gameplay/sewing/BodyPartsManager.h"
#include "game/gameplay/sewing/DollOutline.h"
#include "game/gameplay/sewing/DollPart.h"
#include "game/gameplay/sewing/SiameseBody.h"
#include "game/ui/motion/LerpTransform.h"
#include "game/ui/navigation/ButtonBridge.h"

#include <algorithm>
#include <cmath>

namespace Velmo {

namespace {

// Part buttons sit in front of the table's other interface.
constexpr float BUTTON_DEPTH = 10.0f;
// Art is drawn at 100 design pixels per world unit.
constexpr float DESIGN_PIXELS_PER_UNIT = 100.0f;
// A thrown part: up and down in THROW_UP seconds, a small bounce after it;
// heights in design pixels, the spin in degrees.
constexpr float THROW_UP = 0.28f;
constexpr float THROW_BOUNCE = 0.14f;
constexpr float THROW_HEIGHT = 70.0f;
constexpr float THROW_BOUNCE_HEIGHT = 14.0f;
constexpr float THROW_SPIN = 22.0f;
constexpr float PI = 3.14159265f;
// The halo's size against the part's button.
constexpr float HALO_REACH = 1.35f;

// Screen pixels per design pixel: the 1920x1080 frame fitted into the screen.
float DesignFit() {
  const float w = static_cast<float>(engine::Screen::width()) / engine::Screen::DESIGN_WIDTH;
  const float h = static_cast<float>(engine::Screen::height()) / engine::Screen::DESIGN_HEIGHT;
  const float fit = std::min(w, h);
  return fit > 0 ? fit : 1.0f;
}

// The sprite is set before the size is asked for, because the native size comes from the sprite
// the image holds at that moment.
void ShowNative(engine::Image* image, std::shared_ptr<engine::Sprite> sprite) {
  if (!image) return;
  image->SetSprite(std::move(sprite));
  image->SetNativeSize();
}

}  // namespace

void DollPartButton::Awake() {
  // Only empty references are looked up, so ones assigned beforehand are kept.
  if (!Button) Button = GetComponent<engine::Button>();
  if (!ButtonBridge) ButtonBridge = GetComponent<Velmo::ButtonBridge>();
}

engine::RectTransform* DollPartButton::Rect() const {
  return gameObject()->rectTransform();
}

engine::Vec3 DollPartButton::OnScreenScale(const Velmo::DollPart* dollPart) const {
  // The pictures are shown at their native size, so the button takes the
  // scale that makes them cover the part lying under them: the part's world
  // scale, the camera's pixels per unit and the canvas's own scaling.
  const engine::Vec3 world = dollPart->transform()->lossyScale();
  const engine::Camera* camera = Camera.get();
  const auto* canvas = GetComponentInParent<engine::Canvas>();
  // Without a camera, or with a view of no height, the division below has no meaning, so the
  // part's plain world scale is used.
  if (!camera || camera->orthographicSize() <= 0) return world;
  // The orthographic size is half the view's height. A screen 1080 pixels high with size 5 gives
  // 108 pixels per unit, so k is 1.08 on an unscaled canvas and 0.54 on one scaled by 2.
  const float pixelsPerUnit =
      static_cast<float>(camera->pixelHeight()) / (2.0f * camera->orthographicSize());
  const float canvasScale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.0f;
  const float k = pixelsPerUnit / (DESIGN_PIXELS_PER_UNIT * canvasScale);
  return {world.x * k, world.y * k, 1};
}

void DollPartButton::PlaceOver(engine::Vec3 world) {
  const engine::Camera* camera = Camera.get();
  if (!camera) return;
  const engine::Vec3 screen = camera->WorldToScreenPoint(world);
  // Screen pixels are used directly as the transform's position, and the projected depth is
  // dropped for the fixed one.
  transform()->SetPosition(engine::Vec3(screen.x, screen.y, BUTTON_DEPTH));
}

void DollPartButton::SetDollPartButton(Velmo::DollPart* dollPart, engine::Camera* camera,
                                       std::shared_ptr<engine::Sprite> newSprite,
                                       std::shared_ptr<engine::Sprite> outlineSprite,
                                       const DirectionsStruct& directions, float) {
  DollPart = dollPart;
  Camera = camera;
  Directions = directions;
  if (!dollPart) return;
  // Named after its part, so scripts and the remote's logs can tell them apart.
  gameObject()->SetName("PartButton" + dollPart->PartName);
  transform()->SetLocalScale(OnScreenScale(dollPart));
  transform()->SetLocalRotation(dollPart->DeattachedRotation);
  engine::Transform* dollSpace = dollPart->transform()->parent();
  const engine::Vec3 local(dollPart->DeattachedPosition.x, dollPart->DeattachedPosition.y, 0);
  if (dollPart->PartType == DollPartType::SiamesePart && dollPart->SiameseBody) {
    const engine::Vec3 body = dollPart->SiameseBody->GetDettachedPos();
    const engine::Vec3 inBody(local.x + body.x, local.y + body.y, body.z);
    engine::Transform* bodySpace = dollPart->SiameseBody->transform()->parent();
    PlaceOver(bodySpace ? bodySpace->TransformPoint(inBody) : inBody);
    if (!dollPart->SiameseFlagMoveBody) transform()->SetAsFirstSibling();
  } else {
    PlaceOver(dollSpace ? dollSpace->TransformPoint(local) : local);
  }
  ShowNative(DollPartImage.get(), std::move(newSprite));
  ShowNative(DollPartOutlineImage.get(), std::move(outlineSprite));
  // The button's own box takes the picture's size, so a tap anywhere on the
  // part picks it, and at least a fingertip's on either side, so a thin arm
  // or leg is as easy to hit as a head.
  if (engine::Image* picture = DollPartImage.get()) {
    engine::Vec2 box = picture->rectTransform()->sizeDelta();
    const engine::Camera* view = Camera.get();
    const float worldScale = dollPart->transform()->lossyScale().x;
    if (view && view->orthographicSize() > 0 && worldScale > 0) {
      const float pixelsPerUnit =
          static_cast<float>(view->pixelHeight()) / (2.0f * view->orthographicSize());
      const float designPerNative =
          worldScale * pixelsPerUnit / (DESIGN_PIXELS_PER_UNIT * DesignFit());
      if (designPerNative > 0) {
        box.x = std::max(box.x, TOUCH_MIN / designPerNative);
        box.y = std::max(box.y, TOUCH_MIN / designPerNative);
      }
    }
    Rect()->SetSizeDelta(box);
    // The selection's halo reaches a little past the button all round.
    if (const auto* mark = GetComponent<DollOutline>())
      if (engine::Image* halo = mark->HaloImage.get())
        halo->rectTransform()->SetSizeDelta(box * HALO_REACH);
  }
}

void DollPartButton::UpdatePos() {
  Velmo::DollPart* part = DollPart.get();
  if (!part) return;
  engine::Transform* dollSpace = part->transform()->parent();
  const engine::Vec3 local(part->DeattachedPosition.x, part->DeattachedPosition.y, 0);
  const engine::Vec3 world = dollSpace ? dollSpace->TransformPoint(local) : local;
  if (part->PartType != DollPartType::SiamesePart) {
    PlaceOver(world);
    return;
  }
  // Until the body is attached, a twin's button keeps the place it got when it was bound.
  if (!part->SiameseBody || !part->SiameseBody->GetIsAttached() || !Camera) return;
  const engine::Vec3 screen = Camera->WorldToScreenPoint(world);
  const engine::Vec3 now = transform()->position();
  // Only x follows the part here; y and z stay as they were.
  transform()->SetPosition(engine::Vec3(screen.x, now.y, now.z));
}

// A selectable on the target itself wins over the doll part lookup. A part whose manager has no
// button for it gives null, which leaves that direction without a neighbour.
engine::Selectable* DollPartButton::GetSelectable(engine::GameObject* target) const {
  if (!target) return nullptr;
  if (auto* selectable = target->GetComponent<engine::Selectable>()) return selectable;
  if (auto* part = target->GetComponent<Velmo::DollPart>())
    if (BodyPartsManager* manager = part->BodyPartsManager.get())
      if (DollPartButton* button = manager->GetDollPartButton(part)) return button->Button.get();
  return nullptr;
}

void DollPartButton::SetDirection() {
  engine::Button* button = Button.get();
  if (!button) return;
  // Part neighbours are turned into buttons at this moment, so their buttons must already be known
  // to the manager. Buttons assigned later are not picked up until this runs again.
  button->SetNavigation(engine::Navigation::ExplicitNavigation(
      GetSelectable(Directions.Up.get()), GetSelectable(Directions.Down.get()),
      GetSelectable(Directions.Left.get()), GetSelectable(Directions.Right.get())));
}

void DollPartButton::UpdateDirection(const DirectionsStruct& directions) {
  Directions = directions;
  SetDirection();
}

void DollPartButton::DollPartButtonClicked() {
  Velmo::DollPart* part = DollPart.get();
  if (!part || !part->gameObject()->activeInHierarchy()) return;
  // Hidden under a game over, or held by a pause, the row takes no pick:
  // one would start sewing behind the jumpscare.
  BodyPartsManager* manager = part->BodyPartsManager.get();
  if (GameStatusManager* status = manager ? manager->GetGameStatus() : nullptr;
      status && (status->GetGameOverStatus() || status->GetPause())) {
    engine::Log::Debug("{} ignored: the run is over or paused", gameObject()->name());
    return;
  }
  part->DollPartClicked();
}

void DollPartButton::ThrowBack() {
  Velmo::DollPart* part = DollPart.get();
  if (!part || part->IsAttached || part->IsAttaching) return;
  if (!IsThrown()) _throwFrom = transform()->position();
  _throwClock = 0;
}

void DollPartButton::Update() {
  if (!IsThrown()) return;
  Velmo::DollPart* part = DollPart.get();
  // Picked after all, or taken off the table: its own moves win.
  if (!part || part->IsAttached || part->IsAttaching ||
      (part->LerpTransform && part->LerpTransform->IsMoveOngoing)) {
    _throwClock = -1;
    return;
  }
  _throwClock += engine::Time::deltaTime();
  if (_throwClock >= THROW_UP + THROW_BOUNCE) {
    Land();
    return;
  }
  const float t = _throwClock;
  const float lift = t < THROW_UP
                         ? THROW_HEIGHT * std::sin(PI * t / THROW_UP)
                         : THROW_BOUNCE_HEIGHT * std::sin(PI * (t - THROW_UP) / THROW_BOUNCE);
  const float fade = 1.0f - t / (THROW_UP + THROW_BOUNCE);
  const float spin = THROW_SPIN * std::sin(2.0f * PI * t / THROW_UP) * fade;
  // The button follows on screen, the part under it in the doll's space.
  transform()->SetPosition({_throwFrom.x, _throwFrom.y + lift * DesignFit(), _throwFrom.z});
  transform()->SetLocalRotation(part->DeattachedRotation + spin);
  // The same height in the doll's space: screen pixels to world units to
  // the part's parent.
  const engine::Camera* view = Camera.get();
  const float pixelsPerUnit =
      view && view->orthographicSize() > 0
          ? static_cast<float>(view->pixelHeight()) / (2.0f * view->orthographicSize())
          : DESIGN_PIXELS_PER_UNIT * DesignFit();
  const float scale = part->transform()->parent() ? part->transform()->parent()->lossyScale().y : 1;
  const float up = scale > 0 && pixelsPerUnit > 0 ? lift * DesignFit() / pixelsPerUnit / scale : 0;
  part->transform()->SetLocalPosition(
      {part->DeattachedPosition.x, part->DeattachedPosition.y + up, 0});
  part->transform()->SetLocalRotation(part->DeattachedRotation + spin);
}

void DollPartButton::Land() {
  if (!IsThrown()) return;
  _throwClock = -1;
  transform()->SetPosition(_throwFrom);
  if (Velmo::DollPart* part = DollPart.get()) {
    transform()->SetLocalRotation(part->DeattachedRotation);
    part->AlterOutline();
  }
}

void DollPartButton::OnDisable() {
  Land();
}

void DollPartButton::ResetBridges() {
  if (Velmo::ButtonBridge* bridge = ButtonBridge.get()) bridge->ResetBridges();
}

}  // namespace Velmo
