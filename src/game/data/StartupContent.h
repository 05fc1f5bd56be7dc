#pragma once

#include <string>

namespace Velmo {

/// The content the game cannot start without, read before anything uses
/// it: the assets root's resources.json, the game data
/// (assets/data/GameDataSO.json) and the animation files whose events the
/// game waits on (the popups', the loading screen's, the needle's and the
/// sewing effects'). Readers elsewhere skip what they cannot use, which
/// leaves a game that waits forever; this refuses it instead.
///
/// The first problem, as the error screen shows it ("assets/resources.json:
/// folders.Data: expected a relative directory, found 5"); empty when every
/// file reads and has what the game needs.
std::string CheckStartupContent();

}  // namespace Velmo
