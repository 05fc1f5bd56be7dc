/*
 * Gives interface tests a headless engine that is ready to use, with helpers for canvases, buttons
 * and key presses. The constructor does the whole setup, so a derived fixture can already use the
 * event system and the phrases in its own constructor, and TearDown() clears the game's static
 * state for the next test. Played sounds are collected in `sounds` and nothing is heard.
 */
#pragma once

#include "engine/anim/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/input/InputInstall.h"
#include "engine/input/null/NullInput.h"
#include "engine/io/Resources.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/RenderInstall.h"
#include "engine/runtime/Runtime.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/core/Const.h"
#include "game/core/Singleton.h"
#include "game/ui/navigation/UiSound.h"
#include "game/ui/popup/PopupBase.h"
#include "game/ui/popup/PopupPrefabs.h"
#include "support/GameFixture.h"

#include <string>
#include <vector>

namespace interface_test {

/// A 1920 by 1080 headless screen with input, the event system, animation,
/// the game's asset loaders and popup prefabs, and the English phrases.
/// Every test starts on a phone; `SetTelevision()` switches to a TV.
class InterfaceFixture : public testing_support::GameFixture {
 protected:
  InterfaceFixture() {
    ResetForNewRun();
    InstallGameSystems();
    Velmo::RegisterPopupPrefabs();
    events = CreateEventSystem();
    LoadPhrases();
    // The callback holds this fixture, so TearDown must remove it before the fixture is gone.
    Velmo::UiSound::SetPlayer([this](Velmo::Enum::Sound s) { sounds.push_back(s); });
  }

  void TearDown() override {
    // The engine goes down first, so that popup and singleton state touched on the way is cleared
    // by the resets after it.
    EngineFixture::TearDown();
    Velmo::UiSound::SetPlayer(nullptr);
    Velmo::PopupBase::ResetForNewRun();
    Velmo::Singleton<>::ResetQuittingForNewRun();
    engine::Resources::Reset();
  }

  static void SetTelevision(bool tv = true) {
    engine::Settings::Get().Set(Velmo::Const::KEY_TV, tv ? "true" : "false");
  }

  engine::Canvas* MakeCanvas(const std::string& name = "Canvas") {
    return engine::GameObject::CreateUI(name)->AddComponent<engine::Canvas>();
  }

  /// An image with a button on it, under `parent`.
  static engine::Button* MakeButton(const std::string& name, engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::CreateUI(name, parent);
    go->AddComponent<engine::Image>();
    return go->AddComponent<engine::Button>();
  }

  // One frame passes with the key down and one with it up, so two calls in a row count as two
  // separate presses.
  void TapKey(engine::Key key) {
    engine::NullInput::PressKey(key);
    Step();
    engine::NullInput::ReleaseKey(key);
    Step();
  }

  engine::GameObject* selected() const { return events->currentSelectedGameObject(); }

  engine::EventSystem* events = nullptr;
  std::vector<Velmo::Enum::Sound> sounds;
};

}  // namespace interface_test
