#pragma once

namespace engine {

/// Which backend a module's `Install` puts behind its system. Every module
/// with a device has the same two: `Null` works without one (tests, headless
/// runs, tools) and `Sdl` opens the device, falling back to `Null` with a
/// logged warning when it cannot, so a machine without a window or a sound
/// card still runs the game.
///
/// Each such module has the same shape: its backend interface in
/// `<Module>Backend.h` at the folder root, the headless backend in `null/`,
/// the SDL one in `sdl/` (the only place SDL is included), and
/// `<Module>Install.h` declaring `Install(Engine&, const <Module>Options&)`,
/// which adds the module's system once (a second call returns it) and
/// chooses the backend. `runtime::Install` calls them in frame order.
enum class Backend { Null, Sdl };

}  // namespace engine
