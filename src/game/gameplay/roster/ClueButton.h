#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

namespace Velmo {

class PopupInfo;
class GameStatusManager;
class PauseButton;
struct Clue;

/// The clue button of the main game: shows the clue of the part the doll on
/// the table wants now, pausing play until the popup is closed (its close
/// button is bound to the flow controller's `UnPause()`).
class ClueButton : public engine::Behaviour {
 public:
  engine::Ref<::Velmo::PopupInfo> PopupClue;
  engine::Ref<::Velmo::GameStatusManager> GameStatus;
  engine::Ref<::Velmo::PauseButton> PauseButton;
  /// The button works only while true.
  bool IsOn = true;
  /// Scene object; not used by the flow.
  engine::Ref<engine::GameObject> UniqueMark;

  /// Nothing while paused, in a game over or off; "No clue" when the doll
  /// wants no more parts.
  void ShowCluePopup();
  void SetIsOnStatus(bool newStatus) { IsOn = newStatus; }
  bool GetIsOnStatus() const { return IsOn; }

  /// The paragraphs of `clue` in the current language, one empty line
  /// between them.
  static std::string JoinClueTexts(const Clue& clue);
};

}  // namespace Velmo
