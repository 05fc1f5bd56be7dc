#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/gameplay/sewing/SewNeedle.h"

#include <vector>

namespace Velmo {

class AngryBar;
class DollManager;
class DollPart;
class GameDifficultyManager;
class GameStatusManager;
class SewNeedle;
class SewPoint;
class SewString;
class SewingGameplayManager;

/// Judges the presses for one part sewn with the sweep needle: the part's
/// scene-placed points are due in id order; each odd point closes a pair
/// and shows its thread piece.
class SewPointManager : public engine::Behaviour {
 public:
  engine::Ref<Velmo::SewingGameplayManager> SewingGameplayManager;
  engine::Ref<Velmo::DollPart> DollPart;
  engine::Ref<Velmo::SewNeedle> SewNeedle;
  std::vector<engine::Ref<SewPoint>> SewPoints;
  int CurrentSewPoint = 0;
  std::vector<engine::Ref<SewString>> SewStrings;
  int MissCounter = 0;
  engine::Ref<Velmo::DollManager> dollManager;
  engine::Ref<AngryBar> angryBar;
  engine::Ref<GameDifficultyManager> gameDifficulty;
  engine::Ref<GameStatusManager> gameStatus;

  void SewButtonClicked();
  void SewingPoint(int id);
  void WaitFinishPart();
  void FinishPart();
  void ResetSewPoints();
  Velmo::SewNeedle* GetSewNeedle() const { return SewNeedle.get(); }
  void MistakeWrongPoint();
  void MistakeMissedAllPoint();

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void TakeFromDoll();
};

}  // namespace Velmo
