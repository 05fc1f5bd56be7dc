#pragma once

#include "engine/core/Math.h"
#include "engine/json/Json.h"
#include "game/data/ContentReader.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Velmo {

/// One page of a paged story: its picture and the phrase key of its text.
struct StoryPage {
  std::string Picture;
  std::string Text;
  /// Pictures that fade in one after another over the page when it is
  /// reached; Next waits for the last. Empty for a plain page.
  std::vector<std::string> ImageBatch;
};

/// The story told when the player owns n dolls (entry n - 1): paragraphs as
/// phrase keys.
struct BridgingStoryRecord {
  std::vector<std::string> Paragraphs;
};

/// How a doll's close-up moves when it arrives.
enum class ScareMotion : uint8_t {
  /// Rushes at the player, overshoots and settles, still creeping closer.
  Lunge,
  /// Arrives still, holds a moment, then the head snaps over and back.
  HeadJerk,
  /// Twitches from place to place as if it could not hold still.
  Jitter,
  /// Arrives, then the face sinks into the dark and the eyes light up.
  Eyes,
  /// Yanked up on strings pulled taut, and tugged again.
  Strings,
};

/// "Lunge", "HeadJerk", "Jitter", "Eyes", "Strings".
std::string_view ScareMotionName(ScareMotion motion);

/// One doll's jumpscare: its close-up, the timing of its clip and the
/// motion that fits the doll.
struct JumpscareRecord {
  int32_t DollId = 0;
  std::string Closeup;
  /// Seconds of the clip (game time); the sting sounds at `StingAt`, the
  /// moment the close-up has arrived.
  float Length = 1.6f;
  float StingAt = 0.1f;
  /// The pause after the clip, in real seconds.
  float DelayAfterFinish = 1.0f;
  ScareMotion Motion = ScareMotion::Lunge;
  /// How far the motion goes, 1 as designed.
  float Strength = 1.0f;
  /// Where the eyes are on the close-up (design pixels of the 1920x1080
  /// frame from its top left), for `Eyes`.
  std::vector<engine::Vec2> Eyes;
  /// Where the strings hold the close-up (the same pixels), for `Strings`.
  std::vector<engine::Vec2> Strings;
};

/// What the stage itself plays at every jumpscare, beside the doll's own
/// clip: its clip, whose "PlaySfx" events pick a sound of `Sounds` by index.
struct JumpscareStageRecord {
  std::string Clip;
  /// Sound clips by resource path ("Audio/SewStringSFX").
  std::vector<std::string> Sounds;
};

/// A doll's place in the gallery.
struct GalleryRecord {
  int32_t DollId = 0;
  /// Phrase key of the description.
  std::string Info;
  float SizeMultiplier = 1.0f;
};

/// The achievements' targets and the platform ids.
struct AchievementRecord {
  int32_t ExpertPoint = 0;
  int32_t DaredevilPoint = 0;
  int32_t ReviveMasterPoint = 0;
  int32_t TailorPoint = 0;
  std::string ExpertId, DaredevilId, ReviveMasterId, TailorId, DollCollectorId;
  std::string LeaderboardMeritPointId;
};

/// The stories, jumpscares, gallery places, achievements and the revive
/// window: assets/data/Narrative.json.
///
///     { "FormatVersion": 1, "CountdownTime": 5,
///       "OpeningStory": [ {"Picture": "Sprite/stories/Opening1", "Text": "Story/Opening/1",
///                          "ImageBatch": ["Sprite/stories/Doll0", ...] (optional)} ],
///       "ClosingStory": [ ... ], "PreClosingStory": "Story/PreClosing",
///       "BridgingStories": [ {"Paragraphs": ["Story/Bridging/1/1", ...]} x7 ],
///       "Jumpscares": [ {"DollId": 0, "Closeup": "Sprite/dolls/AlteredMimic/Closeup",
///                        "Length": 1.6, "StingAt": 0.1, "DelayAfterFinish": 1.0,
///                        "Motion": "Jitter" (optional, "Lunge"), "Strength": 1 (optional),
///                        "Eyes": [[x, y], ...] (with "Eyes"),
///                        "Strings": [[x, y], ...] (with "Strings")} x7 ],
///       "JumpscareStage": {"Clip": "Anim/game/JumpscareStage", "Sounds": ["Audio/..."]},
///       "Gallery": [ {"DollId": 0, "Info": "Gallery/AlteredMimic", "SizeMultiplier": 1} x7 ],
///       "Achievements": { "ExpertPoint": 50, ..., "ExpertId": "...", ... } }
///
/// Doll ids 0 to 6 appear once each in `Jumpscares` and `Gallery`; there is
/// one bridging story per doll count; every phrase key must exist in the
/// localization table when `phrases` is given.
struct NarrativeData {
  static constexpr int FORMAT_VERSION = 1;
  static constexpr int DOLL_COUNT = 7;
  static constexpr const char* RESOURCE_PATH = "Data/Narrative";

  int CountdownTime = 5;
  std::vector<StoryPage> OpeningStory;
  std::vector<StoryPage> ClosingStory;
  std::string PreClosingStory;
  std::vector<BridgingStoryRecord> BridgingStories;
  std::vector<JumpscareRecord> Jumpscares;
  JumpscareStageRecord JumpscareStage;
  std::vector<GalleryRecord> Gallery;
  AchievementRecord Achievements;
  /// How the file is named in messages ("assets/data/Narrative.json").
  std::string FileLabel;

  const JumpscareRecord* FindJumpscare(int32_t dollId) const;
  const GalleryRecord* FindGallery(int32_t dollId) const;

  static ContentLoad<NarrativeData> FromJson(const engine::json::Value& json,
                                             std::string fileLabel);
  static ContentLoad<NarrativeData> Load(const std::string& resourcePath = RESOURCE_PATH);
};

}  // namespace Velmo
