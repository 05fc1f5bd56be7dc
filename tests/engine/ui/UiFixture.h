#pragma once

#include "engine/core/GameObject.h"
#include "engine/input/InputInstall.h"
#include "engine/input/null/NullInput.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/RenderInstall.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "support/EngineFixture.h"

#include <string>

namespace ui_test {

/// A 1920 by 1080 headless screen with input, rendering and the event
/// system driven each frame; helpers lay controls out in screen pixels.
class UiFixture : public testing_support::EngineFixture {
 protected:
  UiFixture() {
    engine::render::Install(Engine());
    engine::input::Install(Engine());
    Engine().AddSystem<engine::EventSystemDriver>();
    events = engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    canvas = MakeCanvas("Canvas", 0);
  }

  engine::Canvas* MakeCanvas(const std::string& name, int sortingOrder) {
    engine::GameObject* go = engine::GameObject::CreateUI(name);
    auto* c = go->AddComponent<engine::Canvas>();
    c->SetSortingOrder(sortingOrder);
    return c;
  }

  /// A UI object whose rectangle covers `r` in screen pixels (its parent
  /// must cover the screen or start at the origin).
  static engine::GameObject* MakeRect(const std::string& name, engine::Transform* parent,
                                      engine::Rect r) {
    engine::GameObject* go = engine::GameObject::CreateUI(name, parent);
    engine::RectTransform* rt = go->rectTransform();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetAnchoredPosition({r.x, r.y});
    rt->SetSizeDelta({r.width, r.height});
    return go;
  }

  /// An image with a control of type T on it.
  template <class T>
  T* Make(const std::string& name, engine::Rect r, engine::Transform* parent = nullptr) {
    engine::GameObject* go = MakeRect(name, parent ? parent : canvas->transform(), r);
    go->AddComponent<engine::Image>();
    auto* control = go->AddComponent<T>();
    engine::ColorBlock instant = control->colors();
    instant.fadeDuration = 0;
    control->SetColors(instant);
    return control;
  }

  static engine::Vec2 Centre(engine::Rect r) { return r.center(); }

  void Click(engine::Vec2 p) {
    engine::NullInput::PointerDown(p.x, p.y);
    Step();
    engine::NullInput::PointerUp(p.x, p.y);
    Step();
  }

  void TapKey(engine::Key k) {
    engine::NullInput::PressKey(k);
    Step();
    engine::NullInput::ReleaseKey(k);
    Step();
  }

  engine::EventSystem* events = nullptr;
  engine::Canvas* canvas = nullptr;
};

}  // namespace ui_test
