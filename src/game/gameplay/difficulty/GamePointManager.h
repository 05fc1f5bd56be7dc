#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <cstdint>

namespace engine {
class Text;
}

namespace Velmo {

class GameDataManager;

/// The run's merit points (one per completed doll) and attached parts, each
/// also passed to the progress store, which keeps the totals and the best
/// score.
class GamePointManager : public engine::Behaviour {
 public:
  engine::Ref<GameDataManager> GameData;
  /// Parts attached since the scene started.
  int32_t TotalPartCount = 0;
  /// Merit points of the current run.
  int32_t MeritPoint = 0;
  /// Shows `MeritPoint` in decimal.
  engine::Ref<engine::Text> MeritPointText;

  /// Stored total, run's points, best score offered, label refreshed.
  void EarnMeritPoint(int32_t addAmount);
  void AddPartCount(int32_t addAmount);
  /// The run's points back to 0, label refreshed.
  void ResetMeritPoint();
  void UpdateMeritPointText();
  int32_t GetMeritPoint() const { return MeritPoint; }
  int32_t GetPartCount() const { return TotalPartCount; }
};

}  // namespace Velmo
