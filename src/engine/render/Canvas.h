#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Camera;
class Graphic;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

/// A graphic under a screen point, as the pointer raycast sees it.
struct GraphicHit {
  Graphic* graphic = nullptr;
  /// The canvas that sorts the graphic (its root canvas, or a nested canvas
  /// that overrides sorting).
  class Canvas* canvas = nullptr;
  /// Draw order among the hits of one query: larger is drawn later (on
  /// top); the first hit has the largest.
  int depth = 0;
};

/// The root of a user-interface tree; must sit on a UI object (one with a
/// RectTransform).
///
/// - Screen-space overlay: drawn over everything else, sorted among overlay
///   canvases by `sortingOrder`. The canvas's rectangle is the screen in
///   canvas units (screen size / scale factor), and its world space is
///   screen pixels: a child's world position *is* its screen point.
/// - Screen-space camera: placed `planeDistance` in front of `worldCamera`
///   (the main camera when unset) and sized to fill its view; sorted with
///   the camera's sprites by sorting layer and order.
/// - World space: the rectangle keeps the transform it has; sorted with the
///   camera's sprites.
///
/// The scale factor comes from a `CanvasScaler` on the same object (1
/// without one). A nested canvas draws as part of its parent's tree unless
/// it overrides sorting. The layout is re-applied every frame before
/// drawing, whenever the render mode changes, and on `UpdateLayout`.
class Canvas : public Behaviour {
 public:
  Canvas();
  ~Canvas() override;

  RenderMode renderMode() const { return _renderMode; }
  /// Applies the new mode's layout at once, so switching to camera space
  /// and then to world space leaves the canvas where the camera put it.
  void SetRenderMode(RenderMode mode);

  Camera* worldCamera() const;
  void SetWorldCamera(Camera* camera);
  float planeDistance() const { return _planeDistance; }
  void SetPlaneDistance(float d) { _planeDistance = d; }

  int sortingLayerID() const { return _sortingLayerId; }
  std::string sortingLayerName() const;
  /// An unknown name logs a warning and keeps Default.
  void SetSortingLayerName(std::string_view name);
  void SetSortingLayerID(int id) { _sortingLayerId = id; }
  int sortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int order) { _sortingOrder = order; }
  /// A nested canvas sorts on its own only when this is set.
  bool overrideSorting() const { return _overrideSorting; }
  void SetOverrideSorting(bool v) { _overrideSorting = v; }

  /// Screen pixels per canvas unit (from the scaler).
  float scaleFactor() const;
  bool isRootCanvas() const;
  /// The outermost enabled canvas above (or at) this one.
  Canvas* rootCanvas() const;
  /// The canvas that sorts this one: itself when root or overriding,
  /// otherwise the nearest such ancestor.
  Canvas* sortingCanvas() const;
  RectTransform* rectTransform() const;

  /// Applies the root layout for the current screen and mode now.
  void UpdateLayout();
  /// `UpdateLayout` on every enabled root canvas.
  static void ForceUpdateCanvases();

  /// World (x, y) under this canvas's tree to screen pixels.
  Affine2 worldToScreenMatrix() const;

  /// Creation order, the last tie-break when sorting.
  uint32_t serial() const { return _serial; }

  /// Every enabled canvas on an active object, in enable order.
  static const std::vector<Canvas*>& All();

  /// The raycast-target graphics under `screenPoint`, topmost first: those
  /// enabled on active objects, with `raycastTarget` set, whose canvas
  /// groups all block raycasts and whose drawn rectangle contains the point,
  /// unless a `RectMask2D` above them cuts the point away.
  /// Transparent graphics are hit too (alpha does not matter). Computed
  /// from the current transforms; `out` is cleared first.
  static void RaycastAll(Vec2 screenPoint, std::vector<GraphicHit>& out);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  RenderMode _renderMode = RenderMode::ScreenSpaceOverlay;
  Ref<Camera> _worldCamera;
  float _planeDistance = 100.0f;
  int _sortingLayerId = 0;
  int _sortingOrder = 0;
  bool _overrideSorting = false;
  uint32_t _serial;
  int _registryIndex = -1;
  friend class RenderRegistry;
};

}  // namespace engine
