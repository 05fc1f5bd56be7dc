/*
 * Rebuilds the draw list from the live scene and passes it to the backend, for a frame or for a
 * screenshot. Both routes go through BuildDrawList, which overwrites the one list and its figures,
 * so a reference from an earlier call shows the newest content.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasWalk.h"
#include "engine/render/Renderer.h"

#include <chrono>

namespace engine {

// `_list` is declared before `_builder`, so it already exists when the builder receives it.
RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> backend)
    : _backend(std::move(backend)), _builder(_list) {}

RenderSystem::~RenderSystem() = default;

RenderSystem* RenderSystem::Current() {
  return Engine::HasCurrent() ? Engine::Current().GetSystem<RenderSystem>() : nullptr;
}

const DrawList& RenderSystem::BuildDrawList() {
  const auto start = std::chrono::steady_clock::now();
  // Canvases are updated before the walk below reads their graphics.
  _builder.Begin();
  Canvas::ForceUpdateCanvases();

  // World content through the main camera.
  if (const Camera* cam = Camera::main()) {
    // Without a main camera the world renderers are skipped, while canvases are still drawn.
    _builder.SetCamera(cam->worldToScreenMatrix(), cam->transform()->position().z);
    for (const Renderer* r : RenderRegistry::renderers()) r->Populate(_builder);
  }

  // Canvases, each graphic in hierarchy order under its canvas's key.
  detail::WalkCanvases([this](const detail::CanvasEntry& e) {
    _builder.SetSource(e.graphic->gameObject(), e.graphic, e.canvas, e.key);
    // The clip stays set on the builder between graphics, so an unclipped one must clear its
    // predecessor's.
    if (e.clip.clipped)
      _builder.SetClipRect(e.clip.rect);
    else
      _builder.ClearClipRect();
    e.graphic->Populate(_builder, e.context);
  });
  _builder.ClearClipRect();

  _builder.Finish();
  // Counted after Finish, so the figures describe the completed list.
  _stats.commands = _list.commands().size();
  _stats.vertices = _list.vertices().size();
  _stats.buildSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return _list;
}

static Color Background() {
  const Camera* cam = Camera::main();
  return cam ? cam->backgroundColor() : Color::Black();
}

void RenderSystem::OnRender() {
  BuildDrawList();
  if (FrameWatch* watch = Engine::Current().frameWatch())
    watch->Detail("draw list", _stats.buildSeconds * 1000.0);
  _backend->Draw(_list, Background());
}

bool RenderSystem::SaveScreenshot(const std::string& path) {
  BuildDrawList();
  return _backend->Screenshot(_list, Background(), path);
}

void RenderSystem::OnShutdown() {
  _list.Clear();
}

}  // namespace engine
