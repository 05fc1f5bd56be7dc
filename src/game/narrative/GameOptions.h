#pragma once

namespace Velmo {

/// The two comfort options of the options screen, kept in this device's
/// table. Without a device table both read as off and changes last for the
/// run only.
struct GameOptions {
  static bool ReduceJumpscares();
  static bool Captions();
  /// Change the option and write the device table at once.
  static void SetReduceJumpscares(bool on);
  static void SetCaptions(bool on);
};

}  // namespace Velmo
