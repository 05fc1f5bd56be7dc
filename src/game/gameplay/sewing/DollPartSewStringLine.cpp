/*
 * Draws a thread as a two-point line and keeps its width apart from the renderer's, so a line can
 * be hidden and shown again without being set up anew.
 */
#include "game/gameplay/sewing/DollPartSewStringLine.h"

#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"

namespace Velmo {

// Looked up on first use and kept; the result can be null, which each caller checks.
engine::LineRenderer* DollPartSewStringLine::Line() {
  if (!_line) _line = GetComponent<engine::LineRenderer>();
  return _line.get();
}

void DollPartSewStringLine::SetSewStringLine(engine::Vec3 pos1, engine::Vec3 pos2, float lineWidth,
                                             int id, engine::Color lineColor) {
  LineWidth = lineWidth;
  Id = id;
  SetSewStringLinePos(pos1, pos2);
  if (engine::LineRenderer* line = Line()) {
    line->SetWidth(lineWidth);
    line->SetColor(lineColor);
  }
}

// Leaves the width alone, so a hidden line stays hidden while its ends move.
void DollPartSewStringLine::SetSewStringLinePos(engine::Vec3 pos1, engine::Vec3 pos2) {
  SewStringPos1 = pos1;
  SewStringPos2 = pos2;
  if (engine::LineRenderer* line = Line()) {
    line->SetUseWorldSpace(true);
    line->SetPositionCount(2);
    line->SetPosition(0, pos1);
    line->SetPosition(1, pos2);
  }
}

void DollPartSewStringLine::HideSewStringLine() {
  if (engine::LineRenderer* line = Line()) line->SetWidth(0);
}

void DollPartSewStringLine::ShowSewStringLine() {
  if (engine::LineRenderer* line = Line()) line->SetWidth(LineWidth);
}

}  // namespace Velmo
