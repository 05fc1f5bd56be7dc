#pragma once

namespace Velmo {

/// What the volume sliders need of the game's progress store: the two
/// stored volumes in percent (0 to 100), and the updates that keep the
/// working copy and apply the levels to the audio channels.
class IVolumeStore {
 public:
  virtual ~IVolumeStore() = default;
  virtual float GetSfxVolume() const = 0;
  virtual float GetBgmVolume() const = 0;
  virtual void UpdateSfxVolume(int newVol) = 0;
  virtual void UpdateBgmVolume(int newVol) = 0;
};

}  // namespace Velmo
