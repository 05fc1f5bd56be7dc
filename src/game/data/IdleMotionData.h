#pragma once

#include "engine/core/Math.h"
#include "engine/json/Json.h"
#include "game/data/ContentReader.h"

#include <string>
#include <vector>

namespace Velmo {

/// What moves on a screen while the player decides, and how fast:
/// assets/data/IdleMotion.json. Places are design pixels of the 1920x1080
/// frame from its top left (the room pictures' own coordinates); a doll's
/// eyes are pixels of its art canvas, as its layout gives them.
///
///     { "FormatVersion": 1,
///       "Breath": {"Period": 4.6, "Scale": 0.014},
///       "Blink": {"MinGap": 2, "MaxGap": 6, "Length": 0.2},
///       "Lamp": {"SwayDegrees": 1.8, "SwayPeriod": 6.5, "FlickerHz": [0.45, 1.3],
///                "FlickerDepth": 0.35},
///       "Dust": {"Count": 18, "Rise": 16, "Drift": 22, "Life": 7},
///       "Rain": {"Count": 26, "Speed": 1100, "SlantDegrees": 8},
///       "Gleam": {"Period": 2.6, "Length": 0.55},
///       "Rooms": [ {"Screen": "MainMenu", "Lamp": [960, 0], "Light": [x, y, w, h],
///                   "Dust": [x, y, w, h], "Eyes": [[x, y], ...], "EyeSize": 16} ],
///       "DollEyes": [ {"Doll": "WaxDoll", "Part": "Head", "Canvas": [640, 800],
///                      "Eyes": [[x, y], ...]} ],
///       "RainPages": [ {"Picture": "Sprite/stories/Opening1", "Area": [x, y, w, h]} ] }
///
/// The lamp's flicker stays below three changes a second (its rates are
/// refused from 3 Hz up), so it never reads as a flashing light.
struct IdleMotionData {
  static constexpr int FORMAT_VERSION = 1;
  static constexpr const char* RESOURCE_PATH = "Data/IdleMotion";
  /// The fastest the lamp may flicker, in changes a second.
  static constexpr float MAX_FLICKER_HZ = 2.9f;

  struct Breath {
    float Period = 4.6f;
    /// The share the doll swells by at the top of a breath.
    float Scale = 0.014f;
  };
  struct Blink {
    float MinGap = 2.0f, MaxGap = 6.0f;
    float Length = 0.2f;
  };
  struct Lamp {
    float SwayDegrees = 1.8f, SwayPeriod = 6.5f;
    /// Two slow waves whose sum is the flicker (changes a second).
    float FlickerHz[2] = {0.45f, 1.3f};
    /// How far the light dips at most (0: steady).
    float FlickerDepth = 0.35f;
  };
  struct Dust {
    int Count = 18;
    /// Design pixels a second upwards, and the width of the sideways drift.
    float Rise = 16, Drift = 22;
    /// Seconds a speck shows before it fades out and comes back elsewhere.
    float Life = 7;
  };
  struct Rain {
    int Count = 26;
    float Speed = 1100;
    float SlantDegrees = 8;
  };
  struct Gleam {
    float Period = 2.6f, Length = 0.55f;
  };
  struct Room {
    /// "MainMenu" or "MainGame".
    std::string Screen;
    engine::Vec2 Lamp;
    /// Centre and size of the lamp's light.
    engine::Vec2 LightCentre, LightSize;
    /// Where dust drifts: left, top, width, height.
    engine::Vec2 DustAt, DustSize;
    std::vector<engine::Vec2> Eyes;
    float EyeSize = 16;
  };
  struct DollEyes {
    /// The doll's key ("WaxDoll"; "Tutorial" for the first night's doll).
    std::string Doll;
    /// The part whose picture holds the eyes ("Head"; "Body" when the head
    /// is part of the body).
    std::string Part;
    /// The doll art's canvas (its layout's size): eyes are pixels of it,
    /// from its top left.
    engine::Vec2 Canvas;
    std::vector<engine::Vec2> Eyes;
  };
  struct RainPage {
    std::string Picture;
    engine::Vec2 At, Size;
  };

  Breath Breathing;
  Blink Blinking;
  Lamp Lamplight;
  Dust Specks;
  Rain Rainfall;
  Gleam Gleaming;
  std::vector<Room> Rooms;
  std::vector<DollEyes> Dolls;
  std::vector<RainPage> RainPages;

  const Room* FindRoom(std::string_view screen) const;
  const DollEyes* FindDoll(std::string_view key) const;
  const RainPage* FindRainPage(std::string_view picture) const;

  static ContentLoad<IdleMotionData> FromJson(const engine::json::Value& json,
                                              std::string fileLabel);
  static ContentLoad<IdleMotionData> Load(const std::string& resourcePath = RESOURCE_PATH);
};

}  // namespace Velmo
