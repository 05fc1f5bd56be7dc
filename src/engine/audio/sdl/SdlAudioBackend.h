#pragma once

#include "engine/audio/AudioBackend.h"

#include <memory>
#include <string>

namespace engine::audio {

/// Opens the default audio device through SDL_mixer and plays every voice on
/// a mixer channel of the same index (channels are added as voices are).
/// Decoded clips are converted to the device's format on first play and
/// cached for as long as the clip lives. Streamed clips are decoded as they
/// are heard: the first on SDL_mixer's music stream, any other at once on its
/// own channel. Returns null and sets `error` when no device
/// opens.
std::unique_ptr<AudioBackend> CreateSdlAudioBackend(std::string& error);

}  // namespace engine::audio
