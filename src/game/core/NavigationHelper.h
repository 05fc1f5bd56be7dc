#pragma once

namespace engine {
class EventSystem;
}

namespace Velmo {

/// Where the selection routines find the selection.
struct NavigationHelper {
  /// The current screen's selection service (`ScreenBase::GetInstance()`'s
  /// `EventSystem`); the engine's current event system when the screen has
  /// none set or there is no screen (tools and demos without a screen).
  /// Null when neither exists.
  static engine::EventSystem* CurrentEventSystem();
};

}  // namespace Velmo
