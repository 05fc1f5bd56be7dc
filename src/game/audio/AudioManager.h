#pragma once

#include "engine/core/Component.h"

namespace Velmo {

/// The game's single sound player.
class AudioManager : public engine::Behaviour {
 public:
  void LoadAsset() { _loaded = true; }
  bool loaded() const { return _loaded; }

 private:
  bool _loaded = false;
};

}  // namespace Velmo
