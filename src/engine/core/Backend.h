#pragma once

namespace engine {

/// Which backend a module's `Install` puts behind its system. Every module
/// with a device has the same two: `Null` works without one (tests, headless
/// runs, tools) and `Sdl` opens the device, falling back to `Null` with a
/// logged warning when it cannot, so a machine without a window or a sound
/// card still runs the game.
enum class Backend { Null, Sdl };

}  // namespace engine
