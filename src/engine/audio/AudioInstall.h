#pragma once

#include "engine/audio/AudioSystem.h"
#include "engine/core/Backend.h"
#include "engine/core/Engine.h"

namespace engine::audio {

struct AudioOptions {
  Backend backend = Backend::Null;
};

/// Adds the audio system to `engine` (once; a second call returns the first).
/// `Backend::Null` tracks sounds without a device; `Backend::Sdl` opens the
/// default device through SDL_mixer, and when none opens the game runs
/// silent on the null backend with a warning.
AudioSystem& Install(Engine& engine, const AudioOptions& options = {});

}  // namespace engine::audio
