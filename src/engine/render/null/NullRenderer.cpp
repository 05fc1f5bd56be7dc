/*
 * Records draws instead of rendering them: Draw keeps a pointer to the caller's list, not a copy,
 * so that list must stay alive while drawList is used.
 */
#include "engine/render/null/NullRenderer.h"

#include "engine/core/Log.h"

namespace engine {

void NullRenderer::Draw(const DrawList& list, Color background) {
  _last = &list;
  _background = background;
  ++_frames;
}

bool NullRenderer::Screenshot(const DrawList& list, Color background, const std::string& path) {
  Draw(list, background);
  Log::Error("Cannot write screenshot '{}': the headless renderer draws no pixels", path);
  return false;
}

const DrawList& NullRenderer::drawList() const {
  static const DrawList EMPTY;
  return _last ? *_last : EMPTY;
}

}  // namespace engine
