#pragma once

namespace app {

/// Builds the sound check screen in the current engine's world: the game's
/// audio manager with every shipped clip loaded, playing each sound in turn
/// on the channel the game data gives it, with its name, channel, length and
/// peak on screen and the list of all sounds beside it; the music plays for
/// a stretch of its loop, then the list starts again. At build it prints
/// every sound's name, measured length and peak to standard output (what a
/// headless run shows). The engine needs a renderer, the audio system and
/// the asset loaders installed (`engine::runtime::Install` does all of it).
void BuildSoundsDemo();

}  // namespace app
