#pragma once

namespace app {

/// The sweep needle over scene-placed sew points, with a sew button: press
/// it (Enter, Space, A, a click or a tap) when the needle is over the next
/// hole. Builds into the current world.
void BuildSweepDemo();

}  // namespace app
