#pragma once

#include "engine/json/Json.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Velmo {

class DollManager;
class DollPartButtonPooler;
class GameStatusManager;
class SewPointPooler;
class SewStringLinePooler;
class SewingNeedle;

/// What every doll of the scene shares: the sew point, thread line and part
/// button pools and the one needle. Built once per game scene.
struct SewingPieces {
  SewPointPooler* SewPoints = nullptr;
  SewStringLinePooler* SewStringLines = nullptr;
  DollPartButtonPooler* PartButtons = nullptr;
  SewingNeedle* Needle = nullptr;
  engine::GameObject* SewButton = nullptr;
  /// Above the part buttons: where Up from the row leads.
  engine::GameObject* ClueButton = nullptr;
};

/// Builds the shared pieces: the pools and the needle under `worldRoot`
/// (which must sit at the world origin, unrotated and unscaled), the part
/// button pool under `buttonParent` (inside a screen-space overlay canvas),
/// and gives `sewButton` the sew button's selection behaviour.
SewingPieces BuildSewingPieces(engine::Transform* worldRoot, engine::Transform* buttonParent,
                               engine::GameObject* sewButton, GameStatusManager* status);

/// Where Left and Right lead from one part's button: indices of parts, or
/// -1 for nowhere.
struct PartNeighbours {
  int Left = -1;
  int Right = -1;
  bool operator==(const PartNeighbours&) const = default;
};

/// One doll's parts as the remote sees them, all indexed by part.
struct PartNavigationInput {
  /// Partners start attached and are never offered.
  std::vector<bool> IsPartner;
  /// Where each part rests on the table, left to right.
  std::vector<float> RestingX;
  /// The part indices of the doll's part order.
  std::vector<int> PartOrder;
};

/// Per part, entry k - 1 holds its neighbours while k parts are attached.
/// Partners have no entries.
using PartNavigation = std::vector<std::vector<PartNeighbours>>;

/// The remote moves between the parts still offered, in their order on the
/// table. Attached are the partners, then the part order's first ones (only
/// the wanted part can be attached, and a siamese pair counts as two).
PartNavigation BuildPartNavigation(const PartNavigationInput& input);

/// Builds `doll`'s table from its "Parts" section: the body-parts manager,
/// every part with its picture, movers and sewing, the siamese body, and the
/// part order of the doll's clues (`DollManager::DollPartOrder` from the
/// names of `partOrder`). `path` is where the section sits in
/// assets/data/Dolls.json. Returns the first problem ("assets/data/Dolls.json:
/// Dolls[2].Parts[1].Sewing.Lines: ..."), or empty when built.
std::string BuildDollParts(DollManager& doll, const engine::json::Value& parts,
                           const std::string& path, const std::vector<std::string>& partOrder,
                           const SewingPieces& pieces);

}  // namespace Velmo
