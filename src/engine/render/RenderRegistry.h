#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Camera;
class Canvas;
class Renderer;

/// The enabled renderers, canvases and cameras, kept by the components
/// themselves (added on enable, removed on disable and destruction) so a
/// frame never searches the world or allocates to find them.
class RenderRegistry {
 public:
  static void Add(Renderer* r);
  static void Remove(Renderer* r);
  static void Add(Canvas* c);
  static void Remove(Canvas* c);
  static void Add(Camera* c);
  static void Remove(Camera* c);

  static const std::vector<Renderer*>& renderers() { return _renderers; }
  static const std::vector<Canvas*>& canvases() { return _canvases; }
  static const std::vector<Camera*>& cameras() { return _cameras; }

  /// A process-wide creation counter for sort tie-breaks.
  static uint32_t NextSerial() { return ++_serial; }

 private:
  static inline std::vector<Renderer*> _renderers;
  static inline std::vector<Canvas*> _canvases;
  static inline std::vector<Camera*> _cameras;
  static inline uint32_t _serial = 0;
};

}  // namespace engine
