/*
 * Runs render tests against a NullRenderer, so a test reads the draw list instead of pixels. The
 * constructor installs rendering, after which a test builds its camera, canvases and UI objects
 * with the helpers and calls Frame() to step the engine and get the resulting list.
 */
#pragma once

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasScaler.h"
#include "engine/render/RenderInstall.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/null/NullRenderer.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

#include <string>

namespace render_test {

inline std::string Asset(const std::string& relative) {
  return std::string(GRIMSEW_SOURCE_DIR) + "/assets/" + relative;
}

/// An engine with the headless platform and renderer on a 1920x1080 screen,
/// a main camera at (0, 0, -10) and helpers to build canvases.
class RenderFixture : public testing_support::EngineFixture {
 protected:
  // The cast is unchecked: it holds only while Install without options yields a NullRenderer. The
  // pointer is borrowed and never deleted here.
  RenderFixture()
      : _null(&static_cast<engine::NullRenderer&>(engine::render::Install(Engine()).backend())) {}

  engine::Camera* MakeCamera(float orthoSize = 5.4f) {
    auto* go = engine::GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->transform()->SetPosition({0, 0, -10});
    auto* cam = go->AddComponent<engine::Camera>();
    cam->SetOrthographicSize(orthoSize);
    return cam;
  }

  /// An overlay canvas scaled from the 1920x1080 design size.
  engine::Canvas* MakeCanvas(const std::string& name = "Canvas", int order = 0) {
    auto* go = engine::GameObject::CreateUI(name);
    go->AddComponent<engine::CanvasScaler>();
    auto* canvas = go->AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(order);
    return canvas;
  }

  // Position and size count from the anchors and pivot, so the same numbers place an object
  // differently under other anchors.
  engine::GameObject* MakeUI(const std::string& name, engine::Transform* parent,
                             engine::Vec2 anchorMin, engine::Vec2 anchorMax, engine::Vec2 pivot,
                             engine::Vec2 pos, engine::Vec2 size) {
    auto* go = engine::GameObject::CreateUI(name, parent);
    auto* rt = go->rectTransform();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot(pivot);
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    return go;
  }

  // Each call advances the engine one step. To look at the same frame again, use Null().drawList()
  // instead.
  const engine::DrawList& Frame() {
    Step();
    return _null->drawList();
  }

  engine::NullRenderer& Null() { return *_null; }

 private:
  engine::NullRenderer* _null;
};

}  // namespace render_test
