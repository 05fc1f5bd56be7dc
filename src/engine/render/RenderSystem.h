#pragma once

#include "engine/core/Engine.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderBackend.h"

#include <memory>
#include <string>

namespace engine {

/// Frame figures of the last built list.
struct RenderStats {
  size_t commands = 0;
  size_t vertices = 0;
  /// CPU seconds to build and sort the list.
  double buildSeconds = 0;
};

/// Builds the frame's draw list at the render step (canvases laid out for
/// the current screen, every visible renderer and graphic collected and
/// sorted) and hands it to the backend.
class RenderSystem final : public System {
 public:
  explicit RenderSystem(std::unique_ptr<RenderBackend> backend);
  ~RenderSystem() override;

  /// The installed render system of the current engine, or null.
  static RenderSystem* Current();

  void OnRender() override;
  void OnShutdown() override;

  /// Builds the list for the current state without drawing it.
  const DrawList& BuildDrawList();
  /// The last built list.
  const DrawList& drawList() const { return _list; }
  RenderBackend& backend() { return *_backend; }
  /// Whether frames reach a window (false on the null backend).
  bool hasDevice() const { return _backend->hasDevice(); }
  const RenderStats& stats() const { return _stats; }

  /// Builds the current frame and writes it to a PNG; false (logged) when
  /// the backend cannot.
  bool SaveScreenshot(const std::string& path);

 private:
  std::unique_ptr<RenderBackend> _backend;
  DrawList _list;
  DrawListBuilder _builder;
  RenderStats _stats;
};

}  // namespace engine
