/*
 * Sets up a hole for one point of a wound and switches its picture between open and sewn;
 * SetSewnPicture leaves HasBeenSewn alone, so sewing a hole later means setting the flag as well.
 */
#include "game/gameplay/sewing/DollPartSewPoint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"

namespace Velmo {

void DollPartSewPoint::SetSewPoint(engine::Vec2 position, engine::Vec3 scale, int id, int partnerId,
                                   float numPosOffset, engine::Vec2 numPos,
                                   const std::string& numString, bool sewnStatus) {
  SewPointPos = position;
  transform()->SetPosition(engine::Vec3(position.x, position.y, 0));
  transform()->SetLocalScale(scale);
  // The label's place is local to the hole and shrinks with it: at scale 0.1, numPos (0, 1.3) puts
  // the label 0.13 above the centre.
  if (engine::GameObject* label = SewPointNumber.get())
    label->transform()->SetLocalPosition(engine::Vec3(numPos.x, numPos.y, 0));
  if (engine::Text* text = SewPointNumberText.get()) text->SetText(numString);
  Id = id;
  PartnerId = partnerId;
  NumberPosOffset = numPosOffset;
  HasBeenSewn = sewnStatus;
  SetSewnPicture(sewnStatus);
}

void DollPartSewPoint::SetSewnPicture(bool sewn) {
  // The hole's two pictures are its two children "Open" and "Sewn".
  if (engine::Transform* open = transform()->Find("Open")) open->gameObject()->SetActive(!sewn);
  if (engine::Transform* done = transform()->Find("Sewn")) done->gameObject()->SetActive(sewn);
}

}  // namespace Velmo
