#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/EventInterfaces.h"

namespace Velmo {

class GameStatusManager;
class SewingNeedle;

/// The on-screen sew button. A click goes to the flow controller, which
/// passes it on to the doll on the table unless the game is paused or its
/// input gate is off. With the remote, the needle shows its selected picture
/// while this button holds the selection.
class SewButton : public engine::Behaviour,
                  public engine::ISelectHandler,
                  public engine::IDeselectHandler {
 public:
  engine::Ref<GameStatusManager> GameStatus;
  /// The needle whose picture follows this button's selection.
  engine::Ref<SewingNeedle> Needle;

  /// The button's click.
  void SewButtonClicked();
  void OnSelect(engine::BaseEventData& eventData) override;
  void OnDeselect(engine::BaseEventData& eventData) override;

 protected:
  void OnEnable() override;
};

}  // namespace Velmo
