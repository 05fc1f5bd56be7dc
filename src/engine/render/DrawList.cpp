/*
 * Collects one frame's draw commands and the vertex and index buffers they share. Between Begin
 * and Finish, each add call stamps a command with the builder's current source, sort key and clip,
 * appends its geometry, and ends in ClipLast, which may trim or remove it. Finish reorders the
 * commands alone, so geometry stays in the order it was added and is found through each command's
 * first vertex and first index.
 */
#include "engine/render/DrawList.h"

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"

#include <algorithm>

namespace engine {

std::string_view DrawCommand::name() const {
  return object ? std::string_view(object->name()) : std::string_view();
}

std::string_view DrawCommand::spriteName() const {
  return sprite ? std::string_view(sprite->name()) : std::string_view();
}

// The pointers lead into the command buffer, so adding commands, Finish or Clear makes them stale.
std::vector<const DrawCommand*> DrawList::FindByName(std::string_view objectName) const {
  std::vector<const DrawCommand*> out;
  for (const auto& c : _commands)
    if (c.name() == objectName) out.push_back(&c);
  return out;
}

void DrawList::Clear() {
  _commands.clear();
  _vertices.clear();
  _indices.clear();
}

// Source and sort key carry over from the previous frame, so SetSource has to run before the first
// command is added.
void DrawListBuilder::Begin() {
  _list.Clear();
  _hasCamera = false;
  _clipped = false;
}

// Sorts indices and then copies each command once into its final place.
void DrawListBuilder::Finish() {
  auto& cmds = _list._commands;
  _order.resize(cmds.size());
  for (size_t i = 0; i < _order.size(); ++i) _order[i] = static_cast<uint32_t>(i);
  std::sort(_order.begin(), _order.end(), [&cmds](uint32_t a, uint32_t b) {
    const SortKey& ka = cmds[a].key;
    const SortKey& kb = cmds[b].key;
    if (ka < kb) return true;
    if (kb < ka) return false;
    // std::sort is not stable, so equal keys fall back to insertion order; two quads added under
    // one key keep drawing in the order they came.
    return a < b;
  });
  _scratch.clear();
  for (uint32_t i : _order) _scratch.push_back(cmds[i]);
  // Swapping leaves the old buffer in the scratch vector, where its capacity serves the next
  // frame.
  cmds.swap(_scratch);
}

static Rect BoundsOf(const DrawVertex* v, uint32_t count) {
  if (count == 0) return {};
  // Starting from the first vertex instead of zero keeps the screen origin out of the bounds.
  float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
  for (uint32_t i = 1; i < count; ++i) {
    x0 = std::min(x0, v[i].position.x);
    x1 = std::max(x1, v[i].position.x);
    y0 = std::min(y0, v[i].position.y);
    y1 = std::max(y1, v[i].position.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// Must run before the command's geometry is appended, because the current buffer sizes become its
// first vertex and index. The reference holds until the command buffer next changes; growing the
// vertex buffer does not disturb it.
DrawCommand& DrawListBuilder::NewCommand(DrawKind kind, const Sprite* sprite, Color color) {
  DrawCommand& c = _list._commands.emplace_back();
  c.kind = kind;
  c.object = _object;
  c.sprite = sprite;
  c.canvas = _canvas;
  c.graphic = _graphic;
  c.color = color;
  c.key = _key;
  c.clipped = _clipped;
  c.clipRect = _clipRect;
  c.firstVertex = static_cast<uint32_t>(_list._vertices.size());
  c.firstIndex = static_cast<uint32_t>(_list._indices.size());
  return c;
}

// Relies on the newest command owning the tail of both buffers. Bounds from x 0 to 100 under a
// clip from 80 to 200 become x 80, width 20.
void DrawListBuilder::ClipLast() {
  DrawCommand& c = _list._commands.back();
  if (!c.clipped) return;
  const Rect& a = c.screenRect;
  const Rect& b = c.clipRect;
  const float x0 = std::max(a.xMin(), b.xMin()), x1 = std::min(a.xMax(), b.xMax());
  const float y0 = std::max(a.yMin(), b.yMin()), y1 = std::min(a.yMax(), b.yMax());
  // Strict comparisons drop a command that merely touches the clip's edge, and also one whose
  // bounds have no area.
  if (x1 > x0 && y1 > y0) {
    c.screenRect = {x0, y0, x1 - x0, y1 - y0};
    return;
  }
  // Truncating to the first vertex and index removes exactly this command's geometry, since
  // nothing was added after it.
  _list._vertices.resize(c.firstVertex);
  _list._indices.resize(c.firstIndex);
  _list._commands.pop_back();
}

void DrawListBuilder::AddQuad(DrawKind kind, const Sprite* sprite, const Vec2 corners[4], Rect uv,
                              Color color, Vec2 pixelSize) {
  DrawCommand& c = NewCommand(kind, sprite, color);
  auto& v = _list._vertices;
  const uint32_t base = c.firstVertex;
  // v runs down, so the bottom corners take the larger v.
  v.push_back({corners[0], {uv.x, uv.y + uv.height}, color});
  v.push_back({corners[1], {uv.x, uv.y}, color});
  v.push_back({corners[2], {uv.x + uv.width, uv.y}, color});
  v.push_back({corners[3], {uv.x + uv.width, uv.y + uv.height}, color});
  auto& ix = _list._indices;
  for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) ix.push_back(base + k);
  c.vertexCount = 4;
  c.indexCount = 6;
  c.pixelSize = pixelSize;
  c.screenRect = BoundsOf(&v[base], 4);
  ClipLast();
}

void DrawListBuilder::AddFan(DrawKind kind, const Sprite* sprite, const Vec2* positions,
                             const Vec2* uvs, int count, Color color, Vec2 pixelSize) {
  // Leaves before a command is created, so no empty one enters the list.
  if (count < 3) return;
  DrawCommand& c = NewCommand(kind, sprite, color);
  auto& v = _list._vertices;
  const uint32_t base = c.firstVertex;
  for (int i = 0; i < count; ++i) v.push_back({positions[i], uvs[i], color});
  auto& ix = _list._indices;
  // Five points give triangles 0-1-2, 0-2-3 and 0-3-4, which is (5 - 2) * 3 = 9 indices.
  for (int i = 1; i + 1 < count; ++i) {
    ix.push_back(base);
    ix.push_back(base + static_cast<uint32_t>(i));
    ix.push_back(base + static_cast<uint32_t>(i + 1));
  }
  c.vertexCount = static_cast<uint32_t>(count);
  c.indexCount = static_cast<uint32_t>((count - 2) * 3);
  c.pixelSize = pixelSize;
  c.screenRect = BoundsOf(&v[base], c.vertexCount);
  ClipLast();
}

void DrawListBuilder::AddQuads(DrawKind kind, const Sprite* sprite, const DrawVertex* vertices,
                               int quadCount, Color color, Vec2 pixelSize) {
  if (quadCount <= 0) return;
  DrawCommand& c = NewCommand(kind, sprite, color);
  auto& v = _list._vertices;
  const uint32_t base = c.firstVertex;
  // Vertices keep their own colours; the colour argument is recorded on the command only.
  for (int i = 0; i < quadCount * 4; ++i) v.push_back(vertices[i]);
  auto& ix = _list._indices;
  for (int q = 0; q < quadCount; ++q) {
    // With base 8, the second quad starts at 12 and is indexed 12, 13, 14, 12, 14, 15.
    const uint32_t b = base + static_cast<uint32_t>(q * 4);
    for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) ix.push_back(b + k);
  }
  c.vertexCount = static_cast<uint32_t>(quadCount * 4);
  c.indexCount = static_cast<uint32_t>(quadCount * 6);
  c.pixelSize = pixelSize;
  c.screenRect = BoundsOf(&v[base], c.vertexCount);
  ClipLast();
}

void DrawListBuilder::AddText(const TextLayout* layout, const Affine2& toScreen, float pixelScale,
                              Rect screenRect, Color color) {
  // Text adds no vertices, so its bounds come from the caller, and dropping it in ClipLast leaves
  // the buffers unchanged.
  DrawCommand& c = NewCommand(DrawKind::Text, nullptr, color);
  c.textLayout = layout;
  c.textToScreen = toScreen;
  c.textPixelScale = pixelScale;
  c.screenRect = screenRect;
  ClipLast();
}

}  // namespace engine
