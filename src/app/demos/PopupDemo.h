#pragma once

namespace app {

/// Builds the popup check screen in the current engine's world: the shared
/// popups on their canvas (as the hub's popup manager builds them), a column
/// of buttons that open each one, and a status line with the stack and the
/// last answer. At start it opens the info, selection and notification
/// popups in turn, stacked. Mouse and touch tap; Back (Escape, gamepad B)
/// closes the top popup; with `--tv` the direction keys or D-pad move the
/// selection and OK (Enter, gamepad A) presses. The engine needs a renderer,
/// the input system, the event system driver, the animation system and the
/// asset loaders installed (`engine::runtime::Install` does all of it).
void BuildPopupDemo();

}  // namespace app
