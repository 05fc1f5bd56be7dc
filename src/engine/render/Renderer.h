#pragma once

#include "engine/core/Component.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class DrawListBuilder;

/// Base of the world-space renderers (sprites and lines): the sorting layer
/// and order that place it among the camera's content. Drawn while enabled
/// and on an object active in the hierarchy. Later-created renderers draw
/// above earlier ones when layer, order and depth are equal.
class Renderer : public Behaviour {
 public:
  Renderer();
  ~Renderer() override;

  int sortingLayerID() const { return _sortingLayerId; }
  std::string sortingLayerName() const;
  /// An unknown name logs a warning and keeps Default.
  void SetSortingLayerName(std::string_view name);
  void SetSortingLayerID(int id) { _sortingLayerId = id; }
  int sortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int order) { _sortingOrder = order; }

  /// Creation order, the last tie-break when sorting.
  uint32_t serial() const { return _serial; }

  /// Adds this renderer's geometry for the current frame.
  virtual void Populate(DrawListBuilder& builder) const = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  int _sortingLayerId = 0;
  int _sortingOrder = 0;
  uint32_t _serial;
  int _registryIndex = -1;
  friend class RenderRegistry;
};

}  // namespace engine
