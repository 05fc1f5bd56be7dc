#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class Canvas;
class GameObject;
class Graphic;
class Sprite;
class Text;
struct TextLayout;

enum class DrawKind : uint8_t { Sprite, Line, Image, Text };

/// A vertex in screen pixels (origin bottom-left, y up) with a texture
/// coordinate (0..1 across the sprite, v down from the sprite's top) and a
/// colour.
struct DrawVertex {
  Vec2 position;
  Vec2 uv;
  Color color;
};

/// Where a command sorts. Camera content (sprites, lines, camera-space and
/// world-space canvases) comes first, ordered by sorting layer value, order
/// in layer, then depth (farther first), then creation; overlay canvases
/// follow by sorting order. Inside one canvas, hierarchy order decides.
struct SortKey {
  /// 0 for the camera's content, 1 for screen-space overlay canvases.
  int group = 0;
  int layerValue = 0;
  int order = 0;
  /// Distance in front of the camera (world z minus camera z).
  float depth = 0;
  uint32_t serial = 0;
  /// Position inside a canvas (hierarchy order).
  uint32_t index = 0;

  bool operator<(const SortKey& o) const {
    if (group != o.group) return group < o.group;
    if (layerValue != o.layerValue) return layerValue < o.layerValue;
    if (order != o.order) return order < o.order;
    if (depth != o.depth) return depth > o.depth;
    if (serial != o.serial) return serial < o.serial;
    return index < o.index;
  }
};

/// One thing to draw. Pointers are valid for the frame the list was built
/// in only.
struct DrawCommand {
  DrawKind kind = DrawKind::Sprite;
  const GameObject* object = nullptr;
  /// The sprite (null for lines, texts and images without one).
  const Sprite* sprite = nullptr;
  /// The canvas that sorted a user-interface command; null for sprites and lines.
  const Canvas* canvas = nullptr;
  const Graphic* graphic = nullptr;
  /// Axis-aligned bounds of the geometry in screen pixels; for a clipped
  /// command, only the part inside `clipRect`.
  Rect screenRect;
  /// Set when rectangle masks clip the command: it may draw only inside
  /// `clipRect` (screen pixels, the overlap of every mask above it). The
  /// geometry itself is not cut; the backend clips it.
  bool clipped = false;
  Rect clipRect;
  /// The final colour (tint, colour and canvas-group alpha multiplied).
  Color color;
  SortKey key;
  /// Triangles in the list's vertex and index buffers (not for texts).
  uint32_t firstVertex = 0, vertexCount = 0;
  uint32_t firstIndex = 0, indexCount = 0;
  /// Pixel size the sprite is drawn at, for rasterizing vector art.
  Vec2 pixelSize;
  /// Texts: the laid-out glyphs, their local-to-screen transform and the
  /// screen pixels per canvas unit.
  const TextLayout* textLayout = nullptr;
  Affine2 textToScreen;
  float textPixelScale = 1.0f;

  /// The drawn object's name.
  std::string_view name() const;
  /// The sprite's name; empty when there is none.
  std::string_view spriteName() const;
};

/// The frame's draw commands in draw order, with their shared geometry.
/// Buffers keep their capacity between frames, so a steady frame allocates
/// nothing.
class DrawList {
 public:
  const std::vector<DrawCommand>& commands() const { return _commands; }
  const std::vector<DrawVertex>& vertices() const { return _vertices; }
  const std::vector<uint32_t>& indices() const { return _indices; }
  size_t size() const { return _commands.size(); }

  /// The commands of one object, in draw order (test helper).
  std::vector<const DrawCommand*> FindByName(std::string_view objectName) const;

  void Clear();

 private:
  friend class DrawListBuilder;
  std::vector<DrawCommand> _commands;
  std::vector<DrawVertex> _vertices;
  std::vector<uint32_t> _indices;
};

/// Collects commands for one frame; renderers and graphics add to it from
/// their `Populate`. Commands are added with the current sort key and
/// object, then sorted when the frame is finished.
class DrawListBuilder {
 public:
  explicit DrawListBuilder(DrawList& list) : _list(list) {}

  /// Starts a frame: clears the list.
  void Begin();
  /// Sorts the commands into draw order.
  void Finish();

  /// Context for the commands that follow.
  void SetSource(const GameObject* object, const Graphic* graphic, const Canvas* canvas,
                 const SortKey& key) {
    _object = object;
    _graphic = graphic;
    _canvas = canvas;
    _key = key;
  }

  /// Clips the commands that follow to a screen rectangle; those wholly
  /// outside it are left out of the list.
  void SetClipRect(const Rect& screenRect) {
    _clipped = true;
    _clipRect = screenRect;
  }
  void ClearClipRect() { _clipped = false; }

  /// The camera the world content is seen through this frame.
  void SetCamera(const Affine2& worldToScreen, float cameraZ) {
    _worldToScreen = worldToScreen;
    _cameraZ = cameraZ;
    _hasCamera = true;
  }
  void ClearCamera() { _hasCamera = false; }
  bool hasCamera() const { return _hasCamera; }
  const Affine2& worldToScreen() const { return _worldToScreen; }
  float cameraZ() const { return _cameraZ; }

  /// A textured quad (corners bottom-left, top-left, top-right,
  /// bottom-right in screen pixels) with uv rectangle `uv` (x, y the
  /// top-left corner in sprite space).
  void AddQuad(DrawKind kind, const Sprite* sprite, const Vec2 corners[4], Rect uv, Color color,
               Vec2 pixelSize);
  /// A convex polygon fan from vertex 0, for fills.
  void AddFan(DrawKind kind, const Sprite* sprite, const Vec2* positions, const Vec2* uvs,
              int count, Color color, Vec2 pixelSize);
  /// Several quads as one command (9-slice): 4 vertices per quad.
  void AddQuads(DrawKind kind, const Sprite* sprite, const DrawVertex* vertices, int quadCount,
                Color color, Vec2 pixelSize);
  void AddText(const TextLayout* layout, const Affine2& toScreen, float pixelScale, Rect screenRect,
               Color color);

 private:
  DrawCommand& NewCommand(DrawKind kind, const Sprite* sprite, Color color);
  /// Cuts the last command's bounds to the clip, or drops the command (and
  /// its geometry) when nothing of it is left.
  void ClipLast();
  DrawList& _list;
  const GameObject* _object = nullptr;
  const Graphic* _graphic = nullptr;
  const Canvas* _canvas = nullptr;
  SortKey _key;
  bool _clipped = false;
  Rect _clipRect;
  Affine2 _worldToScreen;
  float _cameraZ = 0;
  bool _hasCamera = false;
  std::vector<uint32_t> _order;
  std::vector<DrawCommand> _scratch;
};

}  // namespace engine
