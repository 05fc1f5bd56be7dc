#pragma once

namespace app {

/// Builds the interface check screen in the current engine's world: one of
/// each control (buttons, a disabled button, a toggle, a slider, a
/// scrollable list with its scrollbar, a hold button with pointer down and
/// up triggers), an event system with the first button selected, and a
/// status line that reports what the controls do. Everything is reachable
/// with the direction keys, OK and Back alone, with a gamepad, and with the
/// mouse or touch. The engine needs a renderer, the input system and the
/// `EventSystemDriver` installed.
void BuildUiDemo();

}  // namespace app
