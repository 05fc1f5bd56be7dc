#pragma once

#include "engine/core/Component.h"

namespace engine {

/// Clips the user-interface graphics on its object and below it (images and
/// texts) to its rectangle: they are drawn only inside it, a graphic wholly
/// outside is not drawn at all, and a pointer outside it passes through them
/// (`Canvas::RaycastAll`). The clip is the screen-aligned bounds of the
/// rectangle as drawn, so it suits the unrotated viewports of scroll views
/// and lists. Masks inside masks clip to the overlap of all of them; a
/// nested canvas that sorts on its own is still clipped by the masks above
/// it. Works while enabled on an object active in the hierarchy; must sit on
/// a UI object (one with a RectTransform) under a canvas. The draw commands
/// it clips carry the clip rectangle (`DrawCommand::clipRect`). Main thread
/// only.
class RectMask2D : public Behaviour {};

}  // namespace engine
