/*
 * Keeps the run's two counters and forwards each increment to the progress store; the store and
 * the label are both optional, and counting goes on without them.
 */
#include "game/gameplay/difficulty/GamePointManager.h"

#include "engine/render/Text.h"
#include "game/gameplay/progress/GameDataManager.h"

#include <string>

namespace Velmo {

void GamePointManager::EarnMeritPoint(int32_t addAmount) {
  if (GameData) GameData->UpdateMeritPoint(addAmount);
  MeritPoint += addAmount;
  // Takes the run's new sum, not the increment, so it must follow the addition: 4 points plus 1
  // offers 5.
  if (GameData) GameData->UpdateHighScoreMeritPoint(MeritPoint);
  UpdateMeritPointText();
}

void GamePointManager::AddPartCount(int32_t addAmount) {
  if (GameData) GameData->UpdatePartCount(addAmount);
  TotalPartCount += addAmount;
}

void GamePointManager::ResetMeritPoint() {
  MeritPoint = 0;
  UpdateMeritPointText();
}

void GamePointManager::UpdateMeritPointText() {
  if (MeritPointText) MeritPointText->SetText(std::to_string(MeritPoint));
}

}  // namespace Velmo
