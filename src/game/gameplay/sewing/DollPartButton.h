#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/EventInterfaces.h"
#include "game/gameplay/sewing/DollPart.h"

#include <memory>

namespace engine {
class Button;
class Camera;
class GameObject;
class Image;
class RectTransform;
class Selectable;
class Sprite;
}  // namespace engine

namespace Velmo {

class ButtonBridge;
class DollPart;

/// The remote-control neighbours of a part button: each a button, a doll
/// part (meaning that part's button), or none.
struct DirectionsStruct {
  engine::Ref<engine::GameObject> Left;
  engine::Ref<engine::GameObject> Up;
  engine::Ref<engine::GameObject> Right;
  engine::Ref<engine::GameObject> Down;
};

/// The on-screen button of a torn-off part, over the part's resting place on
/// the table. Taken from the part-button pool when the doll arrives.
class DollPartButton : public engine::Behaviour {
 public:
  engine::Ref<Velmo::DollPart> DollPart;
  engine::Ref<engine::Camera> Camera;
  engine::Ref<engine::Image> DollPartImage;
  engine::Ref<engine::Image> DollPartOutlineImage;
  engine::Ref<Velmo::ButtonBridge> ButtonBridge;
  DirectionsStruct Directions;
  engine::Ref<engine::Button> Button;

  void SetDollPartButton(Velmo::DollPart* dollPart, engine::Camera* camera,
                         std::shared_ptr<engine::Sprite> newSprite,
                         std::shared_ptr<engine::Sprite> outlineSprite,
                         const DirectionsStruct& directions, float outlineSize);
  /// Back over the part's resting place (siamese twins: only sideways, once
  /// their body is attached).
  void UpdatePos();
  /// Applies `Directions` as the button's explicit navigation.
  void SetDirection();
  void UpdateDirection(const DirectionsStruct& directions);
  /// The selectable behind a neighbour: its own button, or the button of the
  /// doll part it holds.
  engine::Selectable* GetSelectable(engine::GameObject* target) const;
  /// The button's click.
  void DollPartButtonClicked();
  void ResetBridges();
  Velmo::DollPart* GetDollPart() const { return DollPart.get(); }

  /// A wrong pick: the part (and its button with it) is tossed up off the
  /// table with a spin and drops back onto its place, in a little under half
  /// a second. It stays offered throughout.
  void ThrowBack();
  bool IsThrown() const { return _throwClock >= 0; }
  /// The smallest side a part's touch target has, in design pixels, however
  /// small the part's picture.
  static constexpr float TOUCH_MIN = 120.0f;

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  engine::RectTransform* Rect() const;
  engine::Vec3 OnScreenScale(const Velmo::DollPart* dollPart) const;
  void PlaceOver(engine::Vec3 world);
  /// Ends a throw with the part and its button back at rest.
  void Land();
  float _throwClock = -1;
  engine::Vec3 _throwFrom{};
};

}  // namespace Velmo
