#pragma once

#include "game/data/IdleMotionData.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Velmo {

class DollManager;

/// Puts the idle motion of assets/data/IdleMotion.json on the screens that
/// wait for the player: the lamp, its light, dust and the shelf dolls' eyes
/// in a room, a breathing, blinking doll on the table, the needle's gleam
/// and rain on a story page. Each piece is a picture of Sprite/idle/ moved
/// by the components of game/ui/motion/IdleLife.h.
namespace IdleScenery {

/// The room of a menu drawn on a canvas: the pieces go on `background`, the
/// screen's stretched background image, placed by the picture's own
/// coordinates so they stay on it on any screen shape.
void AddCanvasRoom(engine::Transform* background, const IdleMotionData& data,
                   const IdleMotionData::Room& room);
/// The room behind the table, in the world (100 design pixels to a unit,
/// the picture centred on `roomObject`); drawn just over `roomOrder` and, for the
/// light and the dust, over `tableOrder`.
void AddWorldRoom(engine::Transform* roomObject, const IdleMotionData& data,
                  const IdleMotionData::Room& room, int roomOrder, int tableOrder);
/// Breath for the doll, held while `needle` is shown, and eyes that blink
/// when its entry names them. `index` spreads the dolls' breaths and blinks
/// apart.
void AddDollLife(DollManager& doll, const std::string& key, const IdleMotionData& data, int index,
                 engine::GameObject* needle);
/// The gleam that runs along the needle's shaft.
void AddNeedleGleam(engine::GameObject* needle, const IdleMotionData& data, int order);
/// Rain falling over a story picture of the design frame's size.
void AddRain(engine::Transform* picture, const IdleMotionData& data,
             const IdleMotionData::RainPage& page);

}  // namespace IdleScenery

}  // namespace Velmo
