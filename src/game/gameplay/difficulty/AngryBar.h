#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <array>
#include <cstdint>
#include <memory>

namespace engine {
class Image;
class Sprite;
}  // namespace engine

namespace Velmo {

class GameStatusManager;
struct AngerScale;

/// The doll's anger: mistakes fill it, a full bar asks the flow controller
/// for a game over (every time anger is added while full; the flow controller
/// takes the first), and the pictures change with the anger level.
class AngryBar : public engine::Behaviour {
 public:
  /// Low, middle, high.
  static constexpr int LEVEL_COUNT = 3;

  engine::Ref<::Velmo::GameStatusManager> GameStatus;
  /// Its fill fraction shows the anger.
  engine::Ref<engine::Image> BarFillImage;
  engine::Ref<engine::Image> BarHead;
  engine::Ref<engine::Image> BarInnerFrame;

  /// 0 <= AngerAmount <= MaxAngerAmount.
  int32_t AngerAmount = 0;
  int32_t MaxAngerAmount = 100;
  std::array<std::shared_ptr<engine::Sprite>, LEVEL_COUNT> BarHeadImages;
  std::array<std::shared_ptr<engine::Sprite>, LEVEL_COUNT> BarFillImages;
  std::array<std::shared_ptr<engine::Sprite>, LEVEL_COUNT> BarInnerFrameImages;
  int32_t LowAngerAmount = 30;
  int32_t MidAngerAmount = 60;
  /// Not read.
  int32_t HighAngerAmount = 90;

  /// Takes the scale and thresholds of the difficulty file; redraws.
  void SetScale(const AngerScale& scale);

  /// Adds (clamped to 0 and the maximum), redraws, and at the maximum asks
  /// for the game over with `code` (1 wrong or missed hole, 0 wrong part).
  void AddBarAmount(int32_t amount, int32_t code);
  /// The same, asking for the game over without a code.
  void AddBarAmount(int32_t amount);
  void ResetBarAmount();
  /// The fill fraction and the level pictures from `AngerAmount`.
  void UpdateBar();

  /// 0 low, 1 middle, 2 high, by the thresholds.
  int GetAngerLevel() const;
  float GetFillFraction() const;
  int32_t GetAngerAmount() const { return AngerAmount; }
  int32_t GetMaxAngerAmount() const { return MaxAngerAmount; }
  bool IsFull() const { return AngerAmount >= MaxAngerAmount; }

 protected:
  void Awake() override;

 private:
  /// Returns whether the bar is full after the add.
  bool Add(int32_t amount);
};

}  // namespace Velmo
