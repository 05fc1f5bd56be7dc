#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class LineRenderer;
}

namespace Velmo {

/// One thread line between two sewn points, handed out by the thread line
/// pool: a two-point line renderer on the same object.
class DollPartSewStringLine : public engine::Behaviour {
 public:
  engine::Vec3 SewStringPos1;
  engine::Vec3 SewStringPos2;
  float LineWidth = 0.05f;
  int Id = 0;

  /// Sets both ends, both widths to `lineWidth`, the id and the colour.
  void SetSewStringLine(engine::Vec3 pos1, engine::Vec3 pos2, float lineWidth, int id,
                        engine::Color lineColor);
  void SetSewStringLinePos(engine::Vec3 pos1, engine::Vec3 pos2);
  /// Both widths 0: the line is kept but not seen (game over).
  void HideSewStringLine();
  /// Both widths back to `LineWidth`.
  void ShowSewStringLine();

  engine::LineRenderer* Line();

 private:
  engine::Ref<engine::LineRenderer> _line;
};

}  // namespace Velmo
