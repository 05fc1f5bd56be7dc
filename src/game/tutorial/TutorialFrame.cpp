/*
 * Places a hole, a seam and up to four dim panels around one target, either an interface rectangle
 * or a spot in the world. FrameRect and FrameWorld store what to frame and call Follow at once;
 * LateUpdate repeats Follow with the stored target. Follow takes two opposite corners in screen
 * space, converts them to the parent's local space, pads them, then lays out the pieces.
 */
#include "game/tutorial/TutorialFrame.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RectTransformUtility.h"

#include <algorithm>

namespace Velmo {

void TutorialFrame::FrameRect(engine::RectTransform* target) {
  Target = target;
  Follow();
}

void TutorialFrame::FrameWorld(engine::Camera* camera, engine::Vec3 center, engine::Vec2 size) {
  // Follow prefers Target over the camera, so it must be cleared for the world spot to count.
  Target = nullptr;
  Camera = camera;
  WorldCenter = center;
  WorldSize = size;
  Follow();
}

void TutorialFrame::LateUpdate() {
  Follow();
}

void TutorialFrame::Follow() {
  engine::Transform* parent = transform()->parent();
  engine::RectTransform* root = parent ? parent->gameObject()->rectTransform() : nullptr;
  engine::RectTransform* hole = Hole.get();
  if (!root || !hole) return;

  engine::Vec2 screen[2];
  if (const engine::RectTransform* target = Target.get()) {
    engine::Vec2 corners[4];
    engine::RectTransformUtility::GetScreenCorners(target, corners);
    // Corners 0 and 2 are diagonal; either order works because min and max sort them below.
    screen[0] = corners[0];
    screen[1] = corners[2];
  } else if (const engine::Camera* camera = Camera.get()) {
    const engine::Vec3 half{WorldSize.x / 2, WorldSize.y / 2, 0};
    screen[0] = engine::RectTransformUtility::WorldToScreenPoint(camera, WorldCenter - half);
    screen[1] = engine::RectTransformUtility::WorldToScreenPoint(camera, WorldCenter + half);
  } else {
    return;
  }
  engine::Vec2 a, b;
  // If either corner cannot be converted, the frame keeps its last placement.
  if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(root, screen[0], a) ||
      !engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(root, screen[1], b))
    return;
  // Local points are relative to the canvas pivot, the centre.
  const engine::Vec2 lo{std::min(a.x, b.x) - Padding.x, std::min(a.y, b.y) - Padding.y};
  const engine::Vec2 hi{std::max(a.x, b.x) + Padding.x, std::max(a.y, b.y) + Padding.y};
  const engine::Vec2 centre = (lo + hi) * 0.5f;
  const engine::Vec2 size = hi - lo;

  for (engine::RectTransform* rect : {hole, Seam.get()}) {
    if (!rect) continue;
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchoredPosition(centre);
    rect->SetSizeDelta(size);
  }

  // The dims fill the canvas around the hole: the full-width bands above
  // and below it, and the pieces left and right of it.
  const engine::Vec2 half = root->rect().size() * 0.5f;
  // Far enough to pass the canvas edges: a 1920 by 1080 canvas gives half 960 by 540 and big 3840.
  const float big = std::max(half.x, half.y) * 4;
  const engine::Vec2 pieces[4][2] = {
      {{-big, hi.y}, {big, big}},    // above
      {{-big, -big}, {big, lo.y}},   // below
      {{-big, lo.y}, {lo.x, hi.y}},  // left
      {{hi.x, lo.y}, {big, hi.y}},   // right
  };
  for (size_t i = 0; i < Dims.size(); ++i) {
    engine::RectTransform* dim = Dims[i].get();
    if (!dim) continue;
    dim->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    dim->SetPivot({0.5f, 0.5f});
    dim->SetAnchoredPosition((pieces[i][0] + pieces[i][1]) * 0.5f);
    // A hole reaching beyond big would give a negative extent, which becomes zero.
    dim->SetSizeDelta({std::max(0.0f, pieces[i][1].x - pieces[i][0].x),
                       std::max(0.0f, pieces[i][1].y - pieces[i][0].y)});
  }
}

}  // namespace Velmo
