/*
 * Keeps flat lists of non-owning pointers, where adding a registered component or removing an
 * absent one does nothing.
 */
#include "engine/render/RenderRegistry.h"

#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"

#include <algorithm>

namespace engine {

void RenderRegistry::Add(Renderer* r) {
  if (r->_registryIndex >= 0) return;
  r->_registryIndex = static_cast<int>(_renderers.size());
  _renderers.push_back(r);
}

void RenderRegistry::Remove(Renderer* r) {
  if (r->_registryIndex < 0) return;
  const auto i = static_cast<size_t>(r->_registryIndex);
  // The last renderer fills the gap, so removal takes constant time but changes the order:
  // removing index 0 of three moves index 2 there. The removed renderer's index is reset last,
  // because it may itself be the one moved.
  _renderers[i] = _renderers.back();
  _renderers[i]->_registryIndex = static_cast<int>(i);
  _renderers.pop_back();
  r->_registryIndex = -1;
}

// Canvases keep enable order: overlay ties and raycasts depend on it.
void RenderRegistry::Add(Canvas* c) {
  if (c->_registryIndex >= 0) return;
  // For canvases the index is only a registered flag, not a position.
  c->_registryIndex = 0;
  _canvases.push_back(c);
}

void RenderRegistry::Remove(Canvas* c) {
  if (c->_registryIndex < 0) return;
  std::erase(_canvases, c);
  c->_registryIndex = -1;
}

void RenderRegistry::Add(Camera* c) {
  if (std::find(_cameras.begin(), _cameras.end(), c) == _cameras.end()) _cameras.push_back(c);
}

void RenderRegistry::Remove(Camera* c) {
  std::erase(_cameras, c);
}

}  // namespace engine
