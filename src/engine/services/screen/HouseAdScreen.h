#pragma once

#include "engine/core/Object.h"
#include "engine/render/Image.h"
#include "engine/services/local/IHouseAdView.h"
#include "engine/services/screen/ServiceScreen.h"
#include "engine/ui/Button.h"

#include <functional>

namespace engine::services {

/// The house advertisement on screen, in the game's look: the look's
/// backdrop under a panel holding its picture, the title, a tagline and,
/// for rewarded videos, a line on the reward; along the top of the safe
/// area a label, the countdown and the close button. The close button is
/// selected from the start, so the remote's OK presses it once it is
/// enabled (until then it is dimmed), and the back key does the same. For a
/// rewarded video the button reads "Skip" until the countdown has ended.
///
/// Phrases (fallback in brackets): "Services/AdLabel" [Advertisement],
/// "Services/AdTestMode" [Test mode], "Services/AdTagline" [none],
/// "Services/AdClose" [Close], "Services/AdSkip" [Skip],
/// "Services/AdRewardHint" [Watch to the end to earn your reward],
/// "Services/AdRewardEarned" [Reward earned]. Main thread only.
class HouseAdScreen final : public IHouseAdView {
 public:
  void Open(const HouseAdContent& content, std::function<void()> onClosePressed) override;
  void Refresh(const HouseAdState& state) override;
  void Close() override;

  bool IsOpen() const { return _screen.IsOpen(); }
  /// The close button while open (for tests and selection checks).
  Button* closeButton() const { return _close.get(); }

 private:
  void PressClose();
  void ShowClosable(bool enabled);

  ServiceScreen _screen;
  std::function<void()> _onClosePressed;
  bool _rewarded = false;
  bool _closable = true;
  Ref<Button> _close;
  Ref<Text> _countdown;
  Ref<Image> _badge;
  Ref<Text> _hint;
};

}  // namespace engine::services
