#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/RenderBackend.h"

namespace engine {

/// The headless backend: draws nothing, keeps the last frame's list so
/// tests can assert on what would be drawn.
class NullRenderer final : public RenderBackend {
 public:
  void Draw(const DrawList& list, Color background) override;
  bool Screenshot(const DrawList& list, Color background, const std::string& path) override;
  const char* name() const override { return "null"; }
  bool hasDevice() const override { return false; }

  /// The last drawn list; empty before the first frame. Valid until the
  /// render system is destroyed.
  const DrawList& drawList() const;
  Color background() const { return _background; }
  int framesDrawn() const { return _frames; }

 private:
  const DrawList* _last = nullptr;
  Color _background;
  int _frames = 0;
};

}  // namespace engine
