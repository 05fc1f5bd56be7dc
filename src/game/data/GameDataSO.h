#pragma once

#include "engine/json/Codec.h"
#include "game/core/Enum.h"
#include "game/data/SceneData.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Velmo {

/// The channel a group of sounds plays on.
struct AudioStruct {
  Enum::AudioSource AudioSource = Enum::AudioSource::OneShot;
  std::vector<Enum::Sound> Sounds;

  bool operator==(const AudioStruct&) const = default;
};

/// The game's static configuration, read once at start-up from the data file
/// "Data/GameDataSO" (assets/data/GameDataSO.json) and never changed.
///
/// File format, version 1 (a JSON object):
///
///     {
///       "FormatVersion": 1,
///       "SceneData": [ { "Scene": "Game", "ShowLoading": true,
///                        "Sprites": [ { "AssetPath": "Sprite/Dolls", "SubAssetName": "Wax" } ],
///                        "SceneObjects": [] } ],
///       "AudioTypeData": [ { "AudioSource": "BGM", "Sounds": [ "MainBGM" ] } ],
///       "TutorialSectionStep": [ 13 ],
///       "TutorialExcludeStepArray": [ 1003 ]
///     }
///
/// - `FormatVersion` (integer, required): 1. A newer version is not read.
/// - `SceneData` (array, default empty): `Scene` (a `Enum::Scene` name or
///   number, required), `ShowLoading` (bool, default false), `Sprites` and
///   `SceneObjects` (arrays of asset references, default empty).
/// - `AudioTypeData` (array, default empty): `AudioSource` (a channel name
///   or number, required) and `Sounds` (sound names or numbers). The first
///   entry that lists a sound gives its channel.
/// - `TutorialSectionStep` (integers, default empty): element s - 1 is the
///   number of paces of tutorial section s.
/// - `TutorialExcludeStepArray` (integers, default empty): steps a tap does
///   not advance.
///
/// Reading keeps going past errors: a bad entry or element is skipped, a bad
/// member keeps its default, and each problem is reported with its path
/// ("AudioTypeData[1].Sounds[3]: unknown sound \"Foo\"").
struct GameDataSO {
  static constexpr int FORMAT_VERSION = 1;

  int FormatVersion = FORMAT_VERSION;
  std::vector<Velmo::SceneData> SceneData;
  std::vector<AudioStruct> AudioTypeData;
  std::vector<int32_t> TutorialSectionStep;
  std::vector<int32_t> TutorialExcludeStepArray;

  /// The channel of the first entry that lists `sound`; none, with a
  /// warning, for a sound the table does not list.
  std::optional<Enum::AudioSource> GetAudioType(Enum::Sound sound) const;

  /// The configuration in `json`; none when it is not an object or its
  /// `FormatVersion` is missing or newer than FORMAT_VERSION. Every problem
  /// is appended to `errors`.
  static std::optional<GameDataSO> FromJson(const engine::json::Value& json,
                                            std::vector<std::string>& errors);
  /// The same from the JSON file at a resource path
  /// (`Const::RESLOC_DATA_GAMEINIT`); none also when it is missing or is not
  /// JSON.
  static std::optional<GameDataSO> Load(const std::string& path, std::vector<std::string>& errors);

  bool operator==(const GameDataSO&) const = default;
};

}  // namespace Velmo
