#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/core/Seams.h"
#include "game/ui/motion/ILerpTransformHandler.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Camera;
class Sprite;
}  // namespace engine

namespace Velmo {

class AngryBar;
class BodyPartsManager;
class DollClues;
class DollPart;
class GameDataManager;
class GameDifficultyManager;
class GameDollsManager;
class GameStatusManager;
class IGameTutorial;
class LerpTransform;
class SewingGameplayManager;
struct Clue;

/// One doll on the table: it slides in, has its body-parts manager offer the
/// torn-off parts, knows which part is wanted next and which clue describes
/// it, counts attached parts, reports completion, slides out and resets.
///
/// Every doll of the game sits in the scene, inactive until drawn. Becoming
/// active puts it at `EnterPos` and starts its slide to `ActivePos`.
class DollManager : public engine::Behaviour, public ILerpTransformHandler {
 public:
  int32_t DollId = 0;

  // Scene references.
  engine::Ref<::Velmo::AngryBar> AngryBar;
  engine::Ref<GameDifficultyManager> GameDifficulty;
  engine::Ref<::Velmo::GameStatusManager> GameStatusManager;
  engine::Ref<::Velmo::GameDollsManager> GameDollsManager;
  engine::Ref<::Velmo::GameDataManager> GameDataManager;
  /// The doll's own; may be missing (then the doll only slides and counts).
  engine::Ref<::Velmo::BodyPartsManager> BodyPartsManager;
  engine::Ref<::Velmo::DollClues> DollClues;
  engine::Ref<engine::Camera> Camera;
  /// The sweep-needle variant's manager; not used by this flow.
  engine::Ref<::Velmo::SewingGameplayManager> SewingGameplayManager;
  /// A component implementing `IGameTutorial`, told when the tutorial doll
  /// has arrived.
  SeamRef<IGameTutorial> GameTutorial;

  /// The parts in the order they must be chosen; clue i describes part i.
  std::vector<engine::Ref<DollPart>> DollPartOrder;
  /// Index of the wanted part = parts attached so far (a siamese pair counts
  /// as two).
  int CurrentDollPartOrder = 0;
  /// Completed and leaving.
  bool IsDollDone = false;

  /// The doll's position mover and the three places of its slide.
  engine::Ref<::Velmo::LerpTransform> LerpTransform;
  engine::Vec3 EnterPos;
  engine::Vec3 ActivePos;
  engine::Vec3 ExitPos;

  /// How the new-doll popup presents the doll (the name is a phrase key).
  std::string DollName;
  std::shared_ptr<engine::Sprite> DollSprite;
  float DollSpriteSizeMultiplier = 1.0f;
  /// The drawn doll's box on its picture (picture pixels from its centre,
  /// y up); both zero when the roster gives none.
  engine::Vec2 FigureLow;
  engine::Vec2 FigureHigh;
  bool IsTutorialDoll = false;

  /// Slides in from `EnterPos` again when already active, else activates
  /// (which slides in).
  void ActivateDoll();
  /// End of a slide: arrived (offer parts, show the first clue) or left
  /// (bring the next doll).
  void LerpMoveHasFinished() override;
  /// Starts the slide out to `ExitPos`.
  void TransitionExit();
  /// Every part attached: merit point, empty anger bar, and the new-doll
  /// story or straight out.
  void ReportCompleteDoll();
  /// One part attached: the next becomes wanted, one part counted.
  void AddPartCount();
  void IncrementDollPartOrder(int amount);
  /// The flow controller's sew press, to the body-parts manager.
  void SewButonClicked();

  /// Table reset, then the doll leaves the table (inactive).
  void ResetDoll();
  /// Table reset handing over to `newDoll`: code 1 deactivates this doll and
  /// activates `newDoll`; code 0 brings `newDoll` (this doll) in again.
  void ResetDoll(DollManager* newDoll, int code);
  /// Table reset, then the doll slides in again.
  void ResetDollActive();
  void ResetDollActive(DollManager* newDoll, int code);

  /// The wanted part, or null past the end of the order.
  DollPart* GetCurrentTargetDollPart() const;
  /// The clue of the wanted part, or null.
  const Clue* GetCurrentClue() const;
  /// The flow controller's pause-button selection.
  void SelectDefaultButton();

  int32_t GetDollId() const { return DollId; }
  int GetCurrentDollPartOrder() const { return CurrentDollPartOrder; }
  bool GetIsDollDone() const { return IsDollDone; }
  bool GetIsTutorialDoll() const { return IsTutorialDoll; }
  const std::string& GetDollName() const { return DollName; }
  const std::shared_ptr<engine::Sprite>& GetDollSprite() const { return DollSprite; }
  float GetDollSpriteSizeMultiplier() const { return DollSpriteSizeMultiplier; }
  ::Velmo::AngryBar* GetAngryBar() const;
  GameDifficultyManager* GetGameDifficulty() const;
  ::Velmo::GameStatusManager* GetGameStatusManager() const;
  ::Velmo::GameDollsManager* GetGameDollsManager() const;
  ::Velmo::GameDataManager* GetGameDataManager() const;
  ::Velmo::BodyPartsManager* GetBodyPartsManager() const;
  ::Velmo::DollClues* GetDollClues() const;
  engine::Camera* GetCamera() const;
  const std::vector<engine::Ref<DollPart>>& GetDollPartOrder() const { return DollPartOrder; }
  /// The number of wanted parts.
  int GetDollPartCount() const { return static_cast<int>(DollPartOrder.size()); }

 protected:
  void OnEnable() override;

 private:
  /// From `EnterPos` to `ActivePos`, naming itself the doll on the table.
  void EnterTable();
  void ResetCounters(const char* log);
  /// What the body-parts manager does at the end of a handing-over reset,
  /// for a doll without one.
  void HandOver(DollManager* newDoll, int code);
};

}  // namespace Velmo
