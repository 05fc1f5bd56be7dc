/*
 * Translates enumeration values to their text names and, for sounds and audio channels, back
 * again. Each Name overload hands its own table to Pick, which uses the enumerator's number as the
 * index, so the order of a table must match the numbers in the header. The reverse lookups search
 * the same names, which keeps both directions in agreement. The views returned point at string
 * literals and stay valid.
 */
#include "game/core/Enum.h"

#include <array>

namespace Velmo::Enum {
namespace {

// Position is the value: "SewingSFX" stands at index 5 because Sound::SewingSFX is 5. Too many
// names fail to compile, but too few leave empty names at the end.
constexpr std::array<std::string_view, SOUND_COUNT> SOUND_NAMES = {
    "MainBGM",
    "ClickButton",
    "CloseButton",
    "OpeningClosingStorySFX",
    "BridgingStorySFX",
    "SewingSFX",
    "SewStringSFX",
    "AngryBarAlteredMimicSFX",
    "AngryBarMissingMarionetteSFX",
    "AngryBarSuicideDollSFX",
    "AngryBarSilentDollSFX",
    "AngryBarWaxDollSFX",
    "AngryBarCarpenterDollSFX",
    "AngryBarSiameseTwinsDollSFX",
    "JumpscareAlteredMimicSFX",
    "JumpscareMissingMarionetteSFX",
    "JumpscareSuicideDollSFX",
    "JumpscareSilentDollSFX",
    "JumpscareWaxDollSFX",
    "JumpscareCarpenterDollSFX",
    "JumpscareSiameseTwinsDollSFX",
    "SuccessEffectSFX",
    "FailEffectSFX",
};

// The bound N comes from the table itself. A number outside it, such as -1 or 23 for the 23
// sounds, gives an empty view.
template <size_t N>
std::string_view Pick(const std::array<std::string_view, N>& names, int32_t value) {
  return value >= 0 && static_cast<size_t>(value) < N ? names[static_cast<size_t>(value)]
                                                      : std::string_view();
}

}  // namespace

std::string_view Name(Sound sound) {
  return Pick(SOUND_NAMES, static_cast<int32_t>(sound));
}

std::string_view Name(AudioSource source) {
  static constexpr std::array<std::string_view, 3> NAMES = {"OneShot", "SFX", "BGM"};
  return Pick(NAMES, static_cast<int32_t>(source));
}

std::string_view Name(Scene scene) {
  static constexpr std::array<std::string_view, 2> NAMES = {"Splash", "Game"};
  return Pick(NAMES, static_cast<int32_t>(scene));
}

std::string_view Name(Font font) {
  static constexpr std::array<std::string_view, 2> NAMES = {"Calibri", "Arial"};
  return Pick(NAMES, static_cast<int32_t>(font));
}

std::string_view Name(Icon icon) {
  static constexpr std::array<std::string_view, 1> NAMES = {"VelmoCoin"};
  return Pick(NAMES, static_cast<int32_t>(icon));
}

std::string_view Name(TutorialStatus status) {
  static constexpr std::array<std::string_view, 2> NAMES = {"NotYet", "Done"};
  return Pick(NAMES, static_cast<int32_t>(status));
}

std::string_view Name(PlayerPref table) {
  static constexpr std::array<std::string_view, 2> NAMES = {"User", "Device"};
  return Pick(NAMES, static_cast<int32_t>(table));
}

std::string_view Name(SelectDirection direction) {
  // The directions start at 1, so an empty entry fills index 0. Without it Left (1) would read
  // "Right" and Down (4) would fall outside the table.
  static constexpr std::array<std::string_view, 5> NAMES = {"", "Left", "Right", "Up", "Down"};
  return Pick(NAMES, static_cast<int32_t>(direction));
}

// The match is exact, case included: "CloseButton" is found at index 2 and gives
// Sound::CloseButton. An empty text matches nothing.
std::optional<Sound> SoundFromName(std::string_view name) {
  for (size_t i = 0; i < SOUND_NAMES.size(); ++i)
    if (SOUND_NAMES[i] == name) return static_cast<Sound>(i);
  return std::nullopt;
}

std::optional<AudioSource> AudioSourceFromName(std::string_view name) {
  // Asks Name for each channel because the table is local to that function; the bound 3 has to
  // grow with it.
  for (int32_t i = 0; i < 3; ++i)
    if (Name(static_cast<AudioSource>(i)) == name) return static_cast<AudioSource>(i);
  return std::nullopt;
}

}  // namespace Velmo::Enum
