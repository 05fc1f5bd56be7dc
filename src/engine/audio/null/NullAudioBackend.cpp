/*
 * Ends a voice once its counted seconds reach the clip's length; an empty clip ends at once.
 */
#include "engine/audio/null/NullAudioBackend.h"

#include "engine/audio/AudioClip.h"

namespace engine::audio {

bool NullAudioBackend::HasEnded(int, const AudioClip& clip, double position) {
  return position >= clip.length();
}

}  // namespace engine::audio
