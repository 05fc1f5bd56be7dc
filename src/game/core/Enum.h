#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Velmo::Enum {

/// The three audio channels.
enum class AudioSource : int32_t { OneShot = 0, SFX = 1, BGM = 2 };

/// Every sound of the game; the clip of each is the resource "Audio/" + its name.
enum class Sound : int32_t {
  MainBGM = 0,
  ClickButton = 1,
  CloseButton = 2,
  OpeningClosingStorySFX = 3,
  BridgingStorySFX = 4,
  SewingSFX = 5,
  SewStringSFX = 6,
  AngryBarAlteredMimicSFX = 7,
  AngryBarMissingMarionetteSFX = 8,
  AngryBarSuicideDollSFX = 9,
  AngryBarSilentDollSFX = 10,
  AngryBarWaxDollSFX = 11,
  AngryBarCarpenterDollSFX = 12,
  AngryBarSiameseTwinsDollSFX = 13,
  JumpscareAlteredMimicSFX = 14,
  JumpscareMissingMarionetteSFX = 15,
  JumpscareSuicideDollSFX = 16,
  JumpscareSilentDollSFX = 17,
  JumpscareWaxDollSFX = 18,
  JumpscareCarpenterDollSFX = 19,
  JumpscareSiameseTwinsDollSFX = 20,
  SuccessEffectSFX = 21,
  FailEffectSFX = 22,
};
inline constexpr int32_t SOUND_COUNT = 23;

/// Scene build indices.
enum class Scene : int32_t { Splash = 0, Game = 1 };

enum class Font : int32_t { Calibri = 0, Arial = 1 };

enum class Icon : int32_t { VelmoCoin = 0 };

enum class AnalyticsEvent : int32_t {};

enum class TutorialTrigger : int32_t {};

enum class TutorialStatus : int32_t { NotYet = 0, Done = 1 };

/// The two stored tables.
enum class PlayerPref : int32_t { User = 0, Device = 1 };

enum class SelectDirection : int32_t { Left = 1, Right = 2, Up = 3, Down = 4 };

/// The identifier's name as written in resource paths and data files.
std::string_view Name(Sound sound);
std::string_view Name(AudioSource source);
std::string_view Name(Scene scene);
std::string_view Name(Font font);
std::string_view Name(Icon icon);
std::string_view Name(TutorialStatus status);
std::string_view Name(PlayerPref table);
std::string_view Name(SelectDirection direction);

/// The identifier with this name, if any.
std::optional<Sound> SoundFromName(std::string_view name);
std::optional<AudioSource> AudioSourceFromName(std::string_view name);

}  // namespace Velmo::Enum
