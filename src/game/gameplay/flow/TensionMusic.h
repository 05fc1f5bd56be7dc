#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Velmo {

class AngryBar;
class GameStatusManager;

/// Raises the music's tension layer with the anger of the doll on the
/// table and lets it fall back when a part is sewn on: the layer's share is
/// `Peak` times the bar's fill (a little more than in proportion, so the
/// first mistakes are heard), less `Relief` of it for a while after each
/// sewn part. It moves towards that by `Rise` or `Fall` a second of game
/// time, so a paused game holds it, and it falls to nothing off the table.
class TensionMusic : public engine::Behaviour {
 public:
  engine::Ref<::Velmo::AngryBar> AngryBar;
  engine::Ref<::Velmo::GameStatusManager> GameStatusManager;

  float Peak = 0.85f;
  float Rise = 0.35f;
  float Fall = 0.25f;
  /// The share of the tension a sewn part takes away, and for how long.
  float Relief = 0.6f;
  float ReliefSeconds = 8.0f;

  /// Where the tension is heading now, 0 to 1 (for tests).
  float Target() const { return _target; }
  float Level() const { return _level; }

 protected:
  void Update() override;

 private:
  float _target = 0;
  float _level = 0;
  float _relief = 0;
  int _attached = -1;
  const void* _doll = nullptr;
};

}  // namespace Velmo
