/*
 * Keeps an anger amount within its scale and shows it as a fill fraction and one of three picture
 * sets. Changes made through the methods redraw the bar, and an add that leaves it full asks for
 * the game over only after the redraw.
 */
#include "game/gameplay/difficulty/AngryBar.h"

#include "engine/render/Image.h"
#include "game/gameplay/difficulty/DifficultyData.h"
#include "game/gameplay/flow/GameStatusManager.h"

#include <algorithm>

namespace Velmo {

void AngryBar::Awake() {
  UpdateBar();
}

void AngryBar::SetScale(const AngerScale& scale) {
  MaxAngerAmount = scale.MaxAngerAmount;
  LowAngerAmount = scale.LowAngerAmount;
  MidAngerAmount = scale.MidAngerAmount;
  HighAngerAmount = scale.HighAngerAmount;
  // An amount of 80 under a new maximum of 50 becomes 50, but no game over is asked for until the
  // next add. The inner max keeps the clamp's bounds in order for a negative maximum.
  AngerAmount = std::clamp(AngerAmount, 0, std::max(MaxAngerAmount, 0));
  UpdateBar();
}

bool AngryBar::Add(int32_t amount) {
  // Summed wide: a huge amount must clamp, not wrap round to calm.
  const int64_t sum = static_cast<int64_t>(AngerAmount) + amount;
  AngerAmount = static_cast<int32_t>(std::clamp<int64_t>(sum, 0, std::max(MaxAngerAmount, 0)));
  UpdateBar();
  // With a maximum of 100, 95 + 10 is clamped to 100 and reports full.
  return AngerAmount == MaxAngerAmount;
}

void AngryBar::AddBarAmount(int32_t amount, int32_t code) {
  if (Add(amount) && GameStatus) GameStatus->GameOver(code);
}

void AngryBar::AddBarAmount(int32_t amount) {
  if (Add(amount) && GameStatus) GameStatus->GameOver();
}

void AngryBar::ResetBarAmount() {
  AngerAmount = 0;
  UpdateBar();
}

int AngryBar::GetAngerLevel() const {
  // Thresholds belong to the lower level: with 30 and 60, an amount of 30 gives 0, 31 gives 1 and
  // 61 gives 2.
  if (AngerAmount <= LowAngerAmount) return 0;
  if (AngerAmount <= MidAngerAmount) return 1;
  return 2;
}

float AngryBar::GetFillFraction() const {
  if (MaxAngerAmount <= 0) return 0.0f;
  return static_cast<float>(AngerAmount) / static_cast<float>(MaxAngerAmount);
}

void AngryBar::UpdateBar() {
  const auto level = static_cast<std::size_t>(GetAngerLevel());
  if (BarFillImage) {
    BarFillImage->SetFillAmount(GetFillFraction());
    // A level without a sprite keeps the picture shown before.
    if (BarFillImages[level]) BarFillImage->SetSprite(BarFillImages[level]);
  }
  if (BarHead && BarHeadImages[level]) BarHead->SetSprite(BarHeadImages[level]);
  if (BarInnerFrame && BarInnerFrameImages[level]) {
    BarInnerFrame->SetSprite(BarInnerFrameImages[level]);
  }
}

}  // namespace Velmo
