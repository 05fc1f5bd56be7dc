#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// 9-slice borders in native pixels: the parts that keep their size when a
/// sliced image is stretched.
struct SpriteBorder {
  float left = 0, bottom = 0, right = 0, top = 0;
  constexpr bool operator==(const SpriteBorder&) const = default;
  constexpr bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
};

class Sprite;

/// Told when sprites are loaded and freed, so a renderer can rasterize art
/// ahead of its first frame and drop a freed sprite's rasters at once.
/// `SpriteLoaded` runs on the loading thread (the main one); `SpriteFreed`
/// on whichever thread drops the last holder.
class SpriteWatcher {
 public:
  virtual ~SpriteWatcher() = default;
  /// Loaded from its file, or handed out again from the loader's cache.
  virtual void SpriteLoaded(const Sprite& sprite) = 0;
  virtual void SpriteFreed(uint64_t spriteId) = 0;
};

/// A picture: vector art (SVG), a raster image (PNG), a solid white box, or
/// the magenta checker that stands in for a file that could not be read.
/// Immutable after loading, shared by every renderer that shows it, and
/// freed when the last holder drops it. The backend rasterizes SVG art at
/// the pixel size it is drawn at and caches the result.
class Sprite {
 public:
  enum class Kind { Svg, Raster, Solid, Placeholder };

  /// A white box of `size` native pixels (images without art, lines).
  static std::shared_ptr<Sprite> CreateSolid(std::string name, Vec2 size);
  /// The visible stand-in for missing or broken art.
  static std::shared_ptr<Sprite> CreatePlaceholder(std::string name);
  /// Wraps file bytes already read; `nativeSize` is the art's size in design
  /// pixels. Used by the loaders.
  static std::shared_ptr<Sprite> CreateFromData(std::string name, std::string path, Kind kind,
                                                std::vector<uint8_t> bytes, Vec2 nativeSize);

  /// The file's stem ("Lamp" for "assets/sprites/Lamp.svg").
  const std::string& name() const { return _name; }
  /// The file it came from; empty for generated sprites.
  const std::string& path() const { return _path; }
  Kind kind() const { return _kind; }
  bool isPlaceholder() const { return _kind == Kind::Placeholder; }
  /// Size in design pixels (the size at the 1920x1080 design resolution).
  Vec2 nativeSize() const { return _nativeSize; }
  Rect rect() const { return {0, 0, _nativeSize.x, _nativeSize.y}; }
  /// Design pixels per world unit: 100.
  float pixelsPerUnit() const { return _pixelsPerUnit; }
  /// The sprite's origin as a fraction of its size; the centre by default.
  Vec2 pivot() const { return _pivot; }
  const SpriteBorder& border() const { return _border; }
  /// Process-unique identity, for caches.
  uint64_t id() const { return _id; }
  /// The file's bytes (SVG source or encoded raster); empty for generated ones.
  const std::vector<uint8_t>& bytes() const { return _bytes; }

  void SetPivot(Vec2 pivot) { _pivot = pivot; }
  void SetBorder(SpriteBorder border) { _border = border; }
  void SetPixelsPerUnit(float ppu) { _pixelsPerUnit = ppu > 0 ? ppu : 100.0f; }

  Sprite(const Sprite&) = delete;
  Sprite& operator=(const Sprite&) = delete;
  ~Sprite();

  /// The one watcher of every sprite; the caller keeps it alive until it
  /// removes it.
  static void SetWatcher(SpriteWatcher* watcher);
  /// Removes `watcher` if it is the one watching.
  static void RemoveWatcher(SpriteWatcher* watcher);
  /// Tells the watcher that `sprite` was handed to a holder by a loader.
  static void NotifyLoaded(const Sprite& sprite);

 private:
  Sprite(std::string name, std::string path, Kind kind, Vec2 nativeSize);

  std::string _name;
  std::string _path;
  Kind _kind;
  Vec2 _nativeSize;
  float _pixelsPerUnit = 100.0f;
  Vec2 _pivot{0.5f, 0.5f};
  SpriteBorder _border;
  uint64_t _id;
  std::vector<uint8_t> _bytes;
};

/// Loads an SVG or PNG file. Files are cached by path while any holder keeps
/// the sprite. A missing or unreadable file logs a warning naming it and
/// yields the placeholder (never null). An SVG's native size is its declared
/// width and height; a 9-slice border can be given next to the file as
/// `<file>.border` holding "left bottom right top". Main thread only.
///
/// An SVG that declares its size (width and height in pixels, or a viewBox)
/// is not parsed here: the renderer parses it when it first rasterizes it
/// and draws the placeholder, with a warning, if it cannot.
std::shared_ptr<Sprite> LoadSprite(const std::string& filePath);

/// Files LoadSprite has decoded in full to learn their size, since start.
uint64_t ArtDecodedToLoad();

}  // namespace engine
