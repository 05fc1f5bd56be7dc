#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/gameplay/sewing/DollPartSewPoint.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace Velmo {

class BodyPartsManager;
class DollPartSewStringLine;
class GameDifficultyManager;
class SewPointPooler;
class SewStringLinePooler;
class SewingNeedle;

/// Which sew point is due next: fixed order 0, 1, 2...; pairs (an even
/// point and the odd one after it) in any order; fixed order with the
/// points' places shuffled within their rows.
// The values keep the names the doll data and its designers use.
// NOLINTNEXTLINE(readability-identifier-naming)
enum class PointCheckType { normal = 0, partner = 1, random = 2 };

/// One sew point of a part, as the data gives it.
struct SewPointStruct {
  engine::Vec2 SewPointPos;  ///< world position
  engine::Vec3 SewPointScale{1, 1, 1};
  int Id = 0;
  int PartnerId = 0;
  float NumPosOffset = 0;
  SewPointNumberDirection NumberDirection = SewPointNumberDirection::up;
  engine::Vec2 NumberPos;  ///< local to the point
  std::string NumberString;
  bool SewnStatus = false;
};

/// One thread line of a part; drawn when its stitch is made.
struct SewStringLineStruct {
  engine::Vec3 SewStringPos1;
  engine::Vec3 SewStringPos2;
  float LineWidth = 0.05f;
  int Id = 0;
  engine::Color LineMaterial{0.55f, 0.07f, 0.09f, 1};
};

/// Sews one part once it has reached its sewing place: lays out the wound's
/// sew points and thread lines from the pools, starts the needle, and judges
/// every press of the sew button by the part's rule. A right press draws the
/// thread between the last two sewn points; after the last one the part is
/// handed back to the body-parts manager.
class DollPartGameplay : public engine::Behaviour {
 public:
  engine::Ref<Velmo::BodyPartsManager> BodyPartsManager;
  PointCheckType CheckType = PointCheckType::normal;
  bool SewOrderIsUnique = false;
  engine::Vec2 NeedleStartPos1, NeedleEndPos1, NeedleStartPos2, NeedleEndPos2;
  engine::Vec3 NeedleScale{1, 1, 1};
  bool NeedleMoveVertical = false;
  std::vector<SewPointStruct> SewPoints;
  std::vector<engine::Ref<DollPartSewPoint>> SewPointsRef;
  /// `random` rule: the points' number labels, shuffled.
  std::vector<engine::Ref<engine::GameObject>> sewPointNums;
  std::vector<SewStringLineStruct> SewStringLines;
  std::vector<engine::Ref<DollPartSewStringLine>> SewStringLinesRef;
  /// How far each end of a drawn thread overhangs its point, per axis.
  float SewStringLinePosOffset = 0.02f;
  int targetPointId = 0;
  int currentPointId = -1;
  int prevPointId = 0;
  engine::Ref<GameDifficultyManager> gameDifficulty;
  engine::Ref<SewPointPooler> sewPointPooler;
  engine::Ref<SewStringLinePooler> sewStringLinePooler;
  engine::Ref<SewingNeedle> sewingNeedle;
  int sewPointCounter = 0;

  /// Lays out the points and lines, starts the needle, shows the sew button.
  void StartSewingGameplay();
  /// Judges one accepted press of the sew button.
  void SewButtonClicked();
  void CheckPointNormal();
  void CheckPointPartner();
  DollPartSewPoint* GetSewPointWithId(int id) const;
  /// After the last success animation: everything back to the pools.
  void FinishPart();
  /// Table reset while this part is current.
  void ResetPart();
  void HideSewStringLines();
  void ShowSewStringLines();
  int GetSewPointCount() const { return static_cast<int>(SewPoints.size()); }
  /// The data's position of entry `index` (not the possibly shuffled object).
  engine::Vec2 GetSewPointPosWithIndex(int index) const;
  bool GetSewOrderIsUnique() const { return SewOrderIsUnique; }
  void MistakeWrongPoint();
  void MistakeMissedAllPoints();

  /// The id due next (observers: the state view, the scripted player).
  int GetTargetPointId() const { return targetPointId; }
  PointCheckType GetCheckType() const { return CheckType; }
  /// Whether the point objects are laid out (between start and finish).
  bool IsLaidOut() const { return !SewPointsRef.empty(); }
  /// The laid-out point with this id, where it is now (shuffled places
  /// included); false when there is none.
  bool GetLaidOutPointPosition(int id, engine::Vec2& out) const;
  /// The unsewn points a press would sew now: the due point in fixed order;
  /// in pairs, the due pair point and every unsewn even point (pressing the
  /// due point again once sewn is accepted too, but sews nothing new).
  void GetAcceptedPointIds(std::vector<int>& out) const;

 private:
  void ReturnToPools();
  void DrawLine(int lineIndex, const DollPartSewPoint* from, const DollPartSewPoint* to);
  void RewardPress(bool lastPoint);
  void TakeCollaborators();
};

}  // namespace Velmo
