#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {
class EventSystem;
}

namespace Velmo {

/// Base of each scene's screen object (the splash screen, the game screen).
/// The current scene's screen is reached through `GetInstance()`.
class ScreenBase : public engine::Behaviour {
 public:
  /// The current scene's screen; null before any screen was created or once
  /// it has been destroyed.
  static ScreenBase* GetInstance() { return _instance.get(); }

  /// The rectangle of the scene's main canvas (set in scene data).
  engine::Ref<engine::RectTransform> CanvasRect;
  /// The scene's selection service, which holds the selected control (set
  /// in scene data).
  engine::Ref<engine::EventSystem> EventSystem;

  /// Set once the screen has run its first frame.
  bool IsInitialize() const { return _isInitialize; }

 protected:
  /// Creation step: registers this screen, replacing the previous scene's.
  virtual void OnCreate() { _instance = this; }
  /// First-frame step: marks the registered screen initialised.
  virtual void OnFirstFrame() {
    if (ScreenBase* current = _instance.get()) current->_isInitialize = true;
  }

 private:
  static inline engine::Ref<ScreenBase> _instance;
  bool _isInitialize = false;
};

}  // namespace Velmo
