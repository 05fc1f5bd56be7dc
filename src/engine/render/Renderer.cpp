/*
 * Keeps a renderer registered while it is enabled and stores its sorting layer as an id,
 * translating names on the way in and out.
 */
#include "engine/render/Renderer.h"

#include "engine/render/RenderRegistry.h"
#include "engine/render/SortingLayer.h"

namespace engine {

Renderer::Renderer() : _serial(RenderRegistry::NextSerial()) {}

Renderer::~Renderer() {
  // Does nothing if disabling has already unregistered it.
  RenderRegistry::Remove(this);
}

std::string Renderer::sortingLayerName() const {
  return SortingLayer::IDToName(_sortingLayerId);
}

void Renderer::SetSortingLayerName(std::string_view name) {
  _sortingLayerId = SortingLayer::Resolve(name);
}

void Renderer::OnEnable() {
  RenderRegistry::Add(this);
}

void Renderer::OnDisable() {
  RenderRegistry::Remove(this);
}

}  // namespace engine
