#pragma once

#include "engine/core/Math.h"
#include "engine/json/Codec.h"
#include "game/data/ContentReader.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Velmo {

/// One doll as the content file describes it. Texts are phrase keys of
/// assets/data/Localization.json, looked up when shown.
struct DollRecord {
  int32_t DollId = 0;
  /// The art folder's name: assets/sprites/dolls/<Key>/.
  std::string Key;
  /// Phrase key of the name shown in the new-doll popup.
  std::string DollName;
  /// Resource path of the whole doll's picture (new-doll popup).
  std::string DollSprite;
  float DollSpriteSizeMultiplier = 1.0f;
  /// World positions (1 unit = 100 design pixels) of the slide in and out.
  engine::Vec3 EnterPos;
  engine::Vec3 ActivePos;
  engine::Vec3 ExitPos;
  /// Seconds of one slide.
  float SlideDuration = 1.0f;
  /// Part names in the order they are wanted; clue i describes part i.
  std::vector<std::string> DollPartOrder;
  /// Per wanted part, its paragraphs as phrase keys.
  std::vector<std::vector<std::string>> Clues;
  /// The doll's parts, sewing places, sew points and needle rows: read by
  /// the sewing code's own reader. Null when the file gives none.
  engine::json::Value Parts;
  /// Where `Parts` sits in the file ("Dolls[3].Parts"), for its messages.
  std::string PartsPath;
  /// The drawn doll's box on its picture, left bottom and right top, in
  /// picture pixels from its centre (y up); none when the file gives none.
  bool HasFigure = false;
  engine::Vec2 FigureLow;
  engine::Vec2 FigureHigh;
};

/// The roster file, "Data/Dolls" (assets/data/Dolls.json).
///
/// Format version 1, a JSON object:
///
///     { "FormatVersion": 1,
///       "NewDollPercents": [70, 60, 50, 40, 30, 20, 0],
///       "Dolls": [ { "DollId": 0, "Key": "AlteredMimic", "DollName": "Doll/AlteredMimic",
///                    "DollSprite": "Sprite/dolls/AlteredMimic/Whole",
///                    "DollSpriteSizeMultiplier": 0.5,
///                    "EnterPos": [-16, 0.4, 0], "ActivePos": [0, 0.4, 0], "ExitPos": [16, 0.4, 0],
///                    "SlideDuration": 1.2,
///                    "DollPartOrder": ["Head", "LeftArm", "RightArm"],
///                    "Clues": [ { "ClueTexts": ["Clue/AlteredMimic/Head/1", "..."] }, ... ],
///                    "Parts": [ ... ],
///                    "Figure": { "Low": [-188, -368], "High": [185, 351] } }, ... ],
///       "TutorialDoll": { the same members } }
///
/// - `NewDollPercents`: one whole percent (0 to 100) per doll of `Dolls`;
///   entry n - 1 is the chance of a doll not yet obtained when n are.
/// - `Dolls`: the seven dolls, ids 0 to 6 each exactly once (the sound and
///   jumpscare tables are indexed by them), keys distinct.
/// - `DollPartOrder` and `Clues` have the same length, at least one; every
///   clue has at least one text. When `Parts` is an array of objects, every
///   name of `DollPartOrder` must be the `Name` of one of them.
/// - `Figure` (optional): the drawn doll's box on its picture, `High` right
///   of and above `Low`; written from the art by tools/content/doll_parts.py.
/// - `TutorialDoll` (optional): the doll of the first-run tutorial.
struct DollsData {
  static constexpr int FORMAT_VERSION = 1;
  static constexpr int DOLL_COUNT = 7;
  static constexpr const char* RESOURCE_PATH = "Data/Dolls";

  std::vector<int32_t> NewDollPercents;
  std::vector<DollRecord> Dolls;
  std::optional<DollRecord> TutorialDoll;

  /// The doll with this id, or null.
  const DollRecord* Find(int32_t dollId) const;

  /// Reads `json` as the file `file` names; the first problem ends it.
  static ContentLoad<DollsData> FromJson(const engine::json::Value& json, std::string fileLabel);
  /// Reads the file at a resource path (default "Data/Dolls").
  static ContentLoad<DollsData> Load(const std::string& resourcePath = RESOURCE_PATH);
};

/// The builder's entry point: the roster file, or its one error.
inline ContentLoad<DollsData> LoadDollsData() {
  return DollsData::Load();
}

}  // namespace Velmo
