#pragma once

#include "engine/core/Math.h"
#include "engine/json/Json.h"
#include "game/data/ContentReader.h"
#include "game/gameplay/sewing/DollPart.h"
#include "game/gameplay/sewing/DollPartGameplay.h"

#include <string>
#include <vector>

namespace Velmo {

/// One sew point of a part's wound as the doll file gives it. Positions are
/// design pixels of the doll's picture (y up, from its centre), taken with
/// the part at its sewing place.
struct SewPointRecord {
  int Id = 0;
  int PartnerId = 0;
  engine::Vec2 Pos;
  std::string Number;
  /// The number label's place next to the point, in hole diameters.
  engine::Vec2 NumberPos{0, 1.3f};
};

/// How a part is sewn: its rule, its two rows of points, the needle's rows
/// and size, and the thread lines.
struct SewingRecord {
  PointCheckType CheckType = PointCheckType::normal;
  std::vector<SewPointRecord> Points;
  /// Start and end of row 1, start and end of row 2 (design pixels).
  engine::Vec2 NeedleRows[4];
  float NeedleScale = 0.55f;
  /// A hole's scale: its collider's diameter in world units.
  float PointScale = 0.1f;
  int Lines = 0;
  /// World units.
  float LineWidth = 0.035f;
  float LineOffset = 0.03f;
};

/// One part of a doll: a fixed partner (the torso) or a torn-off part.
struct DollPartRecord {
  std::string Name;
  bool Partner = false;
  DollPartType Type = DollPartType::normal;
  /// The part it attaches to (torn-off parts only).
  std::string PartnerName;
  /// Empty for a partner drawn by another picture.
  std::string Sprite;
  engine::Vec2 Attached;
  engine::Vec2 Detached;
  float DetachedRotation = 0;
  engine::Vec2 Attaching;
  engine::Vec2 PartnerAttaching;
  engine::Vec2 CameraPosition;
  float CameraSize = 1.7f;
  int AttachedOrder = 2;
  int DetachedOrder = 1;
  /// A siamese twin that moves the twins' shared body, and the body's two
  /// places (the twins' own places are relative to the body).
  bool MovesBody = false;
  engine::Vec2 BodyAttached;
  engine::Vec2 BodyDetached;
  /// The piece shown once the twins are on (picture and place on the body).
  std::string ExtraSprite;
  engine::Vec2 ExtraAttached;
  /// False for the siamese twin that sews its pair's wound: the twins share
  /// one sewing, given on one of them, so either twin picked sews the same.
  bool HasSewing = true;
  SewingRecord Sewing;
};

/// The siamese twins' shared body.
struct SiameseBodyRecord {
  std::string Sprite;
  engine::Vec2 Attached;
  engine::Vec2 Detached;
};

struct DollPartsData {
  std::vector<DollPartRecord> Parts;
  bool HasSiameseBody = false;
  SiameseBodyRecord SiameseBody;

  /// The index of the part named `name`, or -1.
  int IndexOf(const std::string& name) const;
};

/// Reads a doll's "Parts" section (at `path` in `file`) and checks it: ids
/// equal indices, partner pairs name each other, at least one line fewer than
/// points and at least two points a row, every part names an existing
/// partner, siamese twins name each other. Problems go to `file`; the result
/// is only meaningful when `file` has not failed.
DollPartsData ReadDollParts(ContentFile& file, const engine::json::Value& parts,
                            const std::string& path);

}  // namespace Velmo
